#include <cstring>

#include "App.h"
#include "Globals.h"
#include "MainWindow.h"

int
main(int argc, char** argv)
{
	if (argc == 2 && std::strcmp(argv[1], "-cheat") == 0)
		gCheatMode = true;

	App app;
	app.Run();

	// A best time entered in a dialog that closed during shut-down reaches the file too.
	MainWindow::SaveSettings();
	return 0;
}

#include "App.h"
#include "Globals.h"
#include "MainWindow.h"

int
main(int argc, char** argv)
{
	if (IsCheatCommandLine(argc, argv))
		gCheatMode = true;

	App app;
	app.Run();

	// A best time entered in a dialog that closed during shut-down reaches the file too.
	MainWindow::SaveSettings();
	return 0;
}

/*
 * Sets up the theme and main window, and recognises the cheat option.
 */
#include "App.h"

#include <cstring>

#include "GameStyle.h"
#include "Globals.h"
#include "MainWindow.h"


App::App()
	:
	BApplication("application/x-vnd.zq-Talvane")
{
	// Comes before the window because CounterView's constructor reads gGameStyle.
	gGameStyle = new GameStyle(NULL);

	MainWindow* window = new MainWindow(BRect(100, 100, 500, 400));
	window->Show();
}


bool
IsCheatCommandLine(int argc, const char* const* argv)
{
	return argc == 2 && argv[1] != NULL && std::strcmp(argv[1], "-cheat") == 0;
}

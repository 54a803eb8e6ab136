#include "App.h"

#include <DisplayBackend.h>
#include <Screen.h>

#include <cstring>

#include "GameStyle.h"
#include "Globals.h"
#include "MainWindow.h"


App::App()
	:
	BApplication("application/x-vnd.zq-Talvane")
{
	gGameStyle = new GameStyle(NULL);

	const BRect frame(100, 100, 500, 400);
	MainWindow* window = new MainWindow(frame);
	// A board too large for the screen even with the smallest tiles, at a scale the desktop
	// chose: the window is made again at the largest scale it fits, before it is ever
	// shown (the display lowers a scale only while it has no window).
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	BRect size = window->Frame();
	if (BPrivate::Display()->Scale() > 1
		&& (size.Width() > screen.Width() || size.Height() > screen.Height())) {
		int32 width = size.IntegerWidth() + 1;
		int32 height = size.IntegerHeight() + 1;
		window->Quit();
		BPrivate::Display()->LowerScaleToFit(width, height);
		window = new MainWindow(frame);
	}
	window->Show();
}


bool
IsCheatCommandLine(int argc, const char* const* argv)
{
	return argc == 2 && argv[1] != NULL && std::strcmp(argv[1], "-cheat") == 0;
}

#include "App.h"

#include "GameStyle.h"
#include "Globals.h"
#include "MainWindow.h"


App::App()
	:
	BApplication("application/x-vnd.zq-Talvane")
{
	gGameStyle = new GameStyle(NULL);

	MainWindow* window = new MainWindow(BRect(100, 100, 500, 400));
	window->Show();
}

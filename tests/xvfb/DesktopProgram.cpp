// The game's main window, from which the dialogs are opened the way the game opens them (in
// the main window's thread), so that their ties to it can be checked under Xvfb:
//   xvfb_DesktopProgram game|scores|custom|about|alert|win
// "win" lays a beginner board one flag short of a win and prints "tile <x> <y>", the screen
// point of the last mine: a secondary click there wins and opens the best-time dialog. Once
// a name is entered there it prints "best <name>" and quits.
#include "FieldViewTestAccess.h"
#include "GameStyle.h"
#include "GameTestAccess.h"
#include "Globals.h"
#include "MainWindow.h"

#include <Alert.h>
#include <Application.h>
#include <MessageFilter.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

const uint32 kOpenAlert = 'tOAl';

// Opens an alert from the window's own thread, as the game's own alerts are.
class AlertOpener : public BMessageFilter {
public:
	AlertOpener()
		:
		BMessageFilter(kOpenAlert)
	{
	}

	virtual filter_result Filter(BMessage*, BHandler**) override
	{
		BAlert* alert = new BAlert("Talvane", "You already have as many flags as there are "
			"mines.", "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
		alert->Go(nullptr);
		return B_SKIP_MESSAGE;
	}
};


void
LayNearlyWon(MainWindow* window)
{
	window->Lock();
	FieldView* field = GameTestAccess::Field(window);
	// Nine flags on mines; the tenth mine, at (1, 1), still closed.
	FieldViewTestAccess::Lay(field, {
		"ffffffff",
		"f*......",
		"........",
		"........",
		"........",
		"........",
		"........",
		"........" });
	BRect tile = gGameStyle->TileRect(1, 1);
	BPoint middle((tile.left + tile.right) / 2, (tile.top + tile.bottom) / 2);
	field->ConvertToScreen(&middle);
	window->Unlock();
	std::printf("tile %d %d\n", static_cast<int>(middle.x), static_cast<int>(middle.y));
}

}	// namespace


int
main(int argc, char** argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: %s game|scores|custom|about|alert|win\n", argv[0]);
		return 2;
	}
	const char* which = argv[1];

	BApplication application("application/x-vnd.zq-Talvane");
	gGameStyle = new GameStyle(nullptr);
	MainWindow* window = new MainWindow(BRect(100, 100, 500, 400));
	window->AddCommonFilter(new AlertOpener);
	window->Show();

	if (std::strcmp(which, "scores") == 0)
		window->PostMessage(M_SHOW_SCORES);
	else if (std::strcmp(which, "custom") == 0)
		window->PostMessage(M_SHOW_CUSTOM);
	else if (std::strcmp(which, "about") == 0)
		window->PostMessage(B_ABOUT_REQUESTED);
	else if (std::strcmp(which, "alert") == 0)
		window->PostMessage(kOpenAlert);
	else if (std::strcmp(which, "win") == 0) {
		LayNearlyWon(window);
		BString before = gBestTimes[DIFFICULTY_BEGINNER].Name();
		std::thread([before]() {
			while (gBestTimes[DIFFICULTY_BEGINNER].Name() == before)
				std::this_thread::sleep_for(std::chrono::milliseconds(20));
			std::printf("best %s\n", gBestTimes[DIFFICULTY_BEGINNER].Name().String());
			std::fflush(stdout);
			be_app->PostMessage(B_QUIT_REQUESTED);
		}).detach();
	} else if (std::strcmp(which, "game") != 0) {
		std::fprintf(stderr, "unknown case '%s'\n", which);
		return 2;
	}
	std::printf("ready %s\n", which);
	std::fflush(stdout);
	application.Run();
	return 0;
}

// Opens one of the game's dialogs by itself in a real window, so that it can be placed,
// checked and photographed under Xvfb:
//   xvfb_DialogsProgram custom|newscore|scores|about|alert
#include "AboutWindow.h"
#include "CustomWindow.h"
#include "GameStyle.h"
#include "Globals.h"
#include "NewScoreWindow.h"
#include "ScoreWindow.h"

#include <Alert.h>
#include <Application.h>

#include <cstdio>
#include <cstring>
#include <thread>

int
main(int argc, char** argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: %s custom|newscore|scores|about|alert\n", argv[0]);
		return 2;
	}
	const char* which = argv[1];

	BApplication application("application/x-vnd.zq-Talvane-dialogs");
	gGameStyle = new GameStyle(nullptr);
	// Gives the scores dialog one named entry to show; set before the dialog is built.
	gBestTimes[DIFFICULTY_INTERMEDIATE].Set(87, "Marguerite");

	// Stays null both for "alert" and for an unknown name; the branches below tell the two apart.
	BWindow* window = nullptr;
	if (std::strcmp(which, "custom") == 0)
		window = new CustomWindow();
	else if (std::strcmp(which, "newscore") == 0)
		window = new NewScoreWindow(42, DIFFICULTY_BEGINNER);
	else if (std::strcmp(which, "scores") == 0)
		window = new ScoreWindow();
	else if (std::strcmp(which, "about") == 0)
		window = new AboutWindow();
	if (window != nullptr)
		window->Show();
	else if (std::strcmp(which, "alert") == 0) {
		// Go() blocks until the alert is answered, so it gets its own thread and the main thread
		// can reach Run(). The answer then ends the program.
		std::thread([] {
			BAlert* alert = new BAlert("Talvane", "You already have as many flags as there "
				"are mines. Unflag a tile before trying to flag another one.", "OK", nullptr,
				nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
			alert->Go();
			be_app->PostMessage(B_QUIT_REQUESTED);
		}).detach();
	} else {
		std::fprintf(stderr, "unknown dialog '%s'\n", which);
		return 2;
	}
	// Tells a waiting script that the dialog was requested; the alert's thread may not have shown
	// it yet. The flush gets the line through a pipe before Run() blocks.
	std::printf("ready %s\n", which);
	std::fflush(stdout);
	application.Run();
	return 0;
}

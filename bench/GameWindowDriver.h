#ifndef GAME_WINDOW_DRIVER_H
#define GAME_WINDOW_DRIVER_H

// Drives the real game's main window from a benchmark thread the way the SDL backend does:
// pointer messages posted to the window, and a probe handler that answers once the window
// has worked through everything posted before it.

#include <Application.h>
#include <Autolock.h>
#include <Handler.h>
#include <Message.h>
#include <OS.h>

#include "GameTestAccess.h"
#include "TestEnvironment.h"
#include "App.h"
#include "FieldView.h"
#include "GameStyle.h"
#include "Globals.h"
#include "MainWindow.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <future>
#include <thread>

namespace GameWindowDriver {

const uint32 kProbe = 'prob';

class Probe : public BHandler {
public:
	Probe() : BHandler("bench probe") {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kProbe) {
			BHandler::MessageReceived(message);
			return;
		}
		std::promise<void>* done = nullptr;
		if (message->FindPointer("done", reinterpret_cast<void**>(&done)) == B_OK
			&& done != nullptr)
			done->set_value();
	}
};

// Waits until the window has handled (and drawn) everything posted to it before. The
// probe must have been added to the window.
inline void
Settle(BWindow* window, BHandler* probe)
{
	std::promise<void> done;
	std::future<void> answered = done.get_future();
	BMessage message(kProbe);
	message.AddPointer("done", &done);
	window->PostMessage(&message, probe);
	answered.wait();
}

// The application's main window, or null. Look only while no window can close.
inline MainWindow*
FindMainWindow()
{
	for (int32 i = 0; i < be_app->CountWindows(); i++) {
		if (MainWindow* window = dynamic_cast<MainWindow*>(be_app->WindowAt(i)))
			return window;
	}
	return NULL;
}

// The centre of a tile in the window's content coordinates, as pointer messages carry it.
inline BPoint
TileInWindow(MainWindow* window, uint16 x, uint16 y)
{
	BAutolock lock(window);
	BRect tile = gGameStyle->TileRect(x, y);
	BPoint onScreen = GameTestAccess::Field(window)->ConvertToScreen(
		BPoint((tile.left + tile.right) / 2, (tile.top + tile.bottom) / 2));
	return onScreen - window->Frame().LeftTop();
}

// A press or release as the SDL backend posts it.
inline void
PostPointer(BWindow* window, uint32 what, BPoint where, uint32 buttons)
{
	BMessage message(what);
	message.AddInt64("when", system_time());
	message.AddPoint("be:window_where", where);
	BPoint onScreen = where;
	{
		BAutolock lock(window);
		onScreen += window->Frame().LeftTop();
	}
	message.AddPoint("screen_where", onScreen);
	message.AddInt32("buttons", static_cast<int32>(buttons));
	message.AddInt32("modifiers", 0);
	if (what == B_MOUSE_DOWN)
		message.AddInt32("clicks", 1);
	window->PostMessage(&message);
}

inline void
PostClick(BWindow* window, BPoint where, uint32 buttons)
{
	PostPointer(window, B_MOUSE_DOWN, where, buttons);
	PostPointer(window, B_MOUSE_UP, where, 0);
}

// The game's main window and the probe added to it, while RunBesideTheGame runs.
struct Driven {
	MainWindow*	window = nullptr;
	Probe*		probe = nullptr;
};

inline Driven&
Game()
{
	static Driven sGame;
	return sGame;
}

inline MainWindow*
Window()
{
	return Game().window;
}

// Settle() for the game's main window.
inline void
Settle()
{
	Settle(Game().window, Game().probe);
}

inline BPoint
Tile(uint16 x, uint16 y)
{
	return TileInWindow(Game().window, x, y);
}

// A click on a tile, waited for: twice, as the press posts the window a message of its own
// to start the timer.
inline void
ClickTile(uint16 x, uint16 y, uint32 buttons = B_PRIMARY_MOUSE_BUTTON)
{
	PostClick(Game().window, Tile(x, y), buttons);
	Settle();
	Settle();
}

// Posts a message to the main window and waits until it is handled.
inline void
Post(BMessage* message)
{
	Game().window->PostMessage(message);
	Settle();
}

// Starts the real game with private settings and themes folders and runs the benchmarks on
// a thread of their own: the main thread belongs to the display loop. The window and the
// probe are published (Game()) before anything runs; prepare() runs under the window's lock,
// and the benchmarks start warmUp microseconds after the window has settled. Returns
// main()'s status.
inline int
RunBesideTheGame(bigtime_t warmUp, const std::function<void()>& prepare = {})
{
	TestEnvironment::IsolateFolders();
	MainWindow*& window = Game().window;
	Probe*& probe = Game().probe;
	{
		App application;
		window = FindMainWindow();
		if (window == NULL)
			return 1;
		probe = new Probe;
		{
			BAutolock lock(window);
			window->AddHandler(probe);
			if (prepare)
				prepare();
		}

		std::thread runner([&window, &probe, warmUp]() {
			Settle(window, probe);
			snooze(warmUp);
			benchmark::RunSpecifiedBenchmarks();
			benchmark::Shutdown();
			{
				BAutolock lock(window);
				window->RemoveHandler(probe);
			}
			delete probe;
			probe = NULL;
			be_app->PostMessage(B_QUIT_REQUESTED);
		});
		application.Run();
		runner.join();
	}
	TestEnvironment::CleanUp();
	return 0;
}

}	// namespace GameWindowDriver

#endif	// GAME_WINDOW_DRIVER_H

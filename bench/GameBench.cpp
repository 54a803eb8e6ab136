// The game in its window on the headless display: a full redraw of an expert board, a
// first click through the pointer, and the loss reveal drawn tile by tile.
#include <Application.h>
#include <Autolock.h>
#include <HeadlessDisplay.h>
#include <Window.h>

#include "FieldViewTestAccess.h"
#include "GameTestAccess.h"
#include "App.h"
#include "FieldView.h"
#include "GameStyle.h"
#include "GameWindowDriver.h"
#include "Globals.h"
#include "MainWindow.h"
#include "TestEnvironment.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

MainWindow* sWindow = NULL;

using GameWindowDriver::FindMainWindow;

void
Idle()
{
	BPrivate::Headless()->WaitUntilIdle();
}

void
SetLevel(int32 level)
{
	BMessage message(M_SET_DIFFICULTY);
	message.AddInt32("level", level);
	sWindow->PostMessage(&message);
	Idle();
}

BPoint
TileOnScreen(uint16 x, uint16 y)
{
	BAutolock lock(sWindow);
	BRect tile = gGameStyle->TileRect(x, y);
	return GameTestAccess::Field(sWindow)->ConvertToScreen(
		BPoint((tile.left + tile.right) / 2, (tile.top + tile.bottom) / 2));
}


void
BM_FullRedrawExpertBoard(benchmark::State& state)
{
	SetLevel(DIFFICULTY_EXPERT);
	for (auto _ : state) {
		{
			BAutolock lock(sWindow);
			GameTestAccess::Field(sWindow)->Invalidate();
		}
		// Any message lets the window repaint what is invalid.
		sWindow->PostMessage('nop ');
		Idle();
	}
}
BENCHMARK(BM_FullRedrawExpertBoard)->Unit(benchmark::kMillisecond)->UseRealTime();


void
BM_FirstClickOnExpertBoard(benchmark::State& state)
{
	SetLevel(DIFFICULTY_EXPERT);
	BPoint point = TileOnScreen(15, 8);
	for (auto _ : state) {
		state.PauseTiming();
		sWindow->PostMessage(M_NEW_GAME);
		Idle();
		state.ResumeTiming();
		BPrivate::Headless()->Click(point);
		Idle();
	}
}
BENCHMARK(BM_FirstClickOnExpertBoard)->Unit(benchmark::kMillisecond)->UseRealTime();


// Drawn tile by tile with pauses that pace it to about 0.3 s on boards under 500 tiles;
// the sum of those pauses is reported beside the wall time.
void
BM_LossRevealInTheWindow(benchmark::State& state)
{
	uint16 width = static_cast<uint16>(state.range(0));
	uint16 height = static_cast<uint16>(state.range(1));
	gCustomWidth = width;
	gCustomHeight = height;
	gCustomMines = 1;
	SetLevel(DIFFICULTY_CUSTOM);

	std::vector<std::string> rows(height, std::string(width, '.'));
	for (uint32 i = 1; i < static_cast<uint32>(width) * height; i += 7)
		rows[i / width][i % width] = '*';
	// A mine with no mined neighbour, so a plain click on it floods into the hit.
	rows[0][0] = '*';
	rows[0][1] = '.';
	rows[1][0] = '.';
	rows[1][1] = '.';

	int32 area = static_cast<int32>(width) * height;
	int32 delay = 300000 / area - 580;
	BPoint first = TileOnScreen(width - 1, height - 1);
	BPoint mine = TileOnScreen(0, 0);
	for (auto _ : state) {
		state.PauseTiming();
		sWindow->PostMessage(M_NEW_GAME);
		Idle();
		{
			BAutolock lock(sWindow);
			FieldViewTestAccess::Lay(GameTestAccess::Field(sWindow), rows);
		}
		// A secondary first press starts the game without moving any mine.
		BPrivate::Headless()->Click(first, B_SECONDARY_MOUSE_BUTTON);
		Idle();
		state.ResumeTiming();
		BPrivate::Headless()->Click(mine);
		Idle();
	}
	state.counters["pauses_ms"] = area <= 499 && delay > 100
		? static_cast<double>(delay) * area / 1000.0 : 0;
}
BENCHMARK(BM_LossRevealInTheWindow)->Args({8, 8})->Args({16, 16})->Args({30, 16})
	->Args({25, 20})->Unit(benchmark::kMillisecond)->UseRealTime();

}	// namespace


int
main(int argc, char** argv)
{
	setenv("TALVANE_DISPLAY", "headless", 1);
	setenv("TALVANE_AUDIO", "record", 0);
	// Never the player's own settings and themes.
	TestEnvironment::IsolateFolders();
	gPlaySounds = false;

	std::promise<void> ready;
	std::thread loop([&ready]() {
		App app;
		ready.set_value();
		app.Run();
	});
	ready.get_future().wait();
	Idle();
	sWindow = FindMainWindow();
	if (sWindow == NULL)
		return 1;

	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();

	be_app->PostMessage(B_QUIT_REQUESTED);
	loop.join();
	TestEnvironment::CleanUp();
	return 0;
}

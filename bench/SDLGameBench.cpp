// The real game's main window on the SDL display: the loss reveal, drawn tile by tile with a
// pause after each on boards under 500 tiles. The presses are posted to the window as the SDL
// backend posts them, so everything from the window's message loop on is the game's own path,
// and every frame is handed to the real display. Wall time is reported beside the pauses the
// reveal asks for; what is left over, per tile, is what drawing and handing over cost (and how
// far each pause overshoots). Needs a display (run it under Xvfb); without one it says so and
// does nothing.

#include <Application.h>
#include <Autolock.h>
#include <Handler.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

#include <DisplayBackend.h>

#include "FieldViewTestAccess.h"
#include "GameTestAccess.h"
#include "App.h"
#include "FieldView.h"
#include "GameStyle.h"
#include "Globals.h"
#include "GameWindowDriver.h"
#include "MainWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

typedef std::chrono::steady_clock Clock;

double
Since(Clock::time_point start)
{
	return std::chrono::duration<double>(Clock::now() - start).count();
}


// Passes everything to the real display and keeps count of the frames the window threads hand
// over, and of the time those hand-overs take them.
class CountingDisplay : public BPrivate::DisplayBackend {
public:
	explicit CountingDisplay(BPrivate::DisplayBackend* real) : fReal(real) {}

	const char* Name() const override { return fReal->Name(); }
	BPrivate::surface_id CreateSurface(const BPrivate::SurfaceSpec& spec, BLooper* owner)
		override { return fReal->CreateSurface(spec, owner); }
	void DestroySurface(BPrivate::surface_id surface) override
		{ fReal->DestroySurface(surface); }
	void SetSurfaceTitle(BPrivate::surface_id surface, const char* title) override
		{ fReal->SetSurfaceTitle(surface, title); }
	void MoveSurface(BPrivate::surface_id surface, BPoint leftTop) override
		{ fReal->MoveSurface(surface, leftTop); }
	void ResizeSurface(BPrivate::surface_id surface, int32 width, int32 height) override
		{ fReal->ResizeSurface(surface, width, height); }
	void ShowSurface(BPrivate::surface_id surface) override { fReal->ShowSurface(surface); }
	void HideSurface(BPrivate::surface_id surface) override { fReal->HideSurface(surface); }
	void ActivateSurface(BPrivate::surface_id surface) override
		{ fReal->ActivateSurface(surface); }
	BRect ScreenFrame() override { return fReal->ScreenFrame(); }
	BString ClipboardText() override { return fReal->ClipboardText(); }
	void SetClipboardText(const char* text) override { fReal->SetClipboardText(text); }

	void Present(BPrivate::surface_id surface, const uint8* bits, int32 width, int32 height,
		int32 bytesPerRow, const BRect* rects, int32 count) override
	{
		Clock::time_point start = Clock::now();
		fReal->Present(surface, bits, width, height, bytesPerRow, rects, count);
		fNanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(
			Clock::now() - start).count();
		fPresents++;
	}

	int64 Presents() const { return fPresents.load(); }
	int64 Nanoseconds() const { return fNanoseconds.load(); }

private:
	BPrivate::DisplayBackend*	fReal;
	std::atomic<int64>			fPresents{0};
	std::atomic<int64>			fNanoseconds{0};
};


CountingDisplay* sDisplay = nullptr;
using GameWindowDriver::Post;
using GameWindowDriver::Settle;


// Timed from the press on the mine until the window has revealed the board and handed its
// last frame to the display.
void
BM_LossRevealOnScreen(benchmark::State& state)
{
	uint16 width = static_cast<uint16>(state.range(0));
	uint16 height = static_cast<uint16>(state.range(1));
	gCustomWidth = width;
	gCustomHeight = height;
	gCustomMines = 1;
	BMessage level(M_SET_DIFFICULTY);
	level.AddInt32("level", DIFFICULTY_CUSTOM);
	Post(&level);

	std::vector<std::string> rows(height, std::string(width, '.'));
	for (uint32 i = 1; i < static_cast<uint32>(width) * height; i += 7)
		rows[i / width][i % width] = '*';
	// A mine with no mined neighbour at the corner, and a free corner for the first press.
	rows[0][0] = '*';
	rows[0][1] = '.';
	rows[1][0] = '.';
	rows[1][1] = '.';
	rows[height - 1][width - 1] = '.';

	int32 area = static_cast<int32>(width) * height;
	int32 delay = 300000 / area - 580;
	double pauses = area <= 499 && delay > 100 ? static_cast<double>(delay) * area / 1e6 : 0;

	BPoint first = GameWindowDriver::Tile(width - 1, height - 1);
	BPoint mine = GameWindowDriver::Tile(0, 0);
	double total = 0;
	double worst = 0;
	int64 presents = 0;
	int64 presentNanoseconds = 0;
	for (auto _ : state) {
		BMessage newGame(M_NEW_GAME);
		Post(&newGame);
		{
			BAutolock lock(GameWindowDriver::Window());
			FieldViewTestAccess::Lay(GameTestAccess::Field(GameWindowDriver::Window()), rows);
		}
		// A secondary first press starts the game without moving any mine.
		GameWindowDriver::PostClick(GameWindowDriver::Window(), first, B_SECONDARY_MOUSE_BUTTON);
		Settle();

		int64 presentsBefore = sDisplay->Presents();
		int64 nanosecondsBefore = sDisplay->Nanoseconds();
		Clock::time_point start = Clock::now();
		GameWindowDriver::PostClick(GameWindowDriver::Window(), mine, B_PRIMARY_MOUSE_BUTTON);
		Settle();
		double seconds = Since(start);
		presents += sDisplay->Presents() - presentsBefore;
		presentNanoseconds += sDisplay->Nanoseconds() - nanosecondsBefore;

		bool over;
		{
			BAutolock lock(GameWindowDriver::Window());
			over = gGameState == GAME_OVER;
		}
		if (!over) {
			state.SkipWithError("the press on the mine did not end the game");
			break;
		}
		state.SetIterationTime(seconds);
		total += seconds;
		worst = std::max(worst, seconds);
	}
	double runs = static_cast<double>(state.iterations());
	if (runs <= 0)
		return;
	double mean = total / runs;
	state.counters["tiles"] = area;
	state.counters["pauses_ms"] = pauses * 1000;
	state.counters["worst_ms"] = worst * 1000;
	state.counters["overhead_ms"] = (mean - pauses) * 1000;
	state.counters["overhead_us_per_tile"] = (mean - pauses) * 1e6 / area;
	state.counters["frames_per_reveal"] = presents / runs;
	state.counters["handover_us_per_tile"] = presentNanoseconds / runs / 1000.0 / area;
}
BENCHMARK(BM_LossRevealOnScreen)->Args({8, 8})->Args({16, 16})->Args({30, 16})
	->Args({25, 20})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);


// How far the reveal's pauses overshoot on this machine, the part of the overhead no drawing
// could remove: a run of one board's worth of pauses, each slept after the last as the reveal
// does (argument 2: 0), or each slept until its own deadline on one schedule (1), where a late
// wake-up is made up by the next pause instead of adding up.
void
BM_PauseOvershoot(benchmark::State& state)
{
	int32 area = static_cast<int32>(state.range(0));
	int32 delay = 300000 / area - 580;
	bool scheduled = state.range(1) != 0;
	double overshoot = 0;
	for (auto _ : state) {
		Clock::time_point start = Clock::now();
		for (int32 i = 0; i < area; i++) {
			if (scheduled)
				std::this_thread::sleep_until(start + std::chrono::microseconds(
					static_cast<int64>(delay) * (i + 1)));
			else
				snooze(delay);
		}
		double seconds = Since(start);
		overshoot += seconds - static_cast<double>(delay) * area / 1e6;
		state.SetIterationTime(seconds);
	}
	if (state.iterations() > 0) {
		state.counters["pauses_ms"] = static_cast<double>(delay) * area / 1000;
		state.counters["overshoot_us_per_tile"] = overshoot * 1e6 / state.iterations() / area;
	}
}
BENCHMARK(BM_PauseOvershoot)->Args({64, 0})->Args({64, 1})->Args({256, 0})->Args({256, 1})
	->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}	// namespace


int
main(int argc, char** argv)
{
	const char* display = getenv("DISPLAY");
	if (display == nullptr || display[0] == '\0') {
		printf("SDLGameBench needs a display: run it under Xvfb (DISPLAY is not set); "
			"skipped.\n");
		return 0;
	}
	setenv("TALVANE_DISPLAY", "sdl", 1);
	setenv("TALVANE_AUDIO", "record", 1);
	BPrivate::DisplayBackend* real = BPrivate::Display();
	if (strcmp(real->Name(), "sdl") != 0) {
		printf("SDLGameBench: the SDL display could not be opened on %s; skipped.\n",
			display);
		return 0;
	}
	CountingDisplay counting(real);
	sDisplay = &counting;
	BPrivate::SetDisplay(&counting);

	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;

	// Read from the settings at start-up; the reveal is timed without sounds. The window
	// reaches the screen before anything is timed.
	int status = GameWindowDriver::RunBesideTheGame(200000,
		[]() { gPlaySounds = false; });
	BPrivate::SetDisplay(nullptr);
	return status;
}

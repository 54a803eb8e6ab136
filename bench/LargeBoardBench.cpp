// Every action a player takes on the largest board the custom dialog allows on a 4K screen
// (150 x 81), in the real game's window on the SDL display: a press, its release, a flood of a
// blank region, a chord, the sonar, the first press of a game and the loss. Each is timed from
// posting the pointer messages as the SDL backend does until the display has shown the
// frame that holds the result (the X server has taken the image); each should fit in one
// 60 Hz frame (16.7 ms), which the "frames" counter shows. "handoff_ms" is the part until the
// window had drawn the result and handed it to the display. Needs a display large enough for
// the window (run it under Xvfb -screen 0 3840x2160x24, or on Wayland with
// tools/on_sway.sh --size 3840x2160); without one it says so and does nothing.
//   bench_LargeBoardBench [--benchmark_filter=...] (board size: LARGE_BOARD=400x250)

#include <Application.h>
#include <Autolock.h>
#include <Message.h>
#include <OS.h>

#include <DisplayBackend.h>

#include "FieldViewTestAccess.h"
#include "GameTestAccess.h"
#include "FieldView.h"
#include "GameStyle.h"
#include "Globals.h"
#include "GameWindowDriver.h"
#include "RealDisplay.h"
#include "MainWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

typedef std::chrono::steady_clock Clock;

const double kFrame = 1.0 / 60;

uint16 sWidth = 150;
uint16 sHeight = 81;

using GameWindowDriver::Settle;
using GameWindowDriver::Tile;


// The left part of the board is one blank region; the right part has a mine on every other
// tile of every other row, so each of its free tiles shows a digit and nothing there floods.
std::vector<std::string>
Layout()
{
	std::vector<std::string> rows(sHeight, std::string(sWidth, '.'));
	for (uint16 y = 0; y < sHeight; y += 2) {
		for (uint16 x = uint16(sWidth * 8 / 15); x < sWidth; x += 2)
			rows[y][x] = '*';
	}
	return rows;
}


uint16
MineColumn(uint16 offset)
{
	// Mines lie an even number of columns from the first, whatever its parity.
	uint16 first = uint16(sWidth * 8 / 15);
	uint16 x = uint16(first + offset);
	return uint16(x + (x - first) % 2);
}


// A new game laid out as above, started by a secondary press in the top left corner (which
// moves no mine); changes() may alter the layout first.
void
NewGame(const std::function<void(std::vector<std::string>&)>& changes = {}, bool start = true)
{
	BMessage newGame(M_NEW_GAME);
	GameWindowDriver::Window()->PostMessage(&newGame);
	Settle();
	std::vector<std::string> rows = Layout();
	if (changes)
		changes(rows);
	{
		BAutolock lock(GameWindowDriver::Window());
		FieldViewTestAccess::Lay(GameTestAccess::Field(GameWindowDriver::Window()), rows);
	}
	// Laying the board redraws it after the next message the window handles: the probe.
	// The second probe comes after that redraw.
	Settle();
	Settle();
	if (start) {
		GameWindowDriver::PostClick(GameWindowDriver::Window(), Tile(0, 0), B_SECONDARY_MOUSE_BUTTON);
		Settle();
	}
}


// Waits until the screen shows everything the window has handed over.
void
WaitForScreen(benchmark::State& state)
{
	if (!BPrivate::Display()->WaitForScreen(5000000))
		state.SkipWithError("the display showed no frame for 5 s");
}


// Times what act() posts until the window has drawn it and until the screen shows it; the
// screen shows all of prepare() first.
void
Time(benchmark::State& state, const std::function<void()>& prepare,
	const std::function<void()>& act, const std::function<void()>& finish = {})
{
	double worst = 0;
	double total = 0;
	double handoffWorst = 0;
	double handoffTotal = 0;
	for (auto _ : state) {
		prepare();
		WaitForScreen(state);
		Clock::time_point start = Clock::now();
		act();
		Settle();
		Clock::time_point handedOff = Clock::now();
		WaitForScreen(state);
		Clock::time_point shown = Clock::now();
		double seconds = std::chrono::duration<double>(shown - start).count();
		double handoff = std::chrono::duration<double>(handedOff - start).count();
		state.SetIterationTime(seconds);
		total += seconds;
		worst = std::max(worst, seconds);
		handoffTotal += handoff;
		handoffWorst = std::max(handoffWorst, handoff);
		if (finish)
			finish();
	}
	if (state.iterations() > 0) {
		double iterations = double(state.iterations());
		state.counters["frames"] = total / iterations / kFrame;
		state.counters["worst_ms"] = worst * 1000;
		state.counters["handoff_ms"] = handoffTotal / iterations * 1000;
		state.counters["handoff_worst_ms"] = handoffWorst * 1000;
	}
}


void
BM_Press(benchmark::State& state)
{
	uint16 x = MineColumn(21);
	Time(state, []() { NewGame(); },
		[x]() {
			GameWindowDriver::PostPointer(GameWindowDriver::Window(), B_MOUSE_DOWN, Tile(x, 1),
				B_PRIMARY_MOUSE_BUTTON);
		},
		[x]() {
			GameWindowDriver::PostPointer(GameWindowDriver::Window(), B_MOUSE_UP, Tile(x, 1), 0);
			Settle();
		});
}


void
BM_Release(benchmark::State& state)
{
	uint16 x = MineColumn(21);
	Time(state,
		[x]() {
			NewGame();
			GameWindowDriver::PostPointer(GameWindowDriver::Window(), B_MOUSE_DOWN, Tile(x, 1),
				B_PRIMARY_MOUSE_BUTTON);
			Settle();
		},
		[x]() { GameWindowDriver::PostPointer(GameWindowDriver::Window(), B_MOUSE_UP, Tile(x, 1), 0); });
}


void
BM_Flood(benchmark::State& state)
{
	uint16 y = uint16(sHeight / 2);
	Time(state, []() { NewGame(); },
		[y]() {
			GameWindowDriver::PostClick(GameWindowDriver::Window(), Tile(uint16(sWidth / 15), y),
				B_PRIMARY_MOUSE_BUTTON);
		});
}


void
BM_Chord(benchmark::State& state)
{
	// An open 4 whose four mines are flagged: the chord opens its other four neighbours.
	uint16 x = uint16(MineColumn(20) + 1);
	uint16 y = uint16(sHeight / 2) | 1;
	Time(state,
		[x, y]() {
			NewGame([x, y](std::vector<std::string>& rows) {
				rows[y][x] = 'o';
				for (int dy : {-1, 1}) {
					for (int dx : {-1, 1})
						rows[size_t(y + dy)][size_t(x + dx)] = 'f';
				}
			});
		},
		[x, y]() {
			GameWindowDriver::PostClick(GameWindowDriver::Window(), Tile(x, y),
				B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON);
		});
}


void
BM_Sonar(benchmark::State& state)
{
	uint16 x = uint16(MineColumn(30) + 1);
	uint16 y = uint16(sHeight / 2) | 1;
	Time(state, []() { NewGame(); },
		[x, y]() {
			GameWindowDriver::PostClick(GameWindowDriver::Window(), Tile(x, y), B_TERTIARY_MOUSE_BUTTON);
		});
}


void
BM_FirstPress(benchmark::State& state)
{
	// The first press lands on a mine, which moves away.
	uint16 x = MineColumn(10);
	Time(state, []() { NewGame({}, false); },
		[x]() {
			GameWindowDriver::PostPointer(GameWindowDriver::Window(), B_MOUSE_DOWN, Tile(x, 2),
				B_PRIMARY_MOUSE_BUTTON);
		},
		[x]() {
			GameWindowDriver::PostPointer(GameWindowDriver::Window(), B_MOUSE_UP, Tile(x, 2), 0);
			Settle();
		});
}


void
BM_Loss(benchmark::State& state)
{
	uint16 x = MineColumn(10);
	Time(state, []() { NewGame(); },
		[x]() { GameWindowDriver::PostClick(GameWindowDriver::Window(), Tile(x, 2), B_PRIMARY_MOUSE_BUTTON); });
}


void
Register()
{
	struct Action {
		const char*	name;
		void		(*function)(benchmark::State&);
	} actions[] = {
		{"Press", BM_Press}, {"Release", BM_Release}, {"Flood", BM_Flood},
		{"Chord", BM_Chord}, {"Sonar", BM_Sonar}, {"FirstPress", BM_FirstPress},
		{"Loss", BM_Loss},
	};
	for (const Action& action : actions) {
		std::string name = std::string(action.name) + "/" + std::to_string(sWidth) + "x"
			+ std::to_string(sHeight);
		benchmark::RegisterBenchmark(name.c_str(), action.function)->UseManualTime()
			->Unit(benchmark::kMillisecond)->Iterations(10);
	}
}

}	// namespace


int
main(int argc, char** argv)
{
	const char* display = ChooseRealDisplay("LargeBoardBench");
	if (display == nullptr)
		return 0;
	if (const char* size = getenv("LARGE_BOARD")) {
		unsigned width = 0, height = 0;
		if (sscanf(size, "%ux%u", &width, &height) == 2 && width >= 40 && height >= 8
			&& width <= 1000 && height <= 1000) {
			sWidth = uint16(width);
			sHeight = uint16(height);
		}
	}
	setenv("TALVANE_AUDIO", "record", 1);
	if (strcmp(BPrivate::Display()->Name(), display) != 0) {
		printf("LargeBoardBench: the %s display could not be opened; skipped.\n", display);
		return 0;
	}
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	Register();

	// Sounds off, as in the other window benchmarks; the board is set before the window
	// settles, and every benchmark lays its own game.
	return GameWindowDriver::RunBesideTheGame(200000, []() {
		gPlaySounds = false;
		gCustomWidth = sWidth;
		gCustomHeight = sHeight;
		gCustomMines = 10;
		BMessage level(M_SET_DIFFICULTY);
		level.AddInt32("level", DIFFICULTY_CUSTOM);
		GameWindowDriver::Window()->PostMessage(&level);
	});
}

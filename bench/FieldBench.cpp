// The play field's game logic without a window: the flood over a large blank board, the
// first click on an expert board, and the loss reveal with its pauses.
#include <Application.h>

#include "FieldViewTestAccess.h"
#include "FieldView.h"
#include "GameStyle.h"
#include "Globals.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Lays a board of the given size with a mine on every seventh tile and none in the corner.
void
LayPattern(FieldView* view, uint16 width, uint16 height)
{
	std::vector<std::string> rows(height, std::string(width, '.'));
	for (uint32 i = 0; i < static_cast<uint32>(width) * height; i += 7)
		rows[i / width][i % width] = '*';
	rows[0][0] = '.';
	FieldViewTestAccess::Lay(view, rows);
}


void
BM_FloodMineFreeBoard(benchmark::State& state)
{
	FieldView view(DIFFICULTY_BEGINNER);
	for (auto _ : state) {
		view.SetBoard(150, 81, 0);
		view.ClickBox(IntPoint(75, 40));
		benchmark::DoNotOptimize(FieldViewTestAccess::Board(&view).TilesInState(BOX_OPEN));
	}
	state.SetItemsProcessed(state.iterations() * 150 * 81);
}
BENCHMARK(BM_FloodMineFreeBoard)->Unit(benchmark::kMillisecond);


void
BM_FirstClickOnExpertBoard(benchmark::State& state)
{
	FieldView view(DIFFICULTY_EXPERT);
	for (auto _ : state) {
		state.PauseTiming();
		view.SetDifficulty(DIFFICULTY_EXPERT);
		state.ResumeTiming();
		// What a first primary press and its release do: move a mine away, then open.
		FieldViewTestAccess::Board(&view).TeleportMine(IntPoint(15, 8));
		view.ClickBox(IntPoint(15, 8));
	}
}
BENCHMARK(BM_FirstClickOnExpertBoard)->Unit(benchmark::kMicrosecond);


// The loss reveal paces itself to about 0.3 s on boards under 500 tiles: reported beside
// the sum of the pauses it takes, so the cost of the work itself shows.
void
BM_LossReveal(benchmark::State& state)
{
	uint16 width = static_cast<uint16>(state.range(0));
	uint16 height = static_cast<uint16>(state.range(1));
	FieldView view(DIFFICULTY_BEGINNER);
	int32 area = static_cast<int32>(width) * height;
	int32 delay = 300000 / area - 580;
	double pauses = area <= 499 && delay > 100 ? static_cast<double>(delay) * area : 0;
	gPlaySounds = false;
	for (auto _ : state) {
		state.PauseTiming();
		view.SetBoard(width, height, 0);
		LayPattern(&view, width, height);
		state.ResumeTiming();
		view.DoLose();
	}
	state.counters["pauses_ms"] = pauses / 1000.0;
}
BENCHMARK(BM_LossReveal)->Args({8, 8})->Args({16, 16})->Args({30, 16})->Args({25, 20})
	->Unit(benchmark::kMillisecond)->UseRealTime();

}	// namespace


int
main(int argc, char** argv)
{
	setenv("TALVANE_DISPLAY", "headless", 0);
	setenv("TALVANE_AUDIO", "record", 0);
	BApplication application("application/x-vnd.zq-Talvane");
	gGameStyle = new GameStyle(NULL);

	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();

	delete gGameStyle;
	gGameStyle = NULL;
	return 0;
}

// Theme loading runs synchronously in the main window's thread when the player picks a
// theme, and TileRect runs for every tile on every redraw: both should stay cheap.
#include "GameStyle.h"

#include <Application.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// The themes copied beside this program at build time.
GameStyle*
Style()
{
	static GameStyle* sStyle = NULL;
	if (sStyle == NULL) {
		setenv("TALVANE_DISPLAY", "headless", 0);
		setenv("TALVANE_AUDIO", "record", 0);
		new BApplication("application/x-vnd.zq-Talvane");
		sStyle = new GameStyle(NULL);
	}
	return sStyle;
}


void
LoadThemeFolder(benchmark::State& state, const char* name)
{
	GameStyle* style = Style();
	if (!style->SetStyle(name)) {
		state.SkipWithError("theme folder not found beside the program");
		return;
	}
	for (auto _ : state) {
		bool loaded = style->SetStyle(name);
		style->ReleaseRetiredFaces();
		benchmark::DoNotOptimize(loaded);
	}
}


void
BM_LoadLargeTheme(benchmark::State& state)
{
	LoadThemeFolder(state, "Large");
}
BENCHMARK(BM_LoadLargeTheme)->Unit(benchmark::kMillisecond);


void
BM_LoadMidnightTheme(benchmark::State& state)
{
	LoadThemeFolder(state, "Midnight");
}
BENCHMARK(BM_LoadMidnightTheme)->Unit(benchmark::kMillisecond);


void
BM_LoadBuiltInSet(benchmark::State& state)
{
	GameStyle* style = Style();
	for (auto _ : state) {
		bool loaded = style->SetStyle(NULL);
		style->ReleaseRetiredFaces();
		benchmark::DoNotOptimize(loaded);
	}
}
BENCHMARK(BM_LoadBuiltInSet)->Unit(benchmark::kMillisecond);


// One expert board's worth of tile rectangles, as a full redraw asks for them.
void
BM_TileRectExpertBoard(benchmark::State& state)
{
	GameStyle* style = Style();
	style->SetStyle(NULL);
	for (auto _ : state) {
		for (int32 y = 0; y < 16; y++) {
			for (int32 x = 0; x < 30; x++) {
				BRect r = style->TileRect(x, y);
				benchmark::DoNotOptimize(r);
			}
		}
	}
}
BENCHMARK(BM_TileRectExpertBoard);

}	// namespace

BENCHMARK_MAIN();

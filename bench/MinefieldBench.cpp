// Laying a board and computing every tile's digit, as a new game and a full redraw do.
#include "Minefield.h"

#include <benchmark/benchmark.h>

namespace {

void
ResetAndDigits(benchmark::State& state)
{
	uint16 width = static_cast<uint16>(state.range(0));
	uint16 height = static_cast<uint16>(state.range(1));
	uint16 mines = static_cast<uint16>(state.range(2));
	Minefield field(width, height);
	for (auto _ : state) {
		field.Reset(mines);
		uint32 sum = 0;
		for (uint16 y = 0; y < height; y++) {
			for (uint16 x = 0; x < width; x++)
				sum += field.TileDigit(x, y);
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * width * height);
}

}	// namespace

// The expert board, and the largest custom board the dialog gives on a 3840 x 2160 screen.
BENCHMARK(ResetAndDigits)->Args({30, 16, 99})->Args({150, 81, 2430});

BENCHMARK_MAIN();

// Feeds arbitrary bytes to the settings loader, as a damaged or hand-edited settings file
// would. Whatever the bytes, loading must not crash, and every value it leaves must be one
// the game can use.
#include <DataIO.h>

#include "Globals.h"
#include "Settings.h"

#include <cstdint>
#include <cstdlib>

namespace {

void
Require(bool condition)
{
	if (!condition)
		abort();
}

}	// namespace


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	ResetGlobals();
	BMemoryIO stream(data, size);
	LoadGameSettingsFrom(&stream);

	Require(gDifficulty >= DIFFICULTY_BEGINNER && gDifficulty <= DIFFICULTY_CUSTOM);
	for (int i = 0; i < 3; i++)
		Require(gBestTimes[i].Time() <= 999);
	uint16 width = gCustomWidth;
	uint16 height = gCustomHeight;
	Require(width >= 6 && width <= 400);
	Require(height >= 6 && height <= 250);
	Require(gCustomMines <= static_cast<uint32>(width) * height - 1);
	return 0;
}

// The full floor: the bare floor plus what the game's first frame needs from its libraries:
// a fontconfig lookup, FreeType glyphs, one PNG decoded, libjpeg and libstdc++ linked.
//   floor_full <a PNG file to decode>

#include "FloorWindow.h"
#include "FullFloorContent.h"

#include <vector>


int
main(int argc, char** argv)
{
	SDL_Window* window = FloorOpenWindow("Full floor");
	if (window == nullptr)
		return 1;
	std::vector<uint32_t> pixels(kFloorWidth * kFloorHeight);
	FloorPaintPattern(pixels.data(), kFloorWidth, kFloorHeight);
	FloorDrawFullContent(pixels.data(), argc > 1 ? argv[1] : nullptr);
	if (FloorPresent(window, pixels.data(), kFloorWidth, kFloorHeight) != 0)
		return 1;
	FloorWaitForQuit();
	SDL_Quit();
	return 0;
}

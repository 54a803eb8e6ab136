// The full Wayland floor: the bare one plus what the game's first frame needs from its
// libraries: a fontconfig lookup, FreeType glyphs, one PNG decoded, libjpeg and libstdc++ linked.
//   floor_wayland_full <a PNG file to decode>

#include "FullFloorContent.h"
#include "WaylandFloorWindow.h"


int
main(int argc, char** argv)
{
	FloorWayland floor;
	if (FloorWaylandOpen(&floor, "Full floor", "talvane-floor", kFloorWidth, kFloorHeight) != 0)
		return 1;
	FloorPaintPattern(floor.pixels, floor.width, floor.height);
	FloorDrawFullContent(floor.pixels, argc > 1 ? argv[1] : nullptr);
	if (FloorWaylandPresent(&floor) != 0)
		return 1;
	return FloorWaylandRun(&floor);
}

// The bare Wayland floor: what libwayland-client alone costs a program that shows the game's
// first window, drawn into shared memory.

#include "WaylandFloorWindow.h"


int
main(void)
{
	struct FloorWayland floor;
	if (FloorWaylandOpen(&floor, "Bare floor", "talvane-floor", kFloorWidth, kFloorHeight) != 0)
		return 1;
	FloorPaintPattern(floor.pixels, floor.width, floor.height);
	if (FloorWaylandPresent(&floor) != 0)
		return 1;
	return FloorWaylandRun(&floor);
}

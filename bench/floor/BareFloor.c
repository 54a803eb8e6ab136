// The bare floor: what SDL2 alone costs a program that shows the game's first window.

#include "FloorWindow.h"

#include <stdlib.h>


int
main(void)
{
	SDL_Window* window = FloorOpenWindow("Bare floor");
	if (window == NULL)
		return 1;
	uint32_t* pixels = malloc(sizeof(uint32_t) * kFloorWidth * kFloorHeight);
	if (pixels == NULL)
		return 1;
	FloorPaintPattern(pixels, kFloorWidth, kFloorHeight);
	if (FloorPresent(window, pixels, kFloorWidth, kFloorHeight) != 0)
		return 1;
	FloorWaitForQuit();
	free(pixels);
	SDL_Quit();
	return 0;
}

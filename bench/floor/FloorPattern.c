/*
 * Fills the frame with two light grey bands, then adds a chequer of 24-pixel squares below.
 */
#include "FloorPattern.h"


void
FloorPaintPattern(uint32_t* pixels, int width, int height)
{
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			uint32_t grey = y < 20 ? 0xffd8d8d8 : 0xffc0c0c0;
			if (y >= 60 && ((x / 24) + (y / 24)) % 2 == 0)
				grey = 0xff808080;
			pixels[y * width + x] = grey;
		}
	}
}

// The first frame every floor program shows: the beginner window's size and a pattern that is
// not one flat colour. Shared by the SDL and the Wayland floors.
#ifndef FLOOR_PATTERN_H
#define FLOOR_PATTERN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { kFloorWidth = 212, kFloorHeight = 260 };

// A pattern of stripes and squares in B, G, R, A order, so the first frame is never uniform.
void FloorPaintPattern(uint32_t* pixels, int width, int height);

#ifdef __cplusplus
}
#endif

#endif	// FLOOR_PATTERN_H

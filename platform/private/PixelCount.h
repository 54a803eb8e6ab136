#ifndef _PRIVATE_PIXEL_COUNT_H
#define _PRIVATE_PIXEL_COUNT_H

#include <SupportDefs.h>

namespace BPrivate {

// How many pixels an inclusive extent covers (a rectangle's Width() or Height()): a fill
// covers the pixels from its rounded left to its rounded right, so a rectangle starting on
// a whole pixel covers the extent, rounded, plus one. None for a negative extent or one
// that is not a number; at most kMaxPixelCount.
int32 PixelCount(float extent);

const int32 kMaxPixelCount = 1 << 20;

}	// namespace BPrivate

#endif	// _PRIVATE_PIXEL_COUNT_H

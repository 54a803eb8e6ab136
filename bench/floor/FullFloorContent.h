// The full floors' work beyond the bare ones: a fontconfig lookup, FreeType glyphs, a PNG decode
// and libjpeg set up, drawn into a frame of the floor's size.
#ifndef FULL_FLOOR_CONTENT_H
#define FULL_FLOOR_CONTENT_H

#include "FloorPattern.h"

// Draws a line of text and the PNG (when a path is given) into the pixels.
void FloorDrawFullContent(uint32_t* pixels, const char* pngPath);

#endif	// FULL_FLOOR_CONTENT_H

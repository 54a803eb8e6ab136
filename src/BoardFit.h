#ifndef BOARD_FIT_H
#define BOARD_FIT_H

#include <Rect.h>
#include <SupportDefs.h>

// The smallest tile edge a board is shrunk to so that it fits the screen. Below it a theme's
// images count as missing, and the built-in ones are drawn at no less than this.
const int32 kSmallestFittedTile = 8;

// The tile bounds that a board of columns x rows is drawn with inside a room of the given
// width and height (whole units): the sprite's own bounds when they fit, else the largest
// of the sprite's proportions that fits. False when that would take an edge below
// kSmallestFittedTile; the tile is then the smallest allowed one.
bool FitBoardTile(BRect spriteTile, uint16 columns, uint16 rows, int32 roomWidth,
	int32 roomHeight, BRect* tile);

#endif	// BOARD_FIT_H

// The tile a board is drawn with to fit a room: the sprite's own when it fits, else the
// largest in its proportions, and the smallest allowed one when even that does not fit.
#include "BoardFit.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
	const char*	what;
	BRect		sprite;
	uint16		columns, rows;
	int32		roomWidth, roomHeight;
	BRect		tile;
	bool		fits;
};

const FitCase kFits[] = {
	{"fits as it is", BRect(0, 0, 23, 23), 30, 16, 1004, 700, BRect(0, 0, 23, 23), true},
	{"fits exactly", BRect(0, 0, 23, 23), 30, 16, 720, 384, BRect(0, 0, 23, 23), true},
	{"one unit short", BRect(0, 0, 23, 23), 30, 16, 719, 384, BRect(0, 0, 22, 22), true},
	{"held by the height", BRect(0, 0, 23, 23), 8, 8, 300, 131, BRect(0, 0, 15, 15), true},
	{"held by the width", BRect(0, 0, 23, 23), 30, 16, 620, 400, BRect(0, 0, 19, 19), true},
	{"proportions kept", BRect(0, 0, 31, 19), 30, 16, 620, 400, BRect(0, 0, 19, 11), true},
	{"at the smallest", BRect(0, 0, 23, 23), 30, 16, 240, 128, BRect(0, 0, 7, 7), true},
	{"below the smallest", BRect(0, 0, 23, 23), 30, 16, 236, 400, BRect(0, 0, 7, 7), false},
	{"below, in proportions", BRect(0, 0, 31, 19), 30, 16, 300, 100, BRect(0, 0, 12, 7),
		false},
	{"a small sprite that fits", BRect(0, 0, 5, 5), 30, 16, 620, 400, BRect(0, 0, 5, 5),
		true},
	{"a small sprite that does not", BRect(0, 0, 5, 5), 100, 16, 500, 400,
		BRect(0, 0, 7, 7), false},
	{"no room", BRect(0, 0, 23, 23), 8, 8, -40, 0, BRect(0, 0, 7, 7), false},
};

}	// namespace


TEST(BoardFitTest, TileForEachRoom)
{
	for (const FitCase& c : kFits) {
		BRect tile;
		EXPECT_EQ(FitBoardTile(c.sprite, c.columns, c.rows, c.roomWidth, c.roomHeight, &tile),
			c.fits) << c.what;
		EXPECT_EQ(tile, c.tile) << c.what;
	}
}

/*
 * Tests the board's rules without a window: how neighbours are found and counted, how mines are
 * laid and moved, and what the sonar does. The board holds two independent layers, the mines and
 * the visible tile states, and many tests change one and check that the other stayed the same.
 * Layouts are written as rows of text, with '*' for a mine, so the row is y and the column is x.
 * MinefieldTestAccess lays those fixed boards and counts the mines actually present, which keeps
 * the checks independent of the random placement in Reset.
 */
#include "Minefield.h"
#include "MinefieldTestAccess.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// Reads the state of every tile as one character per tile, for compact comparisons.
std::vector<std::string>
States(Minefield& field)
{
	// Indexed by the numeric value of the state, so the letters must stay in the order of the
	// BoxState enumeration: closed, flagged, question, open, hit, mine, not mine.
	static const char kSymbols[] = "CFQOHMN";
	std::vector<std::string> rows;
	for (uint16 y = 0; y < field.Height(); y++) {
		std::string row;
		for (uint16 x = 0; x < field.Width(); x++)
			row += kSymbols[field.GetState(x, y)];
		rows.push_back(row);
	}
	return rows;
}

}	// namespace

TEST(MinefieldTest, NeighbourCountsSeeOnlyTilesOnTheBoard)
{
	// A board full of mines: every digit is the number of neighbours the walk visits.
	struct Case { uint16 width, height, x, y; uint8 neighbours; };
	const Case cases[] = {
		{5, 4, 0, 0, 3}, {5, 4, 4, 0, 3}, {5, 4, 0, 3, 3}, {5, 4, 4, 3, 3},	// corners
		{5, 4, 2, 0, 5}, {5, 4, 2, 3, 5}, {5, 4, 0, 1, 5}, {5, 4, 4, 2, 5},	// edges
		{5, 4, 2, 1, 8}, {5, 4, 3, 2, 8},									// inside
		{2, 2, 0, 0, 3}, {2, 2, 1, 1, 3}, {2, 2, 1, 0, 3},					// 2 x 2
		{1, 3, 0, 1, 2}, {3, 1, 1, 0, 2}									// single row/column
	};
	for (const Case& c : cases) {
		Minefield field(c.width, c.height);
		field.Reset(static_cast<uint16>(c.width * c.height));
		EXPECT_EQ(field.TileDigit(c.x, c.y), c.neighbours)
			<< c.width << "x" << c.height << " at " << c.x << "," << c.y;
		EXPECT_EQ(field.TileDigit(IntPoint(c.x, c.y)), c.neighbours);
	}
}

TEST(MinefieldTest, NeighbourWalkKeepsItsOrderAndSkipsTilesOffTheBoard)
{
	// Each case: the tile, then the neighbours the walk yields, in order.
	struct Case {
		uint16 x, y;
		std::vector<std::pair<int, int>> walk;
	};
	// The order is the row above from left to right, then left and right, then the row below. At
	// (0, 2), the bottom-left corner of this 4 x 3 board, that leaves (0, 1), (1, 1) and (1, 2).
	const Case cases[] = {
		{1, 1, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
		{0, 0, {{1, 0}, {0, 1}, {1, 1}}},
		{3, 0, {{2, 0}, {2, 1}, {3, 1}}},
		{0, 2, {{0, 1}, {1, 1}, {1, 2}}},
		{3, 2, {{2, 1}, {3, 1}, {2, 2}}},
		{2, 2, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}}},
	};
	Minefield field(4, 3);
	field.Reset(0);
	for (const Case& test : cases) {
		std::vector<std::pair<int, int>> walked;
		field.ForEachNeighbour(IntPoint(test.x, test.y), [&](const IntPoint& n) {
			walked.push_back({n.x, n.y});
		});
		EXPECT_EQ(walked, test.walk) << "around (" << test.x << ", " << test.y << ")";

		// The indexed form yields the same tiles, and nothing past the eighth.
		std::vector<std::pair<int, int>> indexed;
		for (uint8 i = 0; i <= Minefield::kNeighbourCount; i++) {
			IntPoint n;
			// Neighbour returns false for a position off the board, so those indexes are skipped
			// and the walk's order is kept.
			if (field.Neighbour(IntPoint(test.x, test.y), i, &n))
				indexed.push_back({n.x, n.y});
		}
		EXPECT_EQ(indexed, test.walk);
	}
}

TEST(MinefieldTest, DigitCountsNeighbouringMinesButNotTheTileItself)
{
	Minefield field(4, 3);
	MinefieldTestAccess::Lay(field, {
		"*...",
		".*..",
		"...*"});
	// The mines are at (0, 0), (1, 1) and (3, 2). Tile (2, 2), for example, touches the last two
	// and gets a 2, while (3, 0) touches none.
	EXPECT_EQ(field.TileDigit(0, 0), 1);
	EXPECT_EQ(field.TileDigit(1, 1), 1);	// a mine: only (0,0) around it
	EXPECT_EQ(field.TileDigit(0, 1), 2);
	EXPECT_EQ(field.TileDigit(2, 1), 2);
	EXPECT_EQ(field.TileDigit(2, 2), 2);
	EXPECT_EQ(field.TileDigit(3, 0), 0);

	Minefield lonely(3, 3);
	MinefieldTestAccess::Lay(lonely, {"...", ".*.", "..."});
	EXPECT_EQ(lonely.TileDigit(1, 1), 0);
	EXPECT_TRUE(lonely.IsMine(1, 1));
	EXPECT_TRUE(lonely.IsMine(IntPoint(1, 1)));
	EXPECT_FALSE(lonely.IsMine(0, 1));
}

// The number of mines asked for and the number the board should really get. The name becomes part
// of the test's name, so it must be unique and made of letters, digits or underscores.
struct ResetCase {
	const char*	name;
	uint16		width;
	uint16		height;
	uint16		asked;
	uint16		laid;
};

class MinefieldResetTest : public testing::TestWithParam<ResetCase> {};

TEST_P(MinefieldResetTest, ResetLaysExactlyTheRequestedMines)
{
	const ResetCase& test = GetParam();
	Minefield field(test.width, test.height);
	field.Reset(test.asked);
	EXPECT_EQ(field.MineCount(), test.laid);
	// Counts the mines on the board itself, since MineCount() alone could report a number that was
	// never laid.
	EXPECT_EQ(MinefieldTestAccess::CountMines(field), test.laid);
	if (test.laid == test.width * test.height) {
		for (uint16 y = 0; y < test.height; y++) {
			for (uint16 x = 0; x < test.width; x++)
				EXPECT_TRUE(field.IsMine(x, y)) << x << ", " << y;
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Boards, MinefieldResetTest, testing::Values(
	ResetCase{"NoMines", 8, 8, 0, 0},
	ResetCase{"EveryTile", 8, 8, 64, 64},
	ResetCase{"Expert", 30, 16, 99, 99},
	// More mines than tiles fills the board and stops.
	ResetCase{"MoreThanTiles", 3, 3, 50, 9}),
	[](const testing::TestParamInfo<ResetCase>& test) {
		return std::string(test.param.name);
	});

TEST(MinefieldTest, SecondResetClearsMarksFlagsAndMines)
{
	Minefield field(6, 5);
	// Fills all but one of the 30 tiles, so the second reset has both mines and marks to remove.
	field.Reset(29);
	field.SetState(IntPoint(0, 0), BOX_FLAGGED);
	field.SetState(IntPoint(1, 0), BOX_QUESTION);
	field.SetState(IntPoint(2, 0), BOX_OPEN);
	field.SetState(IntPoint(3, 0), BOX_HIT);

	field.Reset(0);
	EXPECT_EQ(MinefieldTestAccess::CountMines(field), 0u);
	EXPECT_EQ(field.TilesInState(BOX_CLOSED), 30);
	EXPECT_EQ(field.MineCount(), 0);
}

TEST(MinefieldTest, MinesReachEveryPartOfAVeryLargeBoard)
{
	// 400 x 250 = 100,000 tiles: mines must also land past the 65,536th tile.
	Minefield field(400, 250);
	field.Reset(20000);
	EXPECT_EQ(MinefieldTestAccess::CountMines(field), 20000u);
	uint32 pastFirst65536 = 0;
	// Row 164 starts at tile 164 * 400 = 65,600, so each tile counted here lies past the range of
	// a 16-bit index. These 34,400 tiles should receive about 6,880 of the mines, which makes 1000
	// a very loose lower bound.
	for (uint16 y = 164; y < 250; y++) {
		for (uint16 x = 0; x < 400; x++)
			pastFirst65536 += field.IsMine(x, y) ? 1 : 0;
	}
	EXPECT_GT(pastFirst65536, 1000u);
}

TEST(MinefieldTest, FreshBoardHasEveryTileClosed)
{
	Minefield field(16, 16);
	field.Reset(40);
	EXPECT_EQ(field.TilesInState(BOX_CLOSED), 256);
	for (BoxState state : {BOX_FLAGGED, BOX_QUESTION, BOX_OPEN, BOX_HIT, BOX_MINE, BOX_NOT_MINE})
		EXPECT_EQ(field.TilesInState(state), 0) << state;
}

TEST(MinefieldTest, TeleportOfAMineFreeTileChangesNothing)
{
	Minefield field(4, 4);
	MinefieldTestAccess::Lay(field, {"*...", "....", "..*.", "...."});
	field.TeleportMine(IntPoint(1, 1));
	EXPECT_TRUE(field.IsMine(0, 0));
	EXPECT_TRUE(field.IsMine(2, 2));
	EXPECT_EQ(MinefieldTestAccess::CountMines(field), 2u);

	field.TeleportMine(IntPoint(4, 0));		// off the board: a no-op, not a stop
	field.TeleportMine(IntPoint(65535, 65535));
	EXPECT_EQ(MinefieldTestAccess::CountMines(field), 2u);
}

TEST(MinefieldTest, TeleportKeepsTheMineCountAndCanReturnToTheSameTile)
{
	// With one free tile besides the vacated one, the mine lands on either about equally.
	int stayed = 0;
	int moved = 0;
	// Where the mine lands is random, so one round can't show both outcomes. With even odds, 400
	// rounds that all end the same way are practically impossible.
	for (int round = 0; round < 400; round++) {
		Minefield field(2, 2);
		MinefieldTestAccess::Lay(field, {"**", "*."});
		field.TeleportMine(IntPoint(0, 0));
		ASSERT_EQ(MinefieldTestAccess::CountMines(field), 3u);
		ASSERT_EQ(field.MineCount(), 3);
		if (field.IsMine(0, 0))
			stayed++;
		else {
			ASSERT_TRUE(field.IsMine(1, 1));
			moved++;
		}
	}
	EXPECT_GT(stayed, 0);
	EXPECT_GT(moved, 0);
}

TEST(MinefieldTest, TeleportLeavesTileStatesAlone)
{
	Minefield field(3, 3);
	MinefieldTestAccess::Lay(field, {"*..", "...", "..."});
	field.SetState(IntPoint(0, 0), BOX_FLAGGED);
	// Whether the mine moves or returns, the flag has to stay where the player put it, and the
	// other eight tiles must remain closed.
	field.TeleportMine(IntPoint(0, 0));
	EXPECT_EQ(field.GetState(0, 0), BOX_FLAGGED);
	EXPECT_EQ(field.TilesInState(BOX_CLOSED), 8);
}

TEST(MinefieldTest, SonarSetsTheBlockAroundThePoint)
{
	struct Case { uint16 x, y; uint16 tiles; };
	// The sonar covers 3 x 3 tiles cut off at the board's edge: 2 x 2 = 4 in a corner, 2 x 3 = 6
	// along a side, and 9 inside. The board has no mines, so the whole block opens and can be
	// counted.
	const Case cases[] = {
		{0, 0, 4}, {5, 0, 4}, {0, 4, 4}, {5, 4, 4},		// corners
		{2, 0, 6}, {2, 4, 6},							// top and bottom edges
		{0, 2, 6}, {5, 2, 6},							// left and right edges
		{2, 2, 9}										// inside
	};
	for (const Case& c : cases) {
		Minefield field(6, 5);
		MinefieldTestAccess::Clear(field);
		field.FireSonar(IntPoint(c.x, c.y));
		EXPECT_EQ(field.TilesInState(BOX_OPEN), c.tiles) << c.x << "," << c.y;
		EXPECT_EQ(field.GetState(c.x, c.y), BOX_OPEN);
	}
}

TEST(MinefieldTest, SonarFlagsMinesAndOpensEverythingElseWhateverItWas)
{
	Minefield field(4, 4);
	MinefieldTestAccess::Lay(field, {
		"*...",
		".*..",
		"....",
		"...*"});
	field.SetState(IntPoint(2, 0), BOX_FLAGGED);	// a wrong flag: opens
	field.SetState(IntPoint(1, 1), BOX_QUESTION);	// a question mark on a mine: flagged
	field.SetState(IntPoint(0, 1), BOX_QUESTION);	// a question mark on a free tile: opens
	field.SetState(IntPoint(2, 2), BOX_OPEN);		// stays open
	field.SetState(IntPoint(3, 3), BOX_FLAGGED);	// a flag outside the block stays

	field.FireSonar(IntPoint(1, 1));

	// The block spans columns and rows 0 to 2. Its mines at (0, 0) and (1, 1) turn into flags and
	// its other seven tiles open, whatever they showed before; row 3 and column 3 keep their
	// states.
	EXPECT_EQ(States(field), (Rows{
		"FOOC",
		"OFOC",
		"OOOC",
		"CCCF"}));
	EXPECT_EQ(MinefieldTestAccess::CountMines(field), 3u);	// the mine layer is unchanged
	EXPECT_EQ(field.TilesInState(BOX_FLAGGED), 3);	// the sonar's two and the player's one
}

TEST(MinefieldTest, SonarOffTheBoardDoesNothing)
{
	Minefield field(3, 3);
	MinefieldTestAccess::Clear(field);
	field.FireSonar(IntPoint(3, 1));
	// 65535 is the largest 16-bit coordinate: adding 1 wraps it to 0, so a block worked out before
	// the range check could reach back onto the board.
	field.FireSonar(IntPoint(65535, 0));
	EXPECT_EQ(field.TilesInState(BOX_CLOSED), 9);
}

TEST(MinefieldTest, SetStateIsReadBack)
{
	Minefield field(3, 2);
	field.Reset(0);
	field.SetState(IntPoint(2, 1), BOX_NOT_MINE);
	EXPECT_EQ(field.GetState(IntPoint(2, 1)), BOX_NOT_MINE);
	EXPECT_EQ(field.GetState(2, 1), BOX_NOT_MINE);
	EXPECT_EQ(field.TilesInState(BOX_NOT_MINE), 1);
}

using MinefieldDeathTest = testing::Test;

TEST(MinefieldDeathTest, AccessOutsideTheBoardStops)
{
	// This style runs the test binary again for each death check instead of forking the running
	// process, which is unreliable once other threads exist.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	Minefield field(4, 3);
	field.Reset(2);
	// Tries the first column and the first row past the edge, then the largest coordinate in each
	// direction. The doubled backslashes make the parentheses literal in the expected message.
	EXPECT_DEATH(field.IsMine(4, 0), "Invalid \\(x,y\\)");
	EXPECT_DEATH(field.GetState(0, 3), "Invalid \\(x,y\\)");
	EXPECT_DEATH(field.SetState(IntPoint(65535, 0), BOX_OPEN), "Invalid \\(x,y\\)");
	EXPECT_DEATH(field.TileDigit(IntPoint(0, 65535)), "Invalid \\(x,y\\)");
}

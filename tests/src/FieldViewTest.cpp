// The play field's rules, played with real pointer input on the headless display through
// the real main window, on boards laid by hand.
#include "GameHarness.h"

#include <Alert.h>
#include <TextView.h>

using Rows = std::vector<std::string>;

// Each test lays a board through fGame, sends mouse buttons and modifier keys to tiles, then
// compares Picture(), the flag count, the counter, the clock, the face and gGameState with what
// the rules should give. The plain-click and chord tests below derive from this fixture and take
// their boards as parameters, while the other tests use it directly.
class FieldViewTest : public GameTest {
};


// A top-left pocket of blanks walled in by mines.
static const Rows kPocket = {
	"...*....",
	"...*....",
	"...*....",
	"****....",
	"........",
	".....***",
	".....*..",
	".....*..",
};

// One plain click on a laid board, and the board it leaves.
struct ClickCase {
	const char*	name;
	// Letters for laying a board: '*' is a mine, 'f' a flag on a mine, 'F' a flag on a tile
	// without one, '?' a question mark, 'o' an opened tile and '.' a closed one.
	Rows		board;
	// x is the column and y the row, both from 0 at the top left, so (1, 0) is the second
	// character of the first string.
	int32		x;
	int32		y;
	// What the player would see: a closed mine reads '.' and any flag reads 'F', whether it is
	// right or wrong. Digits are opened tiles with their count of neighbouring mines.
	Rows		expected;
	// Flags on the board after the click, right or wrong: the wall in the flood case has 4 + 4 = 8
	// although that board has one mine.
	uint16		flags;
};

class FieldViewClickTest : public FieldViewTest,
	public testing::WithParamInterface<ClickCase> {
};

TEST_P(FieldViewClickTest, OpensWhatTheRulesAllow)
{
	const ClickCase& click = GetParam();
	fGame.Lay(click.board);
	fGame.Click(click.x, click.y);
	EXPECT_EQ(fGame.Picture(), click.expected);
	EXPECT_EQ(fGame.Flags(), click.flags);
	// Opening tiles does not win. In the flagged blank case the click opens all the mine-free
	// tiles except the flagged one, and the game must still be running.
	EXPECT_EQ(gGameState, GAME_IN_PROGRESS);
	EXPECT_EQ(fGame.Face(), FACE_SMILEY);
}

// In kPocket tile (2,2) touches the mines at (3,1), (3,2), (3,3), (2,3) and (1,3), which is why it
// reads 5 both when the flood reaches it and when it is clicked alone.
INSTANTIATE_TEST_SUITE_P(Boards, FieldViewClickTest, testing::Values(
	// A blank tile opens its region and the region's border, nothing beyond.
	ClickCase{"BlankTileOpensItsRegionAndBorderOnly", kPocket, 0, 0, {
			"002.....",
			"003.....",
			"235.....",
			"........",
			"........",
			"........",
			"........",
			"........",
		}, 0},
	ClickCase{"NumberedTileOpensAlone", kPocket, 2, 2, {
			"........",
			"........",
			"..5.....",
			"........",
			"........",
			"........",
			"........",
			"........",
		}, 0},
	// A wall of flags shuts the top-left corner off from the rest of a mine-free board.
	ClickCase{"FlagsInsideARegionStopTheFlood", {
			"...F....",
			"...F....",
			"...F....",
			"...F....",
			"FFFF....",
			"........",
			"........",
			".......*",
		}, 0, 0, {
			"000F....",
			"000F....",
			"000F....",
			"000F....",
			"FFFF....",
			"........",
			"........",
			"........",
		}, 8},
	ClickCase{"FlaggedBlankOpensItsNeighboursAndKeepsItsFlag", {
			"F.......",
			"........",
			"........",
			"........",
			"........",
			"........",
			"........",
			".......*",
		}, 0, 0, {
			"F0000000",
			"00000000",
			"00000000",
			"00000000",
			"00000000",
			"00000000",
			"00000011",
			"0000001.",
		}, 1},
	ClickCase{"FlaggedNumberedTileIgnoresAPlainClick", {
			"*F......",
			"........",
			"........",
			"........",
			"........",
			"........",
			"........",
			"........",
		}, 1, 0, {
			".F......",
			"........",
			"........",
			"........",
			"........",
			"........",
			"........",
			"........",
		}, 1}),
	[](const testing::TestParamInfo<ClickCase>& test) {
		// The name becomes part of the test's name, so it may hold only letters, digits and
		// underscores and must be unique within the suite.
		return std::string(test.param.name);
	});

// The chord board: tile (1,1) shows 2, with mines at (0,0) and (2,1).
struct ChordCase {
	const char*	name;
	Rows		board;
	Rows		expected;
	// Only the wrong-flag case ends the game. With the right flags the flood opens all the safe
	// tiles, yet the mine at (7,7) has no flag, so the game goes on.
	int8		state;
};

class FieldViewChordTest : public FieldViewTest,
	public testing::WithParamInterface<ChordCase> {
};

TEST_P(FieldViewChordTest, ChordOpensOnlyWithMatchingFlags)
{
	const ChordCase& chord = GetParam();
	fGame.Lay(chord.board);
	// Shift turns the primary click into a chord on the opened 2. It compares the number of flags
	// around the tile, not their places: flags at (0,0) and (1,2) make two, so the mine at (2,1)
	// is opened and reads 'H'.
	fGame.Click(1, 1, B_PRIMARY_MOUSE_BUTTON, B_SHIFT_KEY);
	EXPECT_EQ(fGame.Picture(), chord.expected);
	EXPECT_EQ(gGameState, chord.state);
}

INSTANTIATE_TEST_SUITE_P(Flags, FieldViewChordTest, testing::Values(
	ChordCase{"TooFew", {
			"f.......",
			".o*.....",
			"........",
			"........",
			"........",
			"........",
			"........",
			".......*",
		}, {
			"F.......",
			".2......",
			"........",
			"........",
			"........",
			"........",
			"........",
			"........",
		}, GAME_IN_PROGRESS},
	ChordCase{"Right", {
			"f.......",
			".of.....",
			"........",
			"........",
			"........",
			"........",
			"........",
			".......*",
		}, {
			"F2110000",
			"12F10000",
			"01110000",
			"00000000",
			"00000000",
			"00000000",
			"00000011",
			"0000001.",
		}, GAME_IN_PROGRESS},
	// A wrong flag: the unflagged mine is hit and the board is uncovered.
	ChordCase{"Wrong", {
			"f.......",
			".o*.....",
			".F......",
			"........",
			"........",
			"........",
			"........",
			".......*",
		}, {
			"*2110000",
			"12H10000",
			"0X110000",
			"00000000",
			"00000000",
			"00000000",
			"00000011",
			"0000001*",
		}, GAME_OVER}),
	[](const testing::TestParamInfo<ChordCase>& test) { return test.param.name; });

TEST_F(FieldViewTest, BothButtonsChordLikeShift)
{
	fGame.Lay({
		"f.......",
		".of.....",
		"........",
		"........",
		"........",
		"........",
		"........",
		".......*",
	});
	// Both buttons go down in one click without a modifier key.
	fGame.Click(1, 1, B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON);
	// Two rows are enough: the top row holds the chorded tile's neighbours, and the bottom row
	// opens only if the flood crosses the whole board.
	EXPECT_EQ(fGame.Picture()[0], "F2110000");
	EXPECT_EQ(fGame.Picture()[7], "0000001.");
}

TEST_F(FieldViewTest, ChordOnAClosedOrFlaggedTileChangesNothing)
{
	const Rows board = {
		"*F......",
		"........",
		"........",
		"........",
		"........",
		"........",
		"........",
		".......*",
	};
	fGame.Lay(board);
	// The comparison needs the picture and not the laid board, because closed mines are '*' in one
	// and '.' in the other.
	Rows before = fGame.Picture();
	// Tile (3,3) is a closed blank, so a plain click here would open a region. An unchanged
	// picture shows that a chord does not fall back to a plain click.
	fGame.Click(3, 3, B_PRIMARY_MOUSE_BUTTON, B_SHIFT_KEY);
	fGame.Click(1, 0, B_PRIMARY_MOUSE_BUTTON, B_SHIFT_KEY);
	EXPECT_EQ(fGame.Picture(), before);
}

// Ten mines: the whole top row and two below it.
static const Rows kTenMines = {
	"********",
	"**......",
	"........",
	"........",
	"........",
	"........",
	"........",
	"........",
};

TEST_F(FieldViewTest, MarkCycleCountsFlagsOnly)
{
	fGame.Lay(kTenMines);
	struct Step {
		char	tile;
		uint16	flags;
		uint16	counter;
	};
	// The counter is mines minus flags, so a flag gives 10 - 1 = 9 and a question mark gives 10
	// again. The fourth step shows that the cycle starts over after the unmarked tile.
	const Step steps[] = {{'F', 1, 9}, {'?', 0, 10}, {'.', 0, 10}, {'F', 1, 9}};
	for (const Step& step : steps) {
		fGame.Click(4, 4, B_SECONDARY_MOUSE_BUTTON);
		EXPECT_EQ(fGame.Picture()[4][4], step.tile);
		EXPECT_EQ(fGame.Flags(), step.flags);
		EXPECT_EQ(fGame.Count(), step.counter);
	}
}

TEST_F(FieldViewTest, TenthCorrectFlagWins)
{
	fGame.Lay({
		"ffffffff",
		"f*......",
		"........",
		"........",
		"........",
		"........",
		"........",
		"........",
	});
	// Tile (0,2) touches the mines at (0,1) and (1,1), so it opens alone as a 2 and leaves the
	// rest of the board closed for the checks at the end.
	fGame.Click(0, 2);
	fGame.Seconds(3);
	// Nine mines are already flagged; this is the last one.
	fGame.Click(1, 1, B_SECONDARY_MOUSE_BUTTON);
	EXPECT_EQ(gGameState, GAME_OVER);
	EXPECT_EQ(fGame.Face(), FACE_WIN);
	EXPECT_EQ(fGame.Timer(), TIMER_STOP);
	EXPECT_EQ(fGame.Count(), 0);
	fGame.Seconds(2);
	// Still 3 and not 5: the two seconds after the win must not be counted.
	EXPECT_EQ(fGame.Time(), 3);
	// Nothing is opened by a win.
	EXPECT_EQ(fGame.Picture()[2], "2.......");
	EXPECT_EQ(fGame.Picture()[3], "........");
}

TEST_F(FieldViewTest, TenFlagsWithOneWrongDoNotWin)
{
	fGame.Lay({
		"ffffffff",
		"f*......",
		"........",
		"........",
		"........",
		"........",
		"........",
		"........",
	});
	// Tile (5,5) has no mine. The tenth flag brings the counter to 0, but the mine at (1,1) is
	// still unflagged, so a full count of flags alone must not win.
	fGame.Click(5, 5, B_SECONDARY_MOUSE_BUTTON);
	EXPECT_EQ(fGame.Flags(), 10);
	EXPECT_EQ(fGame.Count(), 0);
	EXPECT_EQ(gGameState, GAME_IN_PROGRESS);
	EXPECT_EQ(fGame.Face(), FACE_SMILEY);
}

TEST_F(FieldViewTest, FlagPastTheMineCountShowsTheAlertAndChangesNothing)
{
	// Nine right flags and the wrong one at (2,1) make ten, equal to the ten mines, so the next
	// flag is one too many.
	fGame.Lay({
		"ffffffff",
		"f*F.....",
		"........",
		"........",
		"........",
		"........",
		"........",
		"........",
	});
	Rows before = fGame.Picture();
	uint16 counter = fGame.Count();

	BPoint point = fGame.Tile(4, 4);
	fGame.Display()->MouseDown(point, B_SECONDARY_MOUSE_BUTTON);
	// The result is not checked here, unlike after the alert has been closed.
	fGame.Idle();
	fGame.Display()->MouseUp(point);

	BWindow* window = fGame.WaitForOtherWindow();
	// The cast gives null for a window of another kind as well as for no window, and the assertion
	// then stops the test before the alert is used.
	BAlert* alert = dynamic_cast<BAlert*>(window);
	ASSERT_NE(alert, nullptr);
	BPoint button;
	{
		// The alert runs in its own thread, so its views may only be read under its lock. The
		// block ends before the click, since the alert needs that lock to handle it.
		BAutolock lock(alert);
		EXPECT_STREQ(alert->Title(), "Talvane");
		EXPECT_STREQ(alert->TextView()->Text(), "You already have as many flags as there are "
			"mines. Unflag a tile before trying to flag another one.");
		ASSERT_NE(alert->ButtonAt(0), nullptr);
		EXPECT_STREQ(alert->ButtonAt(0)->Label(), "OK");
		EXPECT_EQ(alert->ButtonAt(1), nullptr);
		BRect frame = alert->ButtonAt(0)->Bounds();
		// The display takes screen coordinates, so the button's centre is converted while the
		// window is still locked.
		button = alert->ButtonAt(0)->ConvertToScreen(
			BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
	}
	fGame.Display()->Click(button);
	ASSERT_TRUE(fGame.Idle());

	EXPECT_TRUE(fGame.OtherWindows().empty());
	EXPECT_EQ(fGame.Picture(), before);
	EXPECT_EQ(fGame.Flags(), 10);
	EXPECT_EQ(fGame.Count(), counter);
}

TEST_F(FieldViewTest, SonarFlagsMinesOpensTheRestAndCostsTwentySeconds)
{
	fGame.Lay({
		"*.*.....",
		".*......",
		"........",
		"........",
		"....F...",
		"........",
		"........",
		".......*",
	});
	// The flag at (4,4) is wrong. The board has four mines: three at the top left and one at
	// (7,7).
	EXPECT_EQ(fGame.Flags(), 1);

	// Three unflagged mines under the probe: three more flags.
	fGame.Click(1, 0, B_TERTIARY_MOUSE_BUTTON);
	EXPECT_EQ(fGame.Flags(), 4);
	// Four mines minus four flags gives 0, even though one flag is wrong and the mine at (7,7) has
	// none.
	EXPECT_EQ(fGame.Count(), 0);
	EXPECT_EQ(fGame.Time(), 20);
	EXPECT_EQ(fGame.Timer(), TIMER_START);

	// Over the wrong flag: it opens, and the count drops.
	fGame.Seconds(2);
	// Command with the primary button has to act like the tertiary button.
	fGame.Click(4, 4, B_PRIMARY_MOUSE_BUTTON, B_COMMAND_KEY);
	EXPECT_EQ(fGame.Flags(), 3);
	EXPECT_EQ(fGame.Count(), 1);
	// 20 for the first probe, 2 seconds of play and 20 for the second probe.
	EXPECT_EQ(fGame.Time(), 42);
	// A probe covers the 3 x 3 tiles around the click, cut off at the board's edge. Blanks it
	// opens do not flood: the zeros around (4,4) stay a block of nine.
	EXPECT_EQ(fGame.Picture(), (Rows{
		"F3F.....",
		"2F2.....",
		"........",
		"...000..",
		"...000..",
		"...000..",
		"........",
		"........",
	}));
	EXPECT_EQ(gGameState, GAME_IN_PROGRESS);
}

TEST_F(FieldViewTest, SonarPastTheMineCountShowsTheWrappedCounterAsFull)
{
	// One mine, and two wrong flags already out: the counter would go below zero.
	fGame.Lay({
		"*.......",
		"........",
		"........",
		"......FF",
		"........",
		"........",
		"........",
		"........",
	});
	// The probe adds a third flag without the limit that the secondary button has. 1 - 3 is -2,
	// which is 65534 in 16 unsigned bits, and the display must show 999.
	fGame.Click(0, 0, B_TERTIARY_MOUSE_BUTTON);
	EXPECT_EQ(fGame.Flags(), 3);
	EXPECT_EQ(fGame.Count(), 999);
}

TEST_F(FieldViewTest, PlainClickOnAMineLosesAndUncoversTheBoard)
{
	fGame.Lay({
		"*......F",
		"........",
		"..?.....",
		"........",
		"........",
		"...f....",
		"........",
		".......*",
	});
	// Opens a region first, so that the clock has a running game to count in before the loss.
	fGame.Click(4, 0);
	fGame.Seconds(5);
	fGame.Click(0, 0);
	EXPECT_EQ(gGameState, GAME_OVER);
	EXPECT_EQ(fGame.Face(), FACE_LOSE);
	EXPECT_EQ(fGame.Timer(), TIMER_STOP);
	// 'H' is the mine that was hit, 'X' a flag on a tile without a mine, and '*' any other mine,
	// including the rightly flagged one at (3,5). The question mark at (2,2) gives way to its
	// number.
	EXPECT_EQ(fGame.Picture(), (Rows{
		"H100000X",
		"11000000",
		"00000000",
		"00000000",
		"00111000",
		"001*1000",
		"00111011",
		"0000001*",
	}));
	fGame.Seconds(2);
	EXPECT_EQ(fGame.Time(), 5);
}

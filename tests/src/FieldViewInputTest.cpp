// How presses, drags and releases on the play field become tile actions.
#include "GameHarness.h"

using Rows = std::vector<std::string>;

class FieldViewInputTest : public GameTest {
protected:
	bool IsMine(uint16 x, uint16 y)
	{
		BAutolock lock(fGame.Main());
		return FieldViewTestAccess::Board(fGame.Field()).IsMine(x, y);
	}

	uint32 CountMines()
	{
		BAutolock lock(fGame.Main());
		return MinefieldTestAccess::CountMines(FieldViewTestAccess::Board(fGame.Field()));
	}

	bool Pressed()
	{
		BAutolock lock(fGame.Main());
		return FieldViewTestAccess::Pressed(fGame.Field());
	}

};

static const Rows kOneMineAtOrigin = {
	"*.......",
	"........",
	"........",
	"........",
	"........",
	"........",
	"........",
	"........",
};

TEST_F(FieldViewInputTest, FirstPrimaryPressMovesTheMineAway)
{
	// The mine may be drawn back onto the same tile (one chance in 64): a few games make
	// that all but impossible, and every game must keep exactly one mine.
	bool moved = false;
	for (int attempt = 0; attempt < 6 && !moved; attempt++) {
		fGame.Post(M_NEW_GAME);
		fGame.Lay(kOneMineAtOrigin);
		fGame.Click(0, 0);
		EXPECT_EQ(CountMines(), 1u);
		if (!IsMine(0, 0)) {
			moved = true;
			EXPECT_NE(fGame.Picture()[0][0], '.');
			EXPECT_NE(gGameState, GAME_OVER);
			EXPECT_EQ(fGame.Face(), FACE_SMILEY);
		} else
			EXPECT_EQ(fGame.Picture()[0][0], 'H');
	}
	EXPECT_TRUE(moved);
}

TEST_F(FieldViewInputTest, FirstSecondaryPressMovesNothingAndFlags)
{
	// Two mines, so the flag does not win the game at once.
	Rows board = kOneMineAtOrigin;
	board[7] = ".......*";
	fGame.Lay(board);
	fGame.Click(0, 0, B_SECONDARY_MOUSE_BUTTON);
	EXPECT_TRUE(IsMine(0, 0));
	EXPECT_EQ(fGame.Picture()[0][0], 'F');
	EXPECT_EQ(gGameState, GAME_IN_PROGRESS);
	EXPECT_EQ(fGame.Timer(), TIMER_START);
}

TEST_F(FieldViewInputTest, DragToAnotherTileActsThere)
{
	fGame.Lay({
		"........",
		"........",
		"........",
		"........",
		"....*...",
		"........",
		"........",
		"........",
	});
	fGame.Display()->MouseDown(fGame.Tile(0, 0));
	fGame.Idle();
	fGame.Display()->MouseMove(fGame.Tile(2, 2));
	fGame.Idle();
	{
		BAutolock lock(fGame.Main());
		EXPECT_EQ(fGame.Field()->GetSelection().x, 2);
		EXPECT_EQ(fGame.Field()->GetSelection().y, 2);
	}
	fGame.Display()->MouseMove(fGame.Tile(3, 3));
	fGame.Idle();
	fGame.Display()->MouseUp(fGame.Tile(3, 3));
	fGame.Idle();

	Rows picture = fGame.Picture();
	EXPECT_EQ(picture[3][3], '1');
	EXPECT_EQ(picture[0][0], '.');
	EXPECT_EQ(picture[2][2], '.');
	EXPECT_FALSE(Pressed());
	EXPECT_EQ(fGame.Face(), FACE_SMILEY);
}

TEST_F(FieldViewInputTest, ReleaseOutsideTheFieldActsNowhereAndStaysWorried)
{
	fGame.Lay(kOneMineAtOrigin);
	// Start the game first, so the press below is an ordinary one.
	fGame.Click(7, 7, B_SECONDARY_MOUSE_BUTTON);
	Rows before = fGame.Picture();

	fGame.Display()->MouseDown(fGame.Tile(3, 3));
	fGame.Idle();
	EXPECT_EQ(fGame.Face(), FACE_WORRY);
	BPoint outside = fGame.FieldPoint(BPoint(-30, -30));
	fGame.Display()->MouseMove(outside);
	fGame.Idle();
	{
		// Outside the view the selection stays on the last tile inside it.
		BAutolock lock(fGame.Main());
		EXPECT_EQ(fGame.Field()->GetSelection().x, 3);
	}
	fGame.Display()->MouseUp(outside);
	fGame.Idle();

	EXPECT_EQ(fGame.Picture(), before);
	EXPECT_FALSE(Pressed());
	EXPECT_EQ(fGame.Face(), FACE_WORRY);
	EXPECT_EQ(fGame.FaceUpBitmap(), gGameStyle->Worry());
}

TEST_F(FieldViewInputTest, PressesAfterTheEndDoNothing)
{
	fGame.Lay(kCornerMines);
	fGame.Click(0, 0, B_SECONDARY_MOUSE_BUTTON);
	fGame.Click(7, 7, B_SECONDARY_MOUSE_BUTTON);
	ASSERT_EQ(fGame.Face(), FACE_WIN);
	Rows before = fGame.Picture();

	const uint32 buttons[] = {B_PRIMARY_MOUSE_BUTTON, B_SECONDARY_MOUSE_BUTTON,
		B_TERTIARY_MOUSE_BUTTON};
	for (uint32 button : buttons) {
		fGame.Click(3, 3, button);
		EXPECT_EQ(fGame.Picture(), before);
		EXPECT_EQ(fGame.Face(), FACE_WIN);
		EXPECT_FALSE(Pressed());
	}
}

TEST_F(FieldViewInputTest, ClickWhilePausedOnlyResumes)
{
	fGame.Lay(kOneMineAtOrigin);
	fGame.Click(7, 7, B_SECONDARY_MOUSE_BUTTON);
	fGame.Post(M_PAUSE_GAME);
	ASSERT_TRUE(fGame.Marked(M_PAUSE_GAME));
	Rows before = fGame.Picture();

	fGame.Click(3, 3);
	EXPECT_FALSE(fGame.Marked(M_PAUSE_GAME));
	EXPECT_EQ(fGame.Timer(), TIMER_START);
	EXPECT_EQ(fGame.Picture(), before);
	EXPECT_EQ(fGame.Face(), FACE_SMILEY);
	{
		BAutolock lock(fGame.Main());
		EXPECT_FALSE(FieldViewTestAccess::Paused(fGame.Field()));
	}
}

// Which action each button and key combination invokes, on an open "1" next to one flag:
// a chord opens the rest, a sonar flags and opens the 3 x 3 block, a mark toggles nothing
// on an open tile.
struct ButtonCase {
	const char*	name;
	uint32		buttons;
	uint32		keys;
	char		action;	// 'c' chord, 's' sonar, 'o' open (nothing more here), '-' nothing
};

class FieldViewButtonTest : public FieldViewInputTest,
	public testing::WithParamInterface<ButtonCase> {
};

TEST_P(FieldViewButtonTest, ButtonsAndKeysChooseTheAction)
{
	const ButtonCase& test = GetParam();
	fGame.Lay({
		"f.......",
		".o......",
		"........",
		"........",
		"........",
		"........",
		"........",
		".......*",
	});
	// Start the game so that no first-press handling is involved.
	fGame.Click(7, 0, B_SECONDARY_MOUSE_BUTTON);
	fGame.Click(7, 0, B_SECONDARY_MOUSE_BUTTON);
	fGame.Click(7, 0, B_SECONDARY_MOUSE_BUTTON);
	uint16 timeBefore = fGame.Time();

	fGame.Click(1, 1, test.buttons, test.keys);
	Rows picture = fGame.Picture();
	switch (test.action) {
		case 'c':
			EXPECT_EQ(picture[0], "F1000000");
			EXPECT_EQ(picture[1], "11000000");
			EXPECT_EQ(fGame.Time(), timeBefore);
			break;
		case 's':
			EXPECT_EQ(picture[0], "F10.....");
			EXPECT_EQ(picture[1], "110.....");
			EXPECT_EQ(picture[2], "000.....");
			EXPECT_EQ(fGame.Time(), timeBefore + 20);
			break;
		default:
			EXPECT_EQ(picture[0], "F.......");
			EXPECT_EQ(picture[1], ".1......");
			EXPECT_EQ(fGame.Time(), timeBefore);
			break;
	}
}

INSTANTIATE_TEST_SUITE_P(Table, FieldViewButtonTest, testing::Values(
	ButtonCase{"PrimaryOpens", B_PRIMARY_MOUSE_BUTTON, 0, 'o'},
	ButtonCase{"PrimaryTertiaryOpens", B_PRIMARY_MOUSE_BUTTON | B_TERTIARY_MOUSE_BUTTON, 0,
		'o'},
	ButtonCase{"ShiftChords", B_PRIMARY_MOUSE_BUTTON, B_SHIFT_KEY, 'c'},
	ButtonCase{"ShiftCommandChords", B_PRIMARY_MOUSE_BUTTON, B_SHIFT_KEY | B_COMMAND_KEY,
		'c'},
	ButtonCase{"BothButtonsChord", B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON, 0,
		'c'},
	ButtonCase{"BothButtonsWithCommandChord",
		B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON, B_COMMAND_KEY, 'c'},
	ButtonCase{"CommandProbes", B_PRIMARY_MOUSE_BUTTON, B_COMMAND_KEY, 's'},
	ButtonCase{"TertiaryProbes", B_TERTIARY_MOUSE_BUTTON, 0, 's'},
	ButtonCase{"TertiaryWithShiftProbes", B_TERTIARY_MOUSE_BUTTON, B_SHIFT_KEY, 's'},
	ButtonCase{"SecondaryMarksNothingOnOpen", B_SECONDARY_MOUSE_BUTTON, 0, '-'},
	ButtonCase{"SecondaryTertiaryDoesNothing",
		B_SECONDARY_MOUSE_BUTTON | B_TERTIARY_MOUSE_BUTTON, 0, '-'}),
	[](const testing::TestParamInfo<ButtonCase>& test) { return test.param.name; });

// A first press whose release is already queued behind it (a tap): the release is handled
// before the window starts the timer, and when it ends the game, the game stays over.
struct TapCase {
	const char*	name;
	uint32		buttons;
	uint8		face;
};

class FieldViewTapTest : public FieldViewInputTest,
	public testing::WithParamInterface<TapCase> {
};

TEST_P(FieldViewTapTest, FirstTapThatEndsTheGameLeavesItOver)
{
	const TapCase& test = GetParam();
	gCustomWidth = 6;
	gCustomHeight = 6;
	gCustomMines = 1;
	BMessage custom(M_SET_DIFFICULTY);
	custom.AddInt32("level", DIFFICULTY_CUSTOM);
	fGame.Post(&custom);
	const Rows board = {
		"......",
		"......",
		"..*...",
		"......",
		"......",
		"......",
	};
	fGame.Lay(board);
	ASSERT_EQ(gGameState, GAME_NOT_STARTED);

	BPoint mine = fGame.Tile(2, 2);
	{
		BAutolock lock(fGame.Main());
		fGame.Display()->MouseDown(mine, test.buttons);
		fGame.Display()->MouseUp(mine);
	}
	fGame.Idle();

	EXPECT_EQ(gGameState, GAME_OVER);
	EXPECT_EQ(fGame.Face(), test.face);
	EXPECT_EQ(fGame.Timer(), TIMER_STOP);
	EXPECT_EQ(fGame.Time(), 0);
	fGame.Seconds(3);
	EXPECT_EQ(fGame.Time(), 0);

	Rows before = fGame.Picture();
	fGame.Click(0, 0);
	EXPECT_EQ(fGame.Picture(), before);
	EXPECT_EQ(fGame.Face(), test.face);
	EXPECT_EQ(gGameState, GAME_OVER);
}

INSTANTIATE_TEST_SUITE_P(Table, FieldViewTapTest, testing::Values(
	TapCase{"FlagOnTheOnlyMineWins", B_SECONDARY_MOUSE_BUTTON, FACE_WIN},
	TapCase{"PrimaryTertiaryOnAMineLoses", B_PRIMARY_MOUSE_BUTTON | B_TERTIARY_MOUSE_BUTTON,
		FACE_LOSE}),
	[](const testing::TestParamInfo<TapCase>& test) { return test.param.name; });

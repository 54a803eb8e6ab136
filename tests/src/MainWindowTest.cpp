// The main window: layout, menus, marks and its handling of every command message.
#include "GameHarness.h"
#include "GameThemeFixture.h"
#include "GameWidgetWindow.h"
#include "Settings.h"

#include <Message.h>

#include <memory>

using Rows = std::vector<std::string>;

// Shared fixture for these tests. kStartLater holds the game back until a test calls
// fGame.Start(), so a test can first set globals, add themes or write a settings file for start-up
// to pick up. The helpers that read window state take the window's lock and return plain values,
// so callers hold no lock afterwards.
class MainWindowTest : public GameTest {
protected:
	MainWindowTest() : GameTest(kStartLater) {}

	// The lock covers both finding the view and reading its frame, since the window's own thread
	// may lay the views out again. The result is in the parent's coordinates and its edges are
	// inclusive: 192 pixels starting at 10 end at 201, and Width() gives 191.
	BRect FrameOf(BView* (*which)(MainWindow*))
	{
		BAutolock lock(fGame.Main());
		return which(fGame.Main())->Frame();
	}

	void SetLevel(int32 level)
	{
		BMessage message(M_SET_DIFFICULTY);
		message.AddInt32("level", level);
		fGame.Post(&message);
	}

	BRect Bounds()
	{
		BAutolock lock(fGame.Main());
		return fGame.Main()->Bounds();
	}

	// Counts tiles on the board itself, not pixels, so a test can check the board separately from
	// the size of the view that draws it.
	uint16 FieldWidth()
	{
		BAutolock lock(fGame.Main());
		return FieldViewTestAccess::Board(fGame.Field()).Width();
	}

	uint16 FieldHeight()
	{
		BAutolock lock(fGame.Main());
		return FieldViewTestAccess::Board(fGame.Field()).Height();
	}

	// The field's real number of mines. The counter shown to the player stops at 999, so the two
	// differ on very large boards.
	uint16 Mines()
	{
		BAutolock lock(fGame.Main());
		return fGame.Field()->MineCount();
	}

	// Plays a beginner win on a known board in the given number of seconds.
	void WinIn(int seconds)
	{
		// The first click starts the clock and the second ends the game, so the seconds passed
		// between them become the winning time. The click at (7, 7) needs a board of at least 8 by
		// 8 tiles.
		fGame.Lay(kCornerMines);
		fGame.Click(0, 0, B_SECONDARY_MOUSE_BUTTON);
		fGame.Seconds(seconds);
		fGame.Click(7, 7, B_SECONDARY_MOUSE_BUTTON);
		// ASSERT_EQ returns from this helper only. After a failure here the calling test still
		// runs on, so later failures in it may be mere consequences.
		ASSERT_EQ(fGame.Face(), FACE_WIN);
	}
};

// These wrappers give every part the one signature FrameOf() takes. A pointer to a function
// returning BMenuBar* would not convert to one returning BView*, though the returned pointers
// themselves do.
static BView* Counter(MainWindow* w) { return GameTestAccess::Counter(w); }
static BView* Face(MainWindow* w) { return GameTestAccess::Face(w); }
static BView* Timer(MainWindow* w) { return GameTestAccess::Timer(w); }
static BView* Field(MainWindow* w) { return GameTestAccess::Field(w); }
static BView* Bar(MainWindow* w) { return GameTestAccess::MenuBar(w); }


TEST_F(MainWindowTest, BeginnerLayoutLinesUpAroundTheField)
{
	fGame.Start();
	// The height of the menu bar depends on the font, so every vertical position is measured from
	// its bottom edge. Across, 8 tiles of 24 pixels fill 10 to 201, and a margin of 10 puts the
	// window's right edge at 211. The face spans 94 to 117, whose middle, 105.5, is exactly half
	// of 211.
	float m = FrameOf(Bar).bottom;
	EXPECT_EQ(FrameOf(Counter), BRect(10, m + 5, 46, m + 27));
	EXPECT_EQ(FrameOf(Face), BRect(94, m + 5, 117, m + 28));
	EXPECT_EQ(FrameOf(Field), BRect(10, m + 38, 201, m + 229));
	EXPECT_EQ(FrameOf(Timer), BRect(165, m + 5, 201, m + 27));
	EXPECT_EQ(Bounds(), BRect(0, 0, 211, m + 239));
	BAutolock lock(fGame.Main());
	EXPECT_EQ(fGame.Main()->Frame().LeftTop(), BPoint(100, 100));
	EXPECT_STREQ(fGame.Main()->Title(), "Talvane");
}

TEST_F(MainWindowTest, MenusCarryTheirMessagesShortcutsAndMarks)
{
	fGame.Start();
	BAutolock lock(fGame.Main());
	BMenuBar* bar = GameTestAccess::MenuBar(fGame.Main());
	ASSERT_EQ(bar->CountItems(), 2);
	EXPECT_STREQ(bar->ItemAt(0)->Label(), "Game");
	EXPECT_STREQ(bar->ItemAt(1)->Label(), "Settings");

	BMenu* game = bar->ItemAt(0)->Submenu();
	ASSERT_NE(game, nullptr);
	const struct {
		const char*	label;
		uint32		command;
		char		shortcut;
	} kGame[] = {{"New", M_NEW_GAME, 'N'}, {NULL, 0, 0}, {"Pause Game", M_PAUSE_GAME, 'P'},
		{NULL, 0, 0}, {"High Scores…", M_SHOW_SCORES, 0}, {NULL, 0, 0},
		{"About Talvane…", B_ABOUT_REQUESTED, 0}};
	ASSERT_EQ(game->CountItems(), 7);
	for (int32 i = 0; i < 7; i++) {
		BMenuItem* item = game->ItemAt(i);
		// A NULL label in the table stands for a separator, which has no label, command or
		// shortcut to compare.
		if (kGame[i].label == NULL) {
			EXPECT_NE(dynamic_cast<BSeparatorItem*>(item), nullptr) << i;
			continue;
		}
		EXPECT_STREQ(item->Label(), kGame[i].label);
		EXPECT_EQ(item->Command(), kGame[i].command) << kGame[i].label;
		uint32 modifiers = 0;
		EXPECT_EQ(item->Shortcut(&modifiers), kGame[i].shortcut) << kGame[i].label;
		if (kGame[i].shortcut != 0) {
			EXPECT_EQ(modifiers & B_COMMAND_KEY, B_COMMAND_KEY);
		}
		EXPECT_FALSE(item->IsMarked());
	}

	// FindItem() searches submenus too, so the test reaches the difficulty menu through one of its
	// items and does not depend on where that menu hangs in the bar.
	BMenuItem* beginner = bar->FindItem("Beginner");
	ASSERT_NE(beginner, nullptr);
	BMenu* difficulty = beginner->Menu();
	ASSERT_EQ(difficulty->CountItems(), 4);
	const char* kLevels[] = {"Beginner", "Intermediate", "Expert", "Custom…"};
	for (int32 i = 0; i < 4; i++) {
		BMenuItem* item = difficulty->ItemAt(i);
		EXPECT_STREQ(item->Label(), kLevels[i]);
		EXPECT_EQ(item->IsMarked(), i == 0) << kLevels[i];
		int32 level = -1;
		// The first three items share one command and are told apart only by the "level" field,
		// which must equal the item's position. The fourth opens a dialog and sets no level by
		// itself.
		if (i < 3) {
			EXPECT_EQ(item->Command(), static_cast<uint32>(M_SET_DIFFICULTY));
			EXPECT_EQ(item->Message()->FindInt32("level", &level), B_OK);
			EXPECT_EQ(level, i);
		} else
			EXPECT_EQ(item->Command(), static_cast<uint32>(M_SHOW_CUSTOM));
	}
	BMenuItem* sounds = bar->FindItem(M_TOGGLE_SOUNDS);
	ASSERT_NE(sounds, nullptr);
	EXPECT_STREQ(sounds->Label(), "Play Sounds");
	EXPECT_FALSE(sounds->IsMarked());	// the test turned sounds off before start-up
}

TEST_F(MainWindowTest, ShortcutsWorkWithoutOpeningTheMenu)
{
	fGame.Start();
	// A game has to be running first, because pausing before the first press has no effect and the
	// mark checked below would never appear.
	fGame.Click(4, 4, B_SECONDARY_MOUSE_BUTTON);
	fGame.Display()->PressKey('p', B_COMMAND_KEY);
	fGame.Idle();
	EXPECT_TRUE(fGame.Marked(M_PAUSE_GAME));
	fGame.Display()->PressKey('n', B_COMMAND_KEY);
	fGame.Idle();
	EXPECT_FALSE(fGame.Marked(M_PAUSE_GAME));
	EXPECT_EQ(fGame.Picture()[4][4], '.');
}

struct PenaltyCase {
	uint16	before;
	uint16	after;
};

class MainWindowPenaltyTest : public MainWindowTest,
	public testing::WithParamInterface<PenaltyCase> {
};

TEST_P(MainWindowPenaltyTest, SonarAddsTwentySecondsUpTo999)
{
	fGame.Start();
	fGame.Post(M_START_TIMER);
	{
		// The block releases the lock before the next message is posted. The window's thread needs
		// that lock to handle a message.
		BAutolock lock(fGame.Main());
		GameTestAccess::Timer(fGame.Main())->SetTime(GetParam().before);
	}
	fGame.Post(M_SONAR_PENALTY);
	EXPECT_EQ(fGame.Time(), GetParam().after);
	EXPECT_EQ(fGame.Timer(), TIMER_START);
	fGame.Seconds(1);
	// The clock must still run after the penalty and stop at the limit: 0 becomes 20 and then 21,
	// 978 becomes 998 and then 999, while 979 and above reach 999 at once and stay there.
	EXPECT_EQ(fGame.Time(), GetParam().after < 999 ? GetParam().after + 1 : 999);
}

INSTANTIATE_TEST_SUITE_P(Table, MainWindowPenaltyTest, testing::Values(
	PenaltyCase{0, 20}, PenaltyCase{978, 998}, PenaltyCase{979, 999},
	PenaltyCase{990, 999}, PenaltyCase{999, 999}));

TEST_F(MainWindowTest, PauseBeforeTheFirstPressDoesNothing)
{
	fGame.Start();
	fGame.Post(M_PAUSE_GAME);
	EXPECT_FALSE(fGame.Marked(M_PAUSE_GAME));
	EXPECT_NE(fGame.Timer(), TIMER_START);
	fGame.Seconds(2);
	EXPECT_EQ(fGame.Time(), 0);
	// Taken only after the last posted message and clock step, since the window could not handle
	// either while the test held its lock.
	BAutolock lock(fGame.Main());
	EXPECT_FALSE(FieldViewTestAccess::Paused(fGame.Field()));
}

TEST_F(MainWindowTest, PauseTwiceStopsAndResumesTheClock)
{
	fGame.Start();
	fGame.Click(4, 4, B_SECONDARY_MOUSE_BUTTON);
	fGame.Seconds(3);
	fGame.Post(M_PAUSE_GAME);
	EXPECT_TRUE(fGame.Marked(M_PAUSE_GAME));
	EXPECT_EQ(fGame.Timer(), TIMER_STOP);
	// Time spent paused must not count: 3 seconds before, 5 during and 2 after the pause give 5 in
	// the end, not 10.
	fGame.Seconds(5);
	EXPECT_EQ(fGame.Time(), 3);

	fGame.Post(M_PAUSE_GAME);
	EXPECT_FALSE(fGame.Marked(M_PAUSE_GAME));
	EXPECT_EQ(fGame.Timer(), TIMER_START);
	fGame.Seconds(2);
	EXPECT_EQ(fGame.Time(), 5);
}

TEST_F(MainWindowTest, LosingTheFocusPausesAndComingBackDoesNotResume)
{
	fGame.Start();
	fGame.Click(4, 4, B_SECONDARY_MOUSE_BUTTON);
	// Placed clear of the beginner window, which spans 100 to 311 across. A BWindow is ended
	// through Quit() and not with delete, hence the plain pointer.
	GameWidgetWindow* other = new GameWidgetWindow(BRect(600, 100, 700, 200));
	other->Show();
	fGame.Display()->ActivateWindow(other);
	fGame.Idle();
	EXPECT_TRUE(fGame.Marked(M_PAUSE_GAME));
	EXPECT_EQ(fGame.Timer(), TIMER_STOP);

	// Regaining the focus must leave both mark and clock alone; it takes another M_PAUSE_GAME to
	// resume.
	fGame.Display()->ActivateWindow(fGame.Main());
	fGame.Idle();
	EXPECT_TRUE(fGame.Marked(M_PAUSE_GAME));
	EXPECT_EQ(fGame.Timer(), TIMER_STOP);
}

TEST_F(MainWindowTest, FocusChangesOutsideAGameDoNotPause)
{
	fGame.Start();
	GameWidgetWindow* other = new GameWidgetWindow(BRect(600, 100, 700, 200));
	other->Show();
	fGame.Display()->ActivateWindow(other);
	fGame.Idle();
	EXPECT_FALSE(fGame.Marked(M_PAUSE_GAME));
}

TEST_F(MainWindowTest, PlaySoundsTwiceRestoresSwitchAndMark)
{
	// Set before start-up, because the menu item takes its first mark from this switch.
	gPlaySounds = true;
	fGame.Start();
	EXPECT_TRUE(fGame.Marked(M_TOGGLE_SOUNDS));
	fGame.Post(M_TOGGLE_SOUNDS);
	EXPECT_FALSE(gPlaySounds);
	EXPECT_FALSE(fGame.Marked(M_TOGGLE_SOUNDS));
	fGame.Post(M_TOGGLE_SOUNDS);
	EXPECT_TRUE(gPlaySounds);
	EXPECT_TRUE(fGame.Marked(M_TOGGLE_SOUNDS));
}

TEST_F(MainWindowTest, NewGameWhilePausedStartsUnpaused)
{
	fGame.Start();
	fGame.Click(4, 4, B_SECONDARY_MOUSE_BUTTON);
	fGame.Post(M_PAUSE_GAME);
	ASSERT_TRUE(fGame.Marked(M_PAUSE_GAME));
	fGame.Post(M_NEW_GAME);
	EXPECT_FALSE(fGame.Marked(M_PAUSE_GAME));
	EXPECT_EQ(fGame.Timer(), TIMER_RESET);
	EXPECT_EQ(fGame.Time(), 0);
	EXPECT_EQ(fGame.Picture()[4][4], '.');
	EXPECT_EQ(gGameState, GAME_NOT_STARTED);
	BAutolock lock(fGame.Main());
	EXPECT_FALSE(FieldViewTestAccess::Paused(fGame.Field()));
}

TEST_F(MainWindowTest, DifficultyLaysItsBoardMovesTheMarkAndRefitsTheWindow)
{
	fGame.Start();
	const struct {
		int32		level;
		uint16		width;
		uint16		height;
		uint16		mines;
		const char*	marked;
	} kLevels[] = {{1, 16, 16, 40, "Intermediate"}, {2, 30, 16, 99, "Expert"},
		{0, 8, 8, 10, "Beginner"}};
	// The game starts as Beginner, so the table begins with Intermediate and returns to Beginner
	// last. Each step is then a real change, and the last one also checks that the window shrinks.
	for (const auto& level : kLevels) {
		SetLevel(level.level);
		EXPECT_EQ(gDifficulty, level.level);
		EXPECT_EQ(FieldWidth(), level.width);
		EXPECT_EQ(FieldHeight(), level.height);
		EXPECT_EQ(Mines(), level.mines);
		EXPECT_EQ(fGame.Count(), level.mines);
		EXPECT_TRUE(fGame.Marked(level.marked));
		for (const char* other : {"Beginner", "Intermediate", "Expert", "Custom…"}) {
			// Compares the text; comparing the two char pointers would only tell whether they
			// share an address.
			if (std::string(other) != level.marked) {
				EXPECT_FALSE(fGame.Marked(other)) << other;
			}
		}
		BRect field = FrameOf(Field);
		// Width() is one less than the number of pixels. For Intermediate, 16 tiles of 24 make 384
		// pixels, so the field runs from 10 to 393 and the window ends at 403.
		EXPECT_EQ(field.Width() + 1, level.width * 24.0f);
		EXPECT_EQ(Bounds().right, field.right + 10);
		EXPECT_EQ(Bounds().bottom, field.bottom + 10);
		// The timer keeps its distance from the right edge, the face stays centred.
		EXPECT_EQ(FrameOf(Timer).right, Bounds().right - 10);
		EXPECT_NEAR((FrameOf(Face).left + FrameOf(Face).right) / 2, Bounds().right / 2, 1);
	}
}

TEST_F(MainWindowTest, CustomLevelIsLaidFromTheGlobals)
{
	fGame.Start();
	gCustomWidth = 40;
	gCustomHeight = 27;
	// 40 by 27 is 1080 tiles, so 1079 mines leave a single free one. The board keeps the full
	// number while the counter stops at 999. In pixels the field is 960 by 648, hence the last
	// edges at 969 and top + 647.
	gCustomMines = 1079;
	SetLevel(DIFFICULTY_CUSTOM);
	EXPECT_EQ(FieldWidth(), 40);
	EXPECT_EQ(FieldHeight(), 27);
	EXPECT_EQ(Mines(), 1079);
	EXPECT_EQ(fGame.Count(), 999);
	EXPECT_TRUE(fGame.Marked("Custom…"));
	EXPECT_FALSE(fGame.Marked("Beginner"));
	EXPECT_EQ(FrameOf(Field), BRect(10, FrameOf(Field).top, 969, FrameOf(Field).top + 647));

	gCustomWidth = 1;
	gCustomHeight = 5;
	gCustomMines = 3;
	// The level is Custom already, yet the message must lay a new board from the changed globals.
	// A width of 1 is raised to 2, while the height of 5 is kept.
	SetLevel(DIFFICULTY_CUSTOM);
	EXPECT_EQ(FieldWidth(), 2);
	EXPECT_EQ(FieldHeight(), 5);
}

TEST_F(MainWindowTest, StrayDifficultyMessagesAreIgnored)
{
	fGame.Start();
	fGame.Click(4, 4, B_SECONDARY_MOUSE_BUTTON);
	Rows before = fGame.Picture();

	// Four ways to be wrong: a number above the range, one below it, no "level" at all, and a
	// "level" of the wrong type. The game is under way, so an unwanted new board would show up in
	// the picture and in the game state.
	SetLevel(4);
	SetLevel(-1);
	fGame.Post(M_SET_DIFFICULTY);
	BMessage wrongType(M_SET_DIFFICULTY);
	wrongType.AddString("level", "1");
	fGame.Post(&wrongType);

	EXPECT_EQ(gDifficulty, DIFFICULTY_BEGINNER);
	EXPECT_EQ(fGame.Picture(), before);
	EXPECT_TRUE(fGame.Marked("Beginner"));
	EXPECT_EQ(gGameState, GAME_IN_PROGRESS);
}

// After a win: a level change keeps the winning face (the timer starts afresh), a new game
// brings the smiley back, sprite and all.
struct AfterWinCase {
	// Becomes part of the test's name, so it must be unique in the table and hold only letters,
	// digits and underscores.
	const char*	name;
	bool		newGame;	// else a change to Intermediate
	uint8		face;
};

class MainWindowAfterWinTest : public MainWindowTest,
	public testing::WithParamInterface<AfterWinCase> {
};

TEST_P(MainWindowAfterWinTest, TheFaceShowsWhatCameAfterTheWin)
{
	const AfterWinCase& which = GetParam();
	fGame.Start();
	WinIn(2);
	if (which.newGame)
		fGame.Post(M_NEW_GAME);
	else
		SetLevel(1);
	EXPECT_EQ(fGame.Face(), which.face);
	EXPECT_EQ(fGame.Timer(), TIMER_RESET);
	// The face's state and the bitmap on its button are separate things; the state could read
	// smiley while the button still showed the old sprite.
	if (which.face == FACE_SMILEY) {
		EXPECT_EQ(fGame.FaceUpBitmap(), gGameStyle->SmileyUp());
	}
}

INSTANTIATE_TEST_SUITE_P(Table, MainWindowAfterWinTest, testing::Values(
	AfterWinCase{"LevelChangeKeepsAWinningFace", false, FACE_WIN},
	AfterWinCase{"NewGameRestoresTheSmiley", true, FACE_SMILEY}),
	[](const testing::TestParamInfo<AfterWinCase>& param) { return param.param.name; });

TEST_F(MainWindowTest, FaceButtonStartsANewGame)
{
	fGame.Start();
	fGame.Click(4, 4, B_SECONDARY_MOUSE_BUTTON);
	BPoint face;
	{
		BAutolock lock(fGame.Main());
		BView* button = GameTestAccess::Face(fGame.Main());
		// (12, 12) is about the middle of the 24-pixel button. Converting to screen coordinates
		// needs the window's lock, the click itself must come after it is released.
		face = button->ConvertToScreen(BPoint(12, 12));
	}
	fGame.Display()->Click(face);
	fGame.Idle();
	EXPECT_EQ(fGame.Picture()[4][4], '.');
	EXPECT_EQ(gGameState, GAME_NOT_STARTED);
}

// A win opens the best-time dialog only when it beats the record, and never in cheat mode.
struct RecordCase {
	const char*	name;
	// The time to beat, in seconds. Only a strictly smaller time counts: 9 beats 10, but 4 does
	// not beat 4. The cheat case wins in 1 second against 999, so nothing but the cheat flag can
	// keep the dialog away.
	uint16		record;
	bool		cheat;
	int			seconds;
	bool		dialog;
};

class MainWindowRecordTest : public MainWindowTest,
	public testing::WithParamInterface<RecordCase> {
};

TEST_P(MainWindowRecordTest, AWinOpensTheBestTimeDialogOnlyForANewRecord)
{
	const RecordCase& which = GetParam();
	gBestTimes[DIFFICULTY_BEGINNER].Set(which.record, "Old");
	gCheatMode = which.cheat;
	fGame.Start();
	WinIn(which.seconds);
	if (which.dialog) {
		EXPECT_NE(fGame.WaitForOtherWindow(), nullptr);
	} else {
		EXPECT_TRUE(fGame.OtherWindows().empty());
	}
}

INSTANTIATE_TEST_SUITE_P(Table, MainWindowRecordTest, testing::Values(
	RecordCase{"FasterWinOpensTheBestTimeDialog", 10, false, 9, true},
	RecordCase{"WinInTheRecordedTimeOpensNothing", 4, false, 4, false},
	RecordCase{"CheatModeWinsSetNoRecord", 999, true, 1, false}),
	[](const testing::TestParamInfo<RecordCase>& param) { return param.param.name; });

TEST_F(MainWindowTest, CustomLevelWinsSetNoRecord)
{
	gCustomWidth = 8;
	gCustomHeight = 8;
	gCustomMines = 2;
	fGame.Start();
	SetLevel(DIFFICULTY_CUSTOM);
	WinIn(1);
	EXPECT_TRUE(fGame.OtherWindows().empty());
	// A win in 1 second would beat 999, so a record wrongly stored under any of the three standard
	// levels would show here.
	for (int i = 0; i < 3; i++)
		EXPECT_EQ(gBestTimes[i].Time(), 999);
}

TEST_F(MainWindowTest, EachRequestOpensAnotherWindow)
{
	fGame.Start();
	// Scores and About appear twice in a row to show that a second request opens a further window
	// instead of reusing the first. The casts give all elements one type, without which the braced
	// list could not be deduced.
	for (uint32 what : {static_cast<uint32>(M_SHOW_SCORES), static_cast<uint32>(M_SHOW_SCORES),
			static_cast<uint32>(B_ABOUT_REQUESTED), static_cast<uint32>(B_ABOUT_REQUESTED),
			static_cast<uint32>(M_SHOW_CUSTOM)}) {
		size_t before = fGame.OtherWindows().size();
		fGame.Post(what);
		EXPECT_EQ(fGame.OtherWindows().size(), before + 1) << what;
	}
}

TEST_F(MainWindowTest, QuitWritesTheSettings)
{
	fGame.Start();
	SetLevel(DIFFICULTY_EXPERT);
	fGame.Post(M_TOGGLE_SOUNDS);
	fGame.Stop();
	// Clears the values still in memory, so what is checked below can only have come from the
	// file.
	ResetGlobals();
	ASSERT_EQ(LoadGameSettings(fGame.SettingsFile().c_str()), B_OK);
	EXPECT_EQ(gDifficulty, DIFFICULTY_EXPERT);
	EXPECT_TRUE(gPlaySounds);	// it was off when the game started
}

TEST_F(MainWindowTest, SavedCustomLevelStartsWithCustomMarked)
{
	fGame.FreshSettingsFolder();
	gDifficulty = DIFFICULTY_CUSTOM;
	gCustomWidth = 12;
	gCustomHeight = 9;
	gCustomMines = 20;
	// Order matters: the fresh folder comes first so that the save lands in it, and the globals
	// are reset afterwards so that start-up has to read the level back from the file.
	SaveGameSettings();
	ResetGlobals();

	fGame.Start();
	EXPECT_TRUE(fGame.Marked("Custom…"));
	EXPECT_FALSE(fGame.Marked("Beginner"));
	EXPECT_EQ(FieldWidth(), 12);
	EXPECT_EQ(FieldHeight(), 9);
	EXPECT_EQ(fGame.Count(), 20);
}

// After every resize the window fits the screen: it moves left and up just as far as it
// must, never past the screen's top-left corner; a window that fits stays where it is.
TEST_F(MainWindowTest, WindowThatOutgrowsTheScreenMovesBackOntoIt)
{
	GameThemeFixture themes;
	GameThemeFixture::WriteFullTheme(themes.AddTheme("Large"), 32, 32, 32, 18, 32,
		make_color(90, 90, 200));
	fGame.Start();
	const BRect screen(0, 0, 1023, 767);

	auto frame = [&]() {
		BAutolock lock(fGame.Main());
		return fGame.Main()->Frame();
	};
	// Expects the smallest move that fits. For Expert with 32-pixel tiles the width is 979, so
	// left becomes min(100, 1023 - 979) = 44. A window larger than the screen would make that
	// minimum negative and fail the first two checks.
	auto expectOnScreen = [&](const char* what, BPoint before) {
		BRect now = frame();
		EXPECT_GE(now.left, screen.left) << what;
		EXPECT_GE(now.top, screen.top) << what;
		// Just enough: an edge that was off the screen now lies on the screen's edge.
		EXPECT_EQ(now.left, std::min(before.x, screen.right - now.Width())) << what;
		EXPECT_EQ(now.top, std::min(before.y, screen.bottom - now.Height())) << what;
		// Compares the window's own idea of its position with the one the display holds, so a move
		// that reached only one of them is caught.
		BPrivate::HeadlessSurfaceInfo info;
		ASSERT_TRUE(fGame.Display()->GetSurfaceInfo(fGame.Main(), &info));
		EXPECT_EQ(info.frame.LeftTop(), now.LeftTop()) << what;
	};

	BMessage theme(M_SET_THEME);
	theme.AddString("name", "Large");
	fGame.Post(&theme);
	EXPECT_EQ(frame().LeftTop(), BPoint(100, 100)) << "a beginner board fits";

	SetLevel(DIFFICULTY_EXPERT);
	BRect expert = frame();
	EXPECT_EQ(expert.Width(), 30 * 32 - 1 + 20);
	EXPECT_EQ(expert.right, screen.right);
	expectOnScreen("Large at Expert", BPoint(100, 100));

	// Back to a board that fits: the window stays where it was moved to.
	SetLevel(DIFFICULTY_BEGINNER);
	EXPECT_EQ(frame().LeftTop(), expert.LeftTop());

	// Too tall as well: up and left.
	fGame.Post(&theme);
	gCustomWidth = 30;
	gCustomHeight = 21;
	gCustomMines = 10;
	BPoint before = frame().LeftTop();
	SetLevel(DIFFICULTY_CUSTOM);
	// Makes sure the case is a real one: if the window fitted at its old top, the check below
	// would pass without any move upwards.
	ASSERT_GT(frame().Height() + before.y, screen.bottom);
	expectOnScreen("Large 30 x 21", before);

	// Larger than the screen at the theme's tiles: drawn with smaller ones, the window moved
	// just onto the screen.
	gCustomWidth = 60;
	gCustomHeight = 40;
	before = frame().LeftTop();
	SetLevel(DIFFICULTY_CUSTOM);
	// At 32 pixels the board would be 1920 by 1280, more than the 1024 by 768 screen. With 20
	// pixels of margin, 60 columns fit only if a tile is at most 16 pixels wide.
	EXPECT_LT(frame().Width(), 60 * 32);
	expectOnScreen("Large 60 x 40", before);
}

// A theme of tiny tiles makes a board narrower than the menu bar's items: the window keeps
// them all inside, the field stays on the left, and counter, face and timer keep their
// places relative to the window's width.
TEST_F(MainWindowTest, TinyTilesStillShowEveryMenu)
{
	GameThemeFixture themes;
	std::string folder = themes.AddTheme("Tiny");
	// A single 1 by 1 image is enough to shrink the tiles to one pixel. The field is then 8 pixels
	// wide, and with its margins the window would be only 28, too narrow for the menu bar.
	GameThemeFixture::WriteImage(folder + "/unmarked.png", 1, 1, make_color(0, 0, 0));
	fGame.Start();
	BMessage theme(M_SET_THEME);
	theme.AddString("name", "Tiny");
	fGame.Post(&theme);

	BRect settings;
	float barWidth;
	{
		BAutolock lock(fGame.Main());
		BMenuItem* item = GameTestAccess::MenuBar(fGame.Main())->FindItem("Settings");
		ASSERT_NE(item, nullptr);
		settings = item->Frame();
		GameTestAccess::MenuBar(fGame.Main())->GetPreferredSize(&barWidth, NULL);
	}
	BRect bounds = Bounds();
	EXPECT_LE(settings.right, bounds.right);
	EXPECT_GE(bounds.Width(), barWidth);
	EXPECT_EQ(FrameOf(Field).left, 10);
	EXPECT_EQ(FrameOf(Field).Width(), 8 - 1);
	EXPECT_EQ(FrameOf(Timer).right, bounds.right - 10);
	BRect face = FrameOf(Face);
	EXPECT_NEAR((face.left + face.right) / 2, bounds.Width() / 2, 1);

	// "Settings" is drawn: dark text inside the item's frame.
	std::unique_ptr<BBitmap> grab(fGame.Grab());
	ASSERT_NE(grab, nullptr);
	int dark = 0;
	// The item's frame is in the menu bar's coordinates and is used unconverted on the grabbed
	// picture, which works only while the bar starts at the window's top-left corner.
	for (int32 y = static_cast<int32>(settings.top); y <= settings.bottom; y++) {
		for (int32 x = static_cast<int32>(settings.left); x <= settings.right; x++) {
			rgb_color c = GamePixels::At(grab.get(), x, y);
			if (c.red < 100 && c.green < 100 && c.blue < 100)
				dark++;
		}
	}
	// More than ten dark pixels are asked for, so a stray dot or two does not pass for text.
	EXPECT_GT(dark, 10);

	// Clicked, it opens its menu.
	BPoint point;
	{
		BAutolock lock(fGame.Main());
		point = GameTestAccess::MenuBar(fGame.Main())->ConvertToScreen(
			BPoint((settings.left + settings.right) / 2, (settings.top + settings.bottom) / 2));
	}
	fGame.Display()->Click(point);
	fGame.Idle();
	bool open;
	{
		BAutolock lock(fGame.Main());
		// Read under the lock into a variable and checked after it is released. Escape then closes
		// the menu, so the test does not end with the bar still tracking.
		open = GameTestAccess::MenuBar(fGame.Main())->IsTracking();
	}
	EXPECT_TRUE(open);
	fGame.Display()->PressKey(B_ESCAPE);
	fGame.Idle();
}

// A hand-edited file asking for the largest board the loader used to allow, with large
// tiles: the game starts with a board the custom dialog would allow, in a window that fits
// the screen and is drawn.
TEST_F(MainWindowTest, OversizedSavedBoardStartsInAWindowThatFits)
{
	GameThemeFixture themes;
	GameThemeFixture::WriteFullTheme(themes.AddTheme("Large"), 32, 32, 32, 18, 32,
		make_color(90, 90, 200));
	fGame.FreshSettingsFolder();
	// Written by hand as a flattened message because the values must reach the loader as they are,
	// without passing through the game's own saving code. The field types matter: the level is an
	// int32, the sizes and the mine count are int16.
	BMessage settings(0);
	settings.AddInt32("level", DIFFICULTY_CUSTOM);
	settings.AddString("theme", "Large");
	settings.AddInt16("customwidth", 400);
	settings.AddInt16("customheight", 250);
	settings.AddInt16("customcount", 20000);
	std::string bytes(static_cast<size_t>(settings.FlattenedSize()), '\0');
	ASSERT_EQ(settings.Flatten(&bytes[0], static_cast<ssize_t>(bytes.size())), B_OK);
	ASSERT_TRUE(TestEnvironment::WriteFile(fGame.SettingsFile(), bytes));

	fGame.Start();
	// The dialog's limits with 32-pixel tiles and faces on 1024 x 768.
	EXPECT_EQ(FieldWidth(), 29);
	EXPECT_EQ(FieldHeight(), 19);
	// The 20000 mines asked for are cut to one less than the number of tiles: 29 * 19 - 1 = 550,
	// which leaves one free tile.
	EXPECT_EQ(Mines(), 29 * 19 - 1);
	BRect frame;
	{
		BAutolock lock(fGame.Main());
		frame = fGame.Main()->Frame();
	}
	EXPECT_GE(frame.left, 0);
	EXPECT_GE(frame.top, 0);
	EXPECT_LE(frame.right, 1023);
	EXPECT_LE(frame.bottom, 767);

	std::unique_ptr<BBitmap> grab(fGame.Grab());
	ASSERT_NE(grab, nullptr);
	BRect field = FrameOf(Field);
	BBitmap* closed;
	{
		BAutolock lock(fGame.Main());
		closed = gGameStyle->BoxSprite();
	}
	// A 32-pixel tile ending at field.right starts 31 pixels before it. Finding the closed sprite
	// at the bottom-right corner shows that the drawing reaches the far end of the board.
	EXPECT_TRUE(GamePixels::Shows(grab.get(), static_cast<int32>(field.right) - 31,
		static_cast<int32>(field.bottom) - 31, closed)) << "the last tile is drawn";
}

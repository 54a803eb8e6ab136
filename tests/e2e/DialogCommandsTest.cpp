// The main window's way into the dialogs: the menu commands that open them and the
// best-time check after a win, through the application and the real main window.
#include "AboutWindow.h"
#include "CustomWindow.h"
#include "GameHarness.h"
#include "NewScoreWindow.h"
#include "ScoreWindow.h"
#include "Settings.h"

#include <TextControl.h>

using Rows = std::vector<std::string>;

namespace {

// Two mines in the top corners of the beginner board.
const Rows kTwoMines = {
	"*......*",
	"........",
	"........",
	"........",
	"........",
	"........",
	"........",
	"........",
};

template<class T>
int32
CountOpen(GameHarness& game)
{
	// Asked under each window's lock: the dialogs close on their own threads meanwhile.
	return int32(game.OtherWindowsOfKind<T>().size());
}

template<class T>
bool
WaitForOpen(GameHarness& game, int32 count)
{
	if (!TestKit::WaitFor([&game, count] { return CountOpen<T>(game) == count; }, 2000000))
		return false;
	game.Idle();
	return true;
}

}	// namespace

class DialogCommandsTest : public GameTest {
protected:
	DialogCommandsTest() : GameTest(kStartLater) {}

	void TearDown() override
	{
		if (fGame.Running()) {
			for (BWindow* window : fGame.OtherWindows())
				window->PostMessage(B_QUIT_REQUESTED);
			fGame.Idle();
		}
		GameTest::TearDown();
	}

	// Plays the two-mine board to a win taking the given seconds.
	void WinIn(int seconds)
	{
		fGame.Post(M_NEW_GAME);
		fGame.Lay(kTwoMines);
		fGame.Click(0, 0, B_SECONDARY_MOUSE_BUTTON);	// the first press starts the clock
		fGame.Seconds(seconds);
		fGame.Click(7, 0, B_SECONDARY_MOUSE_BUTTON);
		ASSERT_EQ(gGameState, GAME_OVER);
		ASSERT_EQ(fGame.Time(), seconds);
	}
};

TEST_F(DialogCommandsTest, EveryRequestOpensAFurtherWindow)
{
	fGame.Start();
	fGame.Post(M_SHOW_SCORES);
	fGame.Post(M_SHOW_SCORES);
	EXPECT_TRUE(WaitForOpen<ScoreWindow>(fGame, 2));

	fGame.Post(M_SHOW_CUSTOM);
	EXPECT_TRUE(WaitForOpen<CustomWindow>(fGame, 1));

	fGame.Post(B_ABOUT_REQUESTED);
	fGame.Post(B_ABOUT_REQUESTED);
	EXPECT_TRUE(WaitForOpen<AboutWindow>(fGame, 2));
}

TEST_F(DialogCommandsTest, AcceptedCustomLevelIsLaidAndMarked)
{
	fGame.Start();
	fGame.Post(M_SHOW_CUSTOM);
	ASSERT_TRUE(WaitForOpen<CustomWindow>(fGame, 1));
	CustomWindow* dialog = nullptr;
	for (BWindow* window : fGame.OtherWindows()) {
		if (dynamic_cast<CustomWindow*>(window) != nullptr)
			dialog = static_cast<CustomWindow*>(window);
	}
	ASSERT_NE(dialog, nullptr);
	{
		BAutolock lock(dialog);
		static_cast<BTextControl*>(dialog->FindView("width"))->SetText("12");
		static_cast<BTextControl*>(dialog->FindView("height"))->SetText("9");
		static_cast<BTextControl*>(dialog->FindView("mines"))->SetText("20");
	}
	dialog->PostMessage(M_SET_CUSTOM);
	ASSERT_TRUE(WaitForOpen<CustomWindow>(fGame, 0));
	fGame.Idle();

	EXPECT_EQ(gDifficulty, DIFFICULTY_CUSTOM);
	EXPECT_TRUE(fGame.Marked("Custom…"));
	EXPECT_FALSE(fGame.Marked("Beginner"));
	BAutolock lock(fGame.Main());
	Minefield& board = FieldViewTestAccess::Board(fGame.Field());
	EXPECT_EQ(board.Width(), 12);
	EXPECT_EQ(board.Height(), 9);
	EXPECT_EQ(board.MineCount(), 20);
}

TEST_F(DialogCommandsTest, OnlyAFasterWinAsksForAName)
{
	gBestTimes[DIFFICULTY_BEGINNER].Set(5, "Holder");
	fGame.Start();

	WinIn(5);	// as fast as the record: no new best time
	EXPECT_EQ(CountOpen<NewScoreWindow>(fGame), 0);

	WinIn(4);
	ASSERT_TRUE(WaitForOpen<NewScoreWindow>(fGame, 1));
	BWindow* dialog = fGame.OtherWindows()[0];
	{
		BAutolock lock(dialog);
		BTextControl* name = dynamic_cast<BTextControl*>(dialog->FindView("scorename"));
		ASSERT_NE(name, nullptr);
		EXPECT_STREQ(name->Text(), "Holder");
	}
	EXPECT_EQ(gBestTimes[DIFFICULTY_BEGINNER].Time(), 5);	// until the dialog closes
	dialog->PostMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(WaitForOpen<NewScoreWindow>(fGame, 0));
	EXPECT_EQ(gBestTimes[DIFFICULTY_BEGINNER].Time(), 4);
}

TEST_F(DialogCommandsTest, TwoFasterWinsOpenTwoDialogsAndTheLastClosedDecides)
{
	fGame.Start();
	WinIn(9);
	WinIn(7);
	ASSERT_TRUE(WaitForOpen<NewScoreWindow>(fGame, 2));
	EXPECT_EQ(gBestTimes[DIFFICULTY_BEGINNER].Time(), 999);

	std::vector<BWindow*> dialogs = fGame.OtherWindows();
	ASSERT_EQ(dialogs.size(), 2u);
	dialogs[1]->PostMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(WaitForOpen<NewScoreWindow>(fGame, 1));
	dialogs[0]->PostMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(WaitForOpen<NewScoreWindow>(fGame, 0));
	EXPECT_EQ(gBestTimes[DIFFICULTY_BEGINNER].Time(), 9);
}

TEST_F(DialogCommandsTest, CheatModeAndTheCustomLevelRecordNothing)
{
	gCheatMode = true;
	fGame.Start();
	WinIn(3);
	EXPECT_EQ(CountOpen<NewScoreWindow>(fGame), 0);

	gCheatMode = false;
	gCustomWidth = 8;
	gCustomHeight = 8;
	gCustomMines = 2;
	BMessage custom(M_SET_DIFFICULTY);
	custom.AddInt32("level", DIFFICULTY_CUSTOM);
	fGame.Post(&custom);
	WinIn(3);
	ASSERT_TRUE(fGame.Idle());
	EXPECT_EQ(CountOpen<NewScoreWindow>(fGame), 0);
	for (int level = 0; level < 3; level++)
		EXPECT_EQ(gBestTimes[level].Time(), 999);
}

TEST_F(DialogCommandsTest, ARecordEnteredWhileTheGameClosesReachesTheFile)
{
	fGame.Start();
	WinIn(6);
	ASSERT_TRUE(WaitForOpen<NewScoreWindow>(fGame, 1));
	BWindow* dialog = fGame.OtherWindows()[0];
	{
		BAutolock lock(dialog);
		static_cast<BTextControl*>(dialog->FindView("scorename"))->SetText("Late");
	}

	// The main window saves first; the dialog writes its record only when the application
	// then asks it to quit. The save after the loop, as main() makes it, keeps the record.
	fGame.CloseMainWindow();
	EXPECT_EQ(gBestTimes[DIFFICULTY_BEGINNER].Time(), 6);
	MainWindow::SaveSettings();

	ResetGlobals();
	ASSERT_EQ(LoadGameSettings(fGame.SettingsFile().c_str()), B_OK);
	EXPECT_EQ(gBestTimes[DIFFICULTY_BEGINNER].Time(), 6);
	EXPECT_STREQ(gBestTimes[DIFFICULTY_BEGINNER].Name().String(), "Late");
}

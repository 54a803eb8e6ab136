// Whole games through the application and the real main window, played with the pointer on
// the headless display and checked on what the window shows.
#include "GameHarness.h"
#include "GameThemeFixture.h"
#include "Settings.h"

#include <TextControl.h>

#include <memory>

using GamePixels::Shows;
using Rows = std::vector<std::string>;

// With sounds on, as a new player's game has them.
class GamePlayTest : public GameTest {
protected:
	// No game runs yet when a test body begins, so each test can first set globals such as
	// gPlaySounds or lay out theme folders, and then calls Start() itself.
	GamePlayTest() : GameTest(kStartLater, kSoundsOn) {}

	// Whether the window shows the face button with this sprite, and the counter and the
	// timer with these digits.
	void ExpectDisplays(BBitmap* face, const char* counter, const char* timer)
	{
		// The grab belongs to the caller, hence the unique_ptr. A failed ASSERT here leaves only
		// this helper, and the calling test carries on.
		std::unique_ptr<BBitmap> grab(fGame.Grab());
		ASSERT_NE(grab, nullptr);
		// The window runs on its own thread, so its views are read under its lock.
		BAutolock lock(fGame.Main());
		MainWindow* window = fGame.Main();
		BRect faceFrame = GameTestAccess::Face(window)->Frame();
		EXPECT_TRUE(Shows(grab.get(), static_cast<int32>(faceFrame.left),
			static_cast<int32>(faceFrame.top), face)) << "face";

		const struct {
			BView*		view;
			const char*	digits;
		} displays[] = {{GameTestAccess::Counter(window), counter},
			{GameTestAccess::Timer(window), timer}};
		for (const auto& display : displays) {
			BRect frame = display.view->Frame();
			EXPECT_TRUE(GamePixels::ShowsDigits(grab.get(), static_cast<int32>(frame.left),
				static_cast<int32>(frame.top), display.digits)) << display.digits;
		}
	}
};

// Ten mines, as many as the beginner level's counter starts from. A row is a y and a character in
// it an x, so the mine in the third row is tile (2, 2).
static const Rows kBoard = {
	"*......*",
	"........",
	"..*.....",
	"........",
	"....**..",
	"........",
	"*......*",
	"...*..**",
};

TEST_F(GamePlayTest, StartUpShowsAFreshBeginnerGame)
{
	fGame.Start();
	ExpectDisplays(gGameStyle->SmileyUp(), "010", "000");
	EXPECT_EQ(gGameState, GAME_NOT_STARTED);
}

TEST_F(GamePlayTest, GamePlayedToALoss)
{
	gPlaySounds = false;
	fGame.Start();
	fGame.Lay(kBoard);

	// Holding the button shows the worried face.
	fGame.Display()->MouseDown(fGame.Tile(3, 4));
	fGame.Idle();
	ExpectDisplays(gGameStyle->Worry(), "010", "000");
	fGame.Display()->MouseUp(fGame.Tile(3, 4));
	fGame.Idle();
	ExpectDisplays(gGameStyle->SmileyUp(), "010", "000");
	// Picture() is indexed row first, while Tile() and Click() take x first: [4][3] is the tile
	// (3, 4) just released. Its one neighbouring mine is (4, 4).
	EXPECT_EQ(fGame.Picture()[4][3], '1');

	fGame.Seconds(4);
	ExpectDisplays(gGameStyle->SmileyUp(), "010", "004");
	// Tile (0, 7) holds no mine, yet the counter still drops from 10 to 9: it counts flags, right
	// or wrong.
	fGame.Click(0, 7, B_SECONDARY_MOUSE_BUTTON);	// a wrong flag
	ExpectDisplays(gGameStyle->SmileyUp(), "009", "004");
	fGame.Seconds(3);

	fGame.Click(4, 4);
	ExpectDisplays(gGameStyle->LoseUp(), "009", "007");
	// H is the mine that was hit, X the wrong flag and * the other nine mines. The timer stands at
	// 4 + 3 = 7 seconds.
	EXPECT_EQ(fGame.Picture(), (Rows{
		"*100001*",
		"12110011",
		"01*10000",
		"01122210",
		"0001H*10",
		"11012221",
		"*111113*",
		"X11*11**",
	}));
	// Time passing after the loss must leave the timer at 007.
	fGame.Seconds(5);
	ExpectDisplays(gGameStyle->LoseUp(), "009", "007");
}

TEST_F(GamePlayTest, GamePlayedToAWinRecordsTheBestTime)
{
	gPlaySounds = false;
	fGame.Start();
	fGame.Lay(kBoard);

	// No mine touches (3, 0). This opening click starts the clock without ending the game.
	fGame.Click(3, 0);
	ASSERT_EQ(gGameState, GAME_IN_PROGRESS);
	// The mines of kBoard as x, y pairs; the two must be changed together.
	const int mines[][2] = {{0, 0}, {7, 0}, {2, 2}, {4, 4}, {5, 4}, {0, 6}, {7, 6}, {3, 7},
		{6, 7}, {7, 7}};
	int flags = 0;
	for (const auto& mine : mines) {
		fGame.Seconds(1);
		fGame.Click(mine[0], mine[1], B_SECONDARY_MOUSE_BUTTON);
		flags++;
		// The tenth flag wins, which changes the face, so the display is checked after the loop
		// instead.
		if (flags == 10)
			break;
		char counter[4];
		char timer[4];
		// One second passes before each flag, so after three flags the counter reads 007 and the
		// timer 003.
		snprintf(counter, sizeof(counter), "%03d", 10 - flags);
		snprintf(timer, sizeof(timer), "%03d", flags);
		ExpectDisplays(gGameStyle->SmileyUp(), counter, timer);
	}
	// The clock stops at the winning flag.
	fGame.Seconds(3);
	ExpectDisplays(gGameStyle->WinUp(), "000", "010");
	EXPECT_EQ(gGameState, GAME_OVER);

	BWindow* dialog = fGame.WaitForOtherWindow();
	ASSERT_NE(dialog, nullptr);
	{
		// The block gives the lock back before the dialog is asked to quit, because a closing
		// window deletes itself and the lock must not outlive it.
		BAutolock lock(dialog);
		BTextControl* name = dynamic_cast<BTextControl*>(dialog->FindView("scorename"));
		ASSERT_NE(name, nullptr);
		name->SetText("Eve");
	}
	dialog->PostMessage(B_QUIT_REQUESTED);
	// The dialog stores its record as it closes, on its own thread, so the best time is read only
	// after this wait.
	fGame.Idle();
	EXPECT_EQ(gBestTimes[DIFFICULTY_BEGINNER].Time(), 10);
	EXPECT_STREQ(gBestTimes[DIFFICULTY_BEGINNER].Name().String(), "Eve");

	// The record reaches the file when the game closes.
	fGame.CloseMainWindow();
	// Wipes the record from memory, so that the values checked below can only have come from the
	// file.
	ResetGlobals();
	ASSERT_EQ(LoadGameSettings(fGame.SettingsFile().c_str()), B_OK);
	EXPECT_EQ(gBestTimes[DIFFICULTY_BEGINNER].Time(), 10);
	EXPECT_STREQ(gBestTimes[DIFFICULTY_BEGINNER].Name().String(), "Eve");
}

TEST_F(GamePlayTest, SoundsFollowTheGameAndTheSwitch)
{
	GameThemeFixture themes;
	std::string folder = themes.AddTheme("Default");
	GameThemeFixture::WriteSounds(folder);
	fGame.Start();
	fGame.Lay(kBoard);

	fGame.Click(3, 4);
	fGame.Click(0, 0);
	std::vector<BString> sounds = BPrivate::RecordedSounds();
	// Opening (3, 4) gives one click sound; hitting the mine at (0, 0) gives two sounds.
	ASSERT_EQ(sounds.size(), 3u);
	EXPECT_EQ(std::string(sounds[0].String()), folder + "/click.ogg");
	// A plain click that loses starts the lose sound first.
	EXPECT_EQ(std::string(sounds[1].String()), folder + "/lose.ogg");
	EXPECT_EQ(std::string(sounds[2].String()), folder + "/click.ogg");

	BPrivate::ClearRecordedSounds();
	fGame.Post(M_NEW_GAME);
	fGame.Lay({
		"*.......",
		"........",
		"........",
		"........",
		"........",
		"........",
		"........",
		"........",
	});
	// Flagging the only mine wins at once, and the win sound is the only one: placing this flag
	// adds no click.
	fGame.Click(0, 0, B_SECONDARY_MOUSE_BUTTON);
	sounds = BPrivate::RecordedSounds();
	ASSERT_EQ(sounds.size(), 1u);
	EXPECT_EQ(std::string(sounds[0].String()), folder + "/win.ogg");

	BPrivate::ClearRecordedSounds();
	fGame.Post(M_TOGGLE_SOUNDS);
	fGame.Post(M_NEW_GAME);
	fGame.Lay(kBoard);
	// The same two clicks that gave three sounds above.
	fGame.Click(3, 4);
	fGame.Click(0, 0);
	EXPECT_TRUE(BPrivate::RecordedSounds().empty());
}

// The sounds come from the folder of the listed theme: the player's when it took the place of
// the installed one.
TEST_F(GamePlayTest, SoundsComeFromThePlayersThemeOfTheName)
{
	for (bool own : {false, true}) {
		SCOPED_TRACE(own ? "the player's Default" : "the installed Default");
		BPrivate::ClearRecordedSounds();
		// Made anew in each round, so the player's theme is added in the second round only.
		GameThemeFixture themes;
		std::string folder = themes.AddTheme("Default");
		GameThemeFixture::WriteSounds(folder);
		if (own) {
			// From here the expected path is the player's folder, although the installed theme has
			// the same sound files.
			folder = themes.AddPlayerTheme("Default");
			GameThemeFixture::WriteSounds(folder);
		}
		fGame.Start();
		fGame.Lay(kBoard);
		fGame.Click(3, 4);
		std::vector<BString> sounds = BPrivate::RecordedSounds();
		ASSERT_EQ(sounds.size(), 1u);
		EXPECT_EQ(std::string(sounds[0].String()), folder + "/click.ogg");
		fGame.Stop();
		// The second round starts the game afresh within the same test and again expects a click
		// sound, so the reset has to leave sounds on.
		ResetGlobals();
	}
}

TEST_F(GamePlayTest, TimeDoesNotRunWhilePaused)
{
	gPlaySounds = false;
	fGame.Start();
	fGame.Lay(kBoard);
	fGame.Click(3, 4);
	fGame.Seconds(2);
	fGame.Post(M_PAUSE_GAME);
	fGame.Seconds(30);
	ExpectDisplays(gGameStyle->SmileyUp(), "010", "002");
	// A click on the paused board resumes it.
	fGame.Click(5, 5);
	// Of the 33 seconds only the two before the pause and this one count, giving 3. The resuming
	// click leaves tile (5, 5) covered.
	fGame.Seconds(1);
	EXPECT_EQ(fGame.Time(), 3);
	EXPECT_EQ(fGame.Picture()[5][5], '.');
}

TEST_F(GamePlayTest, CustomLevelAcceptedInItsDialogIsLaidAndMarked)
{
	gPlaySounds = false;
	fGame.Start();
	fGame.Post(M_SHOW_CUSTOM);
	BWindow* dialog = fGame.WaitForOtherWindow();
	ASSERT_NE(dialog, nullptr);
	BPoint ok;
	{
		BAutolock lock(dialog);
		const struct {
			const char*	name;
			const char*	value;
		} kFields[] = {{"width", "12"}, {"height", "9"}, {"mines", "20"}};
		for (const auto& field : kFields) {
			BTextControl* control = dynamic_cast<BTextControl*>(dialog->FindView(field.name));
			ASSERT_NE(control, nullptr) << field.name;
			control->SetText(field.value);
		}
		BView* button = dialog->FindView("ok");
		ASSERT_NE(button, nullptr);
		BRect bounds = button->Bounds();
		// The display takes screen coordinates, so the button's centre is converted while the
		// dialog is locked; the click follows once the lock is released and the dialog can handle
		// it.
		ok = button->ConvertToScreen(BPoint((bounds.left + bounds.right) / 2,
			(bounds.top + bounds.bottom) / 2));
	}
	fGame.Display()->Click(ok);
	fGame.Idle();

	EXPECT_TRUE(fGame.OtherWindows().empty());
	EXPECT_EQ(gDifficulty, DIFFICULTY_CUSTOM);
	EXPECT_TRUE(fGame.Marked("Custom…"));
	EXPECT_FALSE(fGame.Marked("Beginner"));
	EXPECT_EQ(fGame.Count(), 20);
	std::vector<std::string> picture = fGame.Picture();
	ASSERT_EQ(picture.size(), 9u);
	EXPECT_EQ(picture[0].size(), 12u);
	BAutolock lock(fGame.Main());
	// Width() is right minus left, one less than the number of pixels: 12 * 24 + 20 = 308 pixels
	// give 307.
	EXPECT_EQ(fGame.Main()->Bounds().Width(), 12 * 24 + 20 - 1);
}

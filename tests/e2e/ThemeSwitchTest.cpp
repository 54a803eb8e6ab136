// Switching themes from the Theme menu while a game is shown: the window refits, the face
// keeps its meaning in the new sprites, and only the Theme menu's mark moves.
#include "GameHarness.h"
#include "GameThemeFixture.h"
#include "Settings.h"

#include <Menu.h>

#include <memory>

using GamePixels::Shows;
using Rows = std::vector<std::string>;

// Starts the game late, so each test can add theme folders or a settings file before it calls
// fGame.Start() itself. Large is the only theme given images here; Plain and Beginner are merely
// added.
class ThemeSwitchTest : public GameTest {
protected:
	ThemeSwitchTest() : GameTest(kStartLater) {}

	void SetUp() override
	{
		GameTest::SetUp();
		fLarge = fThemes.AddTheme("Large");
		GameThemeFixture::WriteFullTheme(fLarge, 32, 20, 32, 18, 30, make_color(30, 140, 60));
		fThemes.AddTheme("Plain");
		// A theme named like a difficulty item.
		fThemes.AddTheme("Beginner");
	}

	// Sends the request as a message, the way a menu choice would arrive. The checks after a call
	// rely on Post having let the window handle it.
	void PickTheme(const char* name)
	{
		BMessage message(M_SET_THEME);
		message.AddString("name", name);
		fGame.Post(&message);
	}

	// Takes the view through a function so that it is looked up and measured under one hold of the
	// window's lock.
	BRect Frame(BView* (*which)(MainWindow*))
	{
		BAutolock lock(fGame.Main());
		return which(fGame.Main())->Frame();
	}

	// Copies labels and marks out under the lock, so callers can compare them without holding it.
	std::vector<std::pair<std::string, bool>> ThemeItems()
	{
		BAutolock lock(fGame.Main());
		BMenu* menu = GameTestAccess::ThemeMenu(fGame.Main());
		std::vector<std::pair<std::string, bool>> items;
		for (int32 i = 0; i < menu->CountItems(); i++)
			items.push_back({menu->ItemAt(i)->Label(), menu->ItemAt(i)->IsMarked()});
		return items;
	}

	// Gives false for a name that is not in the menu too, so a false result alone does not show
	// that the item exists.
	bool ThemeMarked(const char* name)
	{
		for (const auto& [label, marked] : ThemeItems()) {
			if (label == name)
				return marked;
		}
		return false;
	}

	// Flagging the two corner mines is enough to win; no tile has to be opened. The ASSERT leaves
	// only this helper when it fails, and the calling test goes on.
	void Win()
	{
		fGame.Lay(kCornerMines);
		fGame.Click(0, 0, B_SECONDARY_MOUSE_BUTTON);
		fGame.Click(7, 7, B_SECONDARY_MOUSE_BUTTON);
		ASSERT_EQ(fGame.Face(), FACE_WIN);
	}

	GameThemeFixture fThemes;
	std::string fLarge;
};

// These give the accessors one common BView* signature, which is what Frame() takes.
static BView* FieldOf(MainWindow* w) { return GameTestAccess::Field(w); }
static BView* CounterOf(MainWindow* w) { return GameTestAccess::Counter(w); }
static BView* TimerOf(MainWindow* w) { return GameTestAccess::Timer(w); }
static BView* FaceOf(MainWindow* w) { return GameTestAccess::Face(w); }

TEST_F(ThemeSwitchTest, ThemeMenuListsEveryThemeAndMarksTheCurrentOne)
{
	fGame.Start();
	auto items = ThemeItems();
	ASSERT_EQ(items.size(), 3u);
	int marked = 0;
	// Each mark adds 0 or 1, so the sum is the number of marked items.
	for (const auto& [label, isMarked] : items)
		marked += isMarked;
	// The built-in set is current and no folder is named "Default".
	EXPECT_EQ(marked, 0);

	PickTheme("Plain");
	EXPECT_TRUE(ThemeMarked("Plain"));
	PickTheme("Large");
	EXPECT_TRUE(ThemeMarked("Large"));
	EXPECT_FALSE(ThemeMarked("Plain"));
}

TEST_F(ThemeSwitchTest, ThemeNamedLikeALevelMarksOnlyTheThemeItem)
{
	fGame.Start();
	BMessage level(M_SET_DIFFICULTY);
	level.AddInt32("level", DIFFICULTY_EXPERT);
	fGame.Post(&level);
	PickTheme("Beginner");
	EXPECT_TRUE(ThemeMarked("Beginner"));
	BAutolock lock(fGame.Main());
	BMenuBar* bar = GameTestAccess::MenuBar(fGame.Main());
	// The difficulty menu is found through "Intermediate" because "Beginner" is now the label of a
	// theme item as well. In it, item 0 is the beginner level and item 2 the expert level set
	// above.
	BMenu* difficulty = bar->FindItem("Intermediate")->Menu();
	EXPECT_FALSE(difficulty->ItemAt(0)->IsMarked());
	EXPECT_TRUE(difficulty->ItemAt(2)->IsMarked());
}

TEST_F(ThemeSwitchTest, LargerTilesRefitTheWindow)
{
	fGame.Start();
	PickTheme("Large");
	BRect field = Frame(FieldOf);
	// A BRect's width is right minus left, one less than its pixels: 8 columns of 32 give 256
	// pixels and so 255, and 8 rows of 20 give 159.
	EXPECT_EQ(field.Width(), 255);
	EXPECT_EQ(field.Height(), 159);
	// Held to the end of the test, so all the remaining measurements belong to one layout.
	BAutolock lock(fGame.Main());
	BRect bounds = fGame.Main()->Bounds();
	EXPECT_EQ(bounds.right, field.right + 10);
	EXPECT_EQ(bounds.bottom, field.bottom + 10);
	// 18 x 30 digits: three overlapping by one column.
	EXPECT_EQ(GameTestAccess::Counter(fGame.Main())->Bounds(), BRect(0, 0, 51, 29));
	// The field keeps the same distance of 10 from the right edge, so the timer ends flush with
	// it.
	EXPECT_EQ(GameTestAccess::Timer(fGame.Main())->Frame().right, bounds.right - 10);
	// The 32-pixel face reaches lower than the counter: the field sits 10 below it.
	EXPECT_EQ(field.top, GameTestAccess::Face(fGame.Main())->Frame().bottom + 10);
}

TEST_F(ThemeSwitchTest, WinFaceSurvivesTheSwitchInTheNewSprites)
{
	fGame.Start();
	Win();
	PickTheme("Large");
	EXPECT_EQ(fGame.Face(), FACE_WIN);
	// Compares pointers: the button must hold the new set's own bitmap, not one that merely looks
	// like it.
	EXPECT_EQ(fGame.FaceUpBitmap(), gGameStyle->WinUp());
	EXPECT_EQ(gGameStyle->CountRetiredFaces(), 0);

	// Grab() hands over the bitmap, so it is owned here. The frames' corners serve directly as
	// positions in it.
	std::unique_ptr<BBitmap> grab(fGame.Grab());
	BRect face = Frame(FaceOf);
	EXPECT_TRUE(Shows(grab.get(), static_cast<int32>(face.left), static_cast<int32>(face.top),
		gGameStyle->WinUp()));
	BRect counter = Frame(CounterOf);
	BRect timer = Frame(TimerOf);
	// Only the leftmost digit of the counter and of the timer is compared, and both are 0 here.
	EXPECT_TRUE(Shows(grab.get(), static_cast<int32>(counter.left),
		static_cast<int32>(counter.top), gGameStyle->LEDSprite(0)));
	EXPECT_TRUE(Shows(grab.get(), static_cast<int32>(timer.left),
		static_cast<int32>(timer.top), gGameStyle->LEDSprite(0)));
}

TEST_F(ThemeSwitchTest, LossFaceSurvivesTheSwitch)
{
	fGame.Start();
	fGame.Lay(kCornerMines);
	// The flag is the first press, so the game is already under way when the mine at 0, 0 is
	// opened.
	fGame.Click(4, 4, B_SECONDARY_MOUSE_BUTTON);
	fGame.Click(0, 0);
	ASSERT_EQ(fGame.Face(), FACE_LOSE);
	PickTheme("Large");
	EXPECT_EQ(fGame.Face(), FACE_LOSE);
	EXPECT_EQ(fGame.FaceUpBitmap(), gGameStyle->LoseUp());
}

TEST_F(ThemeSwitchTest, SwitchMidGameRestartsTheClockAtTheNextPress)
{
	fGame.Start();
	fGame.Click(4, 4, B_SECONDARY_MOUSE_BUTTON);
	fGame.Seconds(7);
	PickTheme("Plain");
	// The switch puts the game back to not started although the board is kept, so the 7 seconds
	// played are dropped.
	EXPECT_EQ(gGameState, GAME_NOT_STARTED);
	// The board and its marks stay.
	EXPECT_EQ(fGame.Picture()[4][4], 'F');
	// Placing a flag is enough to start the clock again, and it counts from 0: after 2 more
	// seconds it reads 2, not 9.
	fGame.Click(5, 5, B_SECONDARY_MOUSE_BUTTON);
	EXPECT_EQ(fGame.Time(), 0);
	EXPECT_EQ(fGame.Timer(), TIMER_START);
	fGame.Seconds(2);
	EXPECT_EQ(fGame.Time(), 2);
}

TEST_F(ThemeSwitchTest, StrayThemeMessagesChangeNothingAndUnknownNamesFallBack)
{
	fGame.Start();
	PickTheme("Large");
	// Kept to show by its address that the later fallback does not reload the sprites.
	BBitmap* flag = gGameStyle->FlagSprite();

	// Without a name: ignored.
	fGame.Post(M_SET_THEME);
	// Here the field exists but holds a number, which must count the same as having no name.
	BMessage wrongType(M_SET_THEME);
	wrongType.AddInt32("name", 3);
	fGame.Post(&wrongType);
	EXPECT_STREQ(gGameStyle->StyleName(), "Large");
	EXPECT_TRUE(ThemeMarked("Large"));
	EXPECT_EQ(Frame(FieldOf).Width(), 255);

	// An unknown name: the sprites stay, the name falls back, and the window still fits.
	PickTheme("large");
	// "large" differs from the folder's name only in case, so names are matched exactly. The style
	// is then called Default while Large's 32-pixel tiles are still shown, which is why the width
	// remains 255.
	EXPECT_STREQ(gGameStyle->StyleName(), "Default");
	EXPECT_EQ(gGameStyle->FlagSprite(), flag);
	EXPECT_EQ(Frame(FieldOf).Width(), 255);
}

TEST_F(ThemeSwitchTest, ManySwitchesKeepNoRetiredFaces)
{
	fGame.Start();
	for (int i = 0; i < 300; i++) {
		BMessage message(M_SET_THEME);
		message.AddString("name", i % 2 == 0 ? "Large" : "Plain");
		// Posted straight to the window without waiting in between, so switches can pile up in its
		// queue. The last one, i = 299, is odd and picks Plain.
		fGame.Main()->PostMessage(&message);
	}
	// Each switch loads a whole theme: give the queue time to drain.
	ASSERT_TRUE(fGame.Display()->WaitUntilIdle(120000000));
	EXPECT_EQ(gGameStyle->CountRetiredFaces(), 0);
	// After all the switches the button must show the face of the set now in force, not one left
	// from an earlier set.
	EXPECT_EQ(fGame.FaceUpBitmap(), gGameStyle->SmileyUp());
}

TEST_F(ThemeSwitchTest, SavedThemeIsInForceAtStartUp)
{
	// The settings have to be in place before Start(), since the theme is expected without any
	// message being sent.
	fGame.FreshSettingsFolder();
	BMessage settings(0);
	settings.AddString("theme", "Large");
	// Flattened data is binary and may hold zero bytes, so the string is sized from
	// FlattenedSize() and written by its length.
	std::string bytes(static_cast<size_t>(settings.FlattenedSize()), '\0');
	ASSERT_EQ(settings.Flatten(&bytes[0], static_cast<ssize_t>(bytes.size())), B_OK);
	ASSERT_TRUE(TestEnvironment::WriteFile(fGame.SettingsFile(), bytes));

	fGame.Start();
	EXPECT_STREQ(gGameStyle->StyleName(), "Large");
	EXPECT_TRUE(ThemeMarked("Large"));
	EXPECT_EQ(Frame(FieldOf).Width(), 255);
}

TEST_F(ThemeSwitchTest, PlayerThemesShareTheSortedMenuAndLoad)
{
	std::string own = fThemes.AddPlayerTheme("Autumn");
	GameThemeFixture::WriteFullTheme(own, 28, 28, 28, 18, 30, make_color(200, 120, 20));
	// Takes the place of the installed Plain.
	fThemes.AddPlayerTheme("Plain");
	fGame.Start();

	// Five folders give four items: the player's Plain and the installed one share a single entry.
	std::vector<std::pair<std::string, bool>> expected = {
		{"Autumn", false}, {"Beginner", false}, {"Large", false}, {"Plain", false}};
	EXPECT_EQ(ThemeItems(), expected);

	PickTheme("Autumn");
	EXPECT_TRUE(ThemeMarked("Autumn"));
	EXPECT_STREQ(gGameStyle->StyleName(), "Autumn");
	// Tiles of 28 pixels span 0 to 27, and eight of them make a field whose width is 223.
	EXPECT_EQ(gGameStyle->TileSize(), BRect(0, 0, 27, 27));
	EXPECT_EQ(Frame(FieldOf).Width(), 28 * 8 - 1);
}

// Has no GameThemeFixture, so no theme folders are set up for it.
class NoThemesTest : public GameTest {
protected:
	NoThemesTest() : GameTest(kStartLater) {}
};

TEST_F(NoThemesTest, WithoutAThemesFolderTheMenuIsEmpty)
{
	// A fake executable in a folder without "themes".
	std::string folder = TestEnvironment::MakeTempDir("bare");
	std::string executable = folder + "/Talvane";
	TestEnvironment::WriteFile(executable, "");
	// Set before Start(), because the themes folder is looked for beside the executable. It is
	// undone only after Stop(), so the running game sees one path throughout.
	BPrivate::SetExecutablePathForTesting(executable.c_str());
	fGame.Start();
	{
		// The inner scope gives the lock back before Stop() has to close the window.
		BAutolock lock(fGame.Main());
		EXPECT_EQ(GameTestAccess::ThemeMenu(fGame.Main())->CountItems(), 0);
	}
	EXPECT_STREQ(gGameStyle->StyleName(), "Default");
	fGame.Stop();
	BPrivate::SetExecutablePathForTesting(NULL);
}

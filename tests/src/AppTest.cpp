// Start-up and shut-down: the command line, the one window, and the settings at the end.
#include "GameHarness.h"
#include "Settings.h"

#include <sys/stat.h>

// The switch needs exactly two arguments, the second equal to "-cheat" in full and in lower case;
// a prefix, a longer word or a repeat leaves cheat mode off.
TEST(AppTest, OnlyTheExactSingleArgumentTurnsCheatModeOn)
{
	const struct {
		std::vector<const char*>	argv;
		bool						cheat;
	} kCases[] = {
		{{"Talvane"}, false},
		{{"Talvane", "-cheat"}, true},
		{{"Talvane", "-cheats"}, false},
		{{"Talvane", "-chea"}, false},
		{{"Talvane", "cheat"}, false},
		{{"Talvane", "-CHEAT"}, false},
		{{"Talvane", "-cheat", "-cheat"}, false},
		{{"Talvane", "-cheat", "x"}, false},
		{{"Talvane", "x", "-cheat"}, false},
		{{"Talvane", ""}, false},
	};
	for (const auto& test : kCases) {
		std::string line;
		for (const char* arg : test.argv)
			line += std::string(arg) + " ";
		// Unlike the argv of main, this array has no closing null pointer, so the count is the
		// only bound on what may be read.
		EXPECT_EQ(IsCheatCommandLine(static_cast<int>(test.argv.size()), test.argv.data()),
			test.cheat) << line;
	}
}

// From a new player's globals, sounds on.
class AppStartTest : public GameTest {
protected:
	// Starting is left to each test, which lets it prepare settings on disk before the application
	// reads them.
	AppStartTest() : GameTest(kStartLater, kSoundsOn) {}
};

TEST_F(AppStartTest, OpensExactlyTheMainWindowAtItsCorner)
{
	fGame.Start();
	ASSERT_EQ(be_app->CountWindows(), 1);
	MainWindow* window = fGame.Main();
	ASSERT_NE(window, nullptr);
	BPrivate::HeadlessSurfaceInfo info;
	ASSERT_TRUE(fGame.Display()->GetSurfaceInfo(window, &info));
	EXPECT_TRUE(info.visible);
	EXPECT_STREQ(info.title.String(), "Talvane");
	EXPECT_EQ(info.frame.LeftTop(), BPoint(100, 100));
	// Fitted to the beginner board, not the 400 x 300 it was made with.
	EXPECT_EQ(info.frame.Width(), 211);
	EXPECT_STREQ(be_app->Signature(), "application/x-vnd.zq-Talvane");
}

TEST_F(AppStartTest, StartsWithTheSavedLevel)
{
	fGame.FreshSettingsFolder();
	gDifficulty = DIFFICULTY_EXPERT;
	SaveGameSettings();
	// With the globals reset after saving, the expert level seen below can only have come from the
	// file.
	ResetGlobals();

	fGame.Start();
	EXPECT_EQ(gDifficulty, DIFFICULTY_EXPERT);
	EXPECT_TRUE(fGame.Marked("Expert"));
	EXPECT_EQ(fGame.Count(), 99);
	// The window runs in its own thread, so it is locked while its bounds are read.
	BAutolock lock(fGame.Main());
	// A BRect's width is one less than its pixel count: 30 columns of 24 plus 20 make 740 pixels,
	// hence 739.
	EXPECT_EQ(fGame.Main()->Bounds().Width(), 30 * 24 + 20 - 1);
}

TEST_F(AppStartTest, ClosingTheWindowEndsTheLoopAfterSavingTheSettings)
{
	fGame.Start();
	BMessage level(M_SET_DIFFICULTY);
	level.AddInt32("level", DIFFICULTY_INTERMEDIATE);
	fGame.Post(&level);
	// Returns only once the application's loop has ended.
	fGame.CloseMainWindow();

	// Forgets the level still in memory, so that the load has to bring it back.
	ResetGlobals();
	ASSERT_EQ(LoadGameSettings(fGame.SettingsFile().c_str()), B_OK);
	EXPECT_EQ(gDifficulty, DIFFICULTY_INTERMEDIATE);
}

TEST_F(AppStartTest, SettingsPathThatIsAFolderGivesDefaultsAndIsLeftAlone)
{
	// The folder takes the very path of the settings file, so neither loading nor saving can use
	// it as a file.
	std::string folder = fGame.FreshSettingsFolder() + "/Talvane";
	ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
	fGame.Start();
	EXPECT_EQ(gDifficulty, DIFFICULTY_BEGINNER);
	EXPECT_TRUE(fGame.Marked("Beginner"));
	EXPECT_EQ(fGame.Count(), 10);

	// A changed level gives shutdown something that differs from the defaults to save.
	BMessage level(M_SET_DIFFICULTY);
	level.AddInt32("level", DIFFICULTY_EXPERT);
	fGame.Post(&level);
	fGame.CloseMainWindow();
	// The application still ended, and the folder is as it was.
	struct stat info;
	// Since lstat does not follow links, a symbolic link put in the folder's place would fail the
	// check too.
	ASSERT_EQ(lstat(folder.c_str(), &info), 0);
	EXPECT_TRUE(S_ISDIR(info.st_mode));
	// Nor may the settings have landed inside the folder under the same name.
	EXPECT_TRUE(TestEnvironment::ReadFile(folder + "/Talvane").empty());
}

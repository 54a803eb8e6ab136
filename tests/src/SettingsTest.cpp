// The settings file: what is written, what is read back, and what happens to damaged files
// and to settings paths that are not plain files.
#include "GameHarness.h"
#include "GameThemeFixture.h"
#include "Settings.h"
#include "SettingsFile.h"

#include <File.h>
#include <Message.h>
#include <Path.h>

#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses lstat, which does not follow links, so a link that points at a folder counts as not being
// one. A path that is missing or cannot be examined gives false as well.
bool
IsDirectory(const std::string& path)
{
	struct stat info;
	return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Looks at the entry itself and not at what a link leads to, so a dangling link still exists here.
bool
Exists(const std::string& path)
{
	struct stat info;
	return lstat(path.c_str(), &info) == 0;
}

// Gives the exact bytes a message has on disk, so a test can write a settings file by hand, cut it
// short or compare it. A failed Flatten marks the test as failed but still returns the buffer.
std::string
Flattened(const BMessage& message)
{
	std::string bytes(static_cast<size_t>(message.FlattenedSize()), '\0');
	EXPECT_EQ(message.Flatten(&bytes[0], static_cast<ssize_t>(bytes.size())), B_OK);
	return bytes;
}

}	// namespace


// Each test runs against a fresh settings folder and a bare game. Calls to load and save without a
// path therefore work on fPath, which PathIsTheFileTalvaneInTheUserSettingsFolder confirms.
class SettingsTest : public testing::Test {
protected:
	// The themes and the folder are made before the game starts, so both are in place when it
	// comes up. A test that adds a theme later has to stop and start the game again, as
	// CustomBoardIsHeldToTheLimitsOfTheSavedTheme does.
	void SetUp() override
	{
		ResetGlobals();
		std::string retro = fThemes.AddTheme("Retro");
		GameThemeFixture::WriteImage(retro + "/flag.png", 24, 24, make_color(1, 2, 3));
		fThemes.AddTheme("Dark");
		fFolder = fGame.FreshSettingsFolder();
		fGame.StartBare();
		fPath = fFolder + "/Talvane";
	}

	void TearDown() override
	{
		fGame.Stop();
		ResetGlobals();
	}

	// Checks the globals and not the file, so a test that changed one value on purpose must set it
	// back before calling this. Trailing indexes in the output tell which of the three levels
	// differs.
	void ExpectDefaults()
	{
		EXPECT_TRUE(gPlaySounds);
		EXPECT_EQ(gDifficulty, DIFFICULTY_BEGINNER);
		EXPECT_STREQ(gGameStyle->StyleName(), "Default");
		for (int i = 0; i < 3; i++) {
			EXPECT_EQ(gBestTimes[i].Time(), 999) << i;
			EXPECT_STREQ(gBestTimes[i].Name().String(), "Anonymous") << i;
		}
		EXPECT_EQ(gCustomWidth, 8);
		EXPECT_EQ(gCustomHeight, 8);
		EXPECT_EQ(gCustomMines, 10);
	}

	// Members are destroyed in reverse order of declaration, so the themes outlive the game
	// harness that is declared after them.
	GameThemeFixture fThemes;
	GameHarness fGame;
	std::string fFolder;
	std::string fPath;
};


TEST_F(SettingsTest, PathIsTheFileTalvaneInTheUserSettingsFolder)
{
	BPath path;
	ASSERT_EQ(GameSettingsPath(&path), B_OK);
	EXPECT_EQ(std::string(path.Path()), fPath);
}

// The values differ from the defaults and stay inside the accepted ranges, some right at the edge:
// 998 is one below the default time of 999, and 1079 is 40 * 27 - 1, the most mines that board
// takes. A value out of range would come back changed and fail for the wrong reason.
TEST_F(SettingsTest, EveryValueSurvivesASaveAndALoad)
{
	gPlaySounds = false;
	gDifficulty = DIFFICULTY_EXPERT;
	ASSERT_TRUE(gGameStyle->SetStyle("Retro"));
	gBestTimes[0].Set(12, "Ann");
	gBestTimes[1].Set(345, "Bo Ek");
	gBestTimes[2].Set(998, "Ça va ☺");
	gCustomWidth = 40;
	gCustomHeight = 27;
	gCustomMines = 1079;
	SaveGameSettings();
	ASSERT_TRUE(Exists(fPath));

	// Memory goes back to defaults first, the theme included; otherwise the checks below would
	// pass on the old values even if the load did nothing.
	ResetGlobals();
	gGameStyle->SetStyle(NULL);
	LoadGameSettings();

	EXPECT_FALSE(gPlaySounds);
	EXPECT_EQ(gDifficulty, DIFFICULTY_EXPERT);
	EXPECT_STREQ(gGameStyle->StyleName(), "Retro");
	EXPECT_EQ(gBestTimes[0].Time(), 12);
	EXPECT_STREQ(gBestTimes[0].Name().String(), "Ann");
	EXPECT_EQ(gBestTimes[1].Time(), 345);
	EXPECT_STREQ(gBestTimes[1].Name().String(), "Bo Ek");
	EXPECT_EQ(gBestTimes[2].Time(), 998);
	EXPECT_STREQ(gBestTimes[2].Name().String(), "Ça va ☺");
	EXPECT_EQ(gCustomWidth, 40);
	EXPECT_EQ(gCustomHeight, 27);
	EXPECT_EQ(gCustomMines, 1079);
}

TEST_F(SettingsTest, FileHoldsTheTwelveFieldsInOrderWithTheirTypes)
{
	SaveGameSettings();
	BFile file(fPath.c_str(), B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);
	BMessage settings;
	ASSERT_EQ(settings.Unflatten(&file), B_OK);
	EXPECT_EQ(settings.what, 0u);

	const struct {
		const char*	name;
		type_code	type;
	} kFields[] = {
		{"playsounds", B_BOOL_TYPE}, {"level", B_INT32_TYPE}, {"theme", B_STRING_TYPE},
		{"begbest", B_INT16_TYPE}, {"intbest", B_INT16_TYPE}, {"expbest", B_INT16_TYPE},
		{"begname", B_STRING_TYPE}, {"intname", B_STRING_TYPE}, {"expname", B_STRING_TYPE},
		{"customwidth", B_INT16_TYPE}, {"customheight", B_INT16_TYPE},
		{"customcount", B_INT16_TYPE},
	};
	// The count catches a field too many, which the loop over the twelve expected names would not
	// notice.
	EXPECT_EQ(settings.CountNames(B_ANY_TYPE), 12);
	for (int32 i = 0; i < 12; i++) {
		const char* name = NULL;
		type_code type = 0;
		int32 count = 0;
		// Asking by index with any type walks the fields in the order the message holds them, so
		// comparing with kFields[i] checks the order as well as the name and type.
		ASSERT_EQ(settings.GetInfo(B_ANY_TYPE, i, &name, &type, &count), B_OK) << i;
		EXPECT_STREQ(name, kFields[i].name);
		EXPECT_EQ(type, kFields[i].type) << kFields[i].name;
		EXPECT_EQ(count, 1) << kFields[i].name;
	}
	int16 time = 0;
	EXPECT_EQ(settings.FindInt16("expbest", &time), B_OK);
	EXPECT_EQ(time, 999);
	const char* theme = NULL;
	EXPECT_EQ(settings.FindString("theme", &theme), B_OK);
	EXPECT_STREQ(theme, "Default");
}

TEST_F(SettingsTest, FirstRunStartsWithDefaultsAndSavingCreatesTheFile)
{
	ASSERT_FALSE(Exists(fPath));
	LoadGameSettings();
	ExpectDefaults();
	SaveGameSettings();
	EXPECT_TRUE(Exists(fPath));
	// No temporary file is left beside it.
	EXPECT_FALSE(Exists(fPath + ".tmp"));
}

TEST_F(SettingsTest, SingleFieldFileSetsOnlyThatValue)
{
	BMessage settings(0);
	settings.AddInt32("level", 2);
	ASSERT_TRUE(TestEnvironment::WriteFile(fPath, Flattened(settings)));
	LoadGameSettings();
	EXPECT_EQ(gDifficulty, DIFFICULTY_EXPERT);
	// The one value the file set is confirmed above and then put back, so that ExpectDefaults can
	// vouch for all the others.
	gDifficulty = DIFFICULTY_BEGINNER;
	ExpectDefaults();
}

TEST_F(SettingsTest, MissingThemeFallsBackAndTheNextSaveNamesTheFallback)
{
	BMessage settings(0);
	settings.AddString("theme", "Gone");
	// A second field with a value other than its default shows that an unknown theme does not make
	// the load give up on the rest of the file.
	settings.AddBool("playsounds", false);
	ASSERT_TRUE(TestEnvironment::WriteFile(fPath, Flattened(settings)));
	LoadGameSettings();
	EXPECT_STREQ(gGameStyle->StyleName(), "Default");
	EXPECT_FALSE(gPlaySounds);

	SaveGameSettings();
	BFile file(fPath.c_str(), B_READ_ONLY);
	BMessage saved;
	ASSERT_EQ(saved.Unflatten(&file), B_OK);
	const char* theme = NULL;
	ASSERT_EQ(saved.FindString("theme", &theme), B_OK);
	EXPECT_STREQ(theme, "Default");
}

TEST_F(SettingsTest, DamagedFilesLeaveEveryValueAlone)
{
	// Each field holds something other than its default, so a load that applied part of a damaged
	// file before giving up would show in ExpectDefaults.
	BMessage valid(0);
	valid.AddBool("playsounds", false);
	valid.AddInt32("level", 2);
	valid.AddString("theme", "Retro");
	valid.AddInt16("begbest", 5);
	valid.AddString("begname", "Zed");
	std::string bytes = Flattened(valid);

	// The random bytes contain a NUL, so their length of 31 is given explicitly; without it the
	// string would end at that NUL.
	std::vector<std::pair<std::string, std::string>> files = {
		{"empty", ""},
		{"random", std::string("\x9c\x01\xff\x42junk\x00\x13 not a message at all", 31)},
		{"text", "level=2\nplaysounds=false\n"},
	};
	// Every truncation of a valid file.
	for (size_t length = 1; length < bytes.size(); length++)
		files.push_back({"truncated " + std::to_string(length), bytes.substr(0, length)});

	for (const auto& [what, content] : files) {
		ResetGlobals();
		gGameStyle->SetStyle(NULL);
		ASSERT_TRUE(TestEnvironment::WriteFile(fPath, content));
		LoadGameSettings();
		SCOPED_TRACE(what);
		ExpectDefaults();
		// Ends the run at the first bad file, since a single mistake could otherwise repeat its
		// failures for nearly every truncation.
		if (HasFailure())
			break;
	}
}

// A file larger than any the game writes is damaged, even when it holds a valid message:
// defaults, the file as it was until the next save makes it a settings file again.
TEST_F(SettingsTest, AFileLargerThanASettingsFileCountsAsDamaged)
{
	// The two sizes sit on either side of the limit: kMostKept bytes must still load, and one byte
	// more must not.
	for (off_t size : {kMostKept, kMostKept + 1}) {
		SCOPED_TRACE(size);
		BMessage settings(0);
		settings.AddInt32("level", DIFFICULTY_EXPERT);
		const char* kPadding = "padding";
		// The padding string's own bytes, its NUL included, make up the rest.
		size_t fieldBytes = 10 + strlen(kPadding) + 4;
		// Solves for the padding that makes the flattened message exactly the wanted size. The
		// field costs 21 bytes around its data (10 + 7 letters + 4), and the last 1 is the
		// string's NUL.
		size_t padding = size_t(size) - size_t(settings.FlattenedSize()) - fieldBytes - 1;
		settings.AddString(kPadding, std::string(padding, 'p').c_str());
		std::string bytes = Flattened(settings);
		// Guards the arithmetic above: if a message were laid out differently, the test would stop
		// here instead of checking a size beside the limit.
		ASSERT_EQ(bytes.size(), size_t(size));
		ASSERT_TRUE(TestEnvironment::WriteFile(fPath, bytes));

		ResetGlobals();
		LoadGameSettings();
		if (size <= kMostKept) {
			EXPECT_EQ(gDifficulty, DIFFICULTY_EXPERT);
			continue;
		}
		ExpectDefaults();
		// Loading must not repair, shorten or remove the file it refused.
		EXPECT_EQ(TestEnvironment::ReadFile(fPath), bytes);
		gDifficulty = DIFFICULTY_INTERMEDIATE;
		SaveGameSettings();
		ResetGlobals();
		LoadGameSettings();
		EXPECT_EQ(gDifficulty, DIFFICULTY_INTERMEDIATE);
		// The small size shows that the save wrote the game's own fields and did not carry the
		// padding along.
		EXPECT_LT(TestEnvironment::ReadFile(fPath).size(), 1024u);
	}
}

// A header that claims a huge body, then bytes without end: the load reads a settings
// file's worth and one byte more, never what the header claims.
TEST_F(SettingsTest, AnEndlessStreamIsReadNoFurtherThanASettingsFile)
{
	class EndlessStream : public BDataIO {
	public:
		explicit EndlessStream(std::string start) : fStart(std::move(start)) {}

		// Fills the whole buffer each time and never reports an end, so a reader that waits for
		// one would not return. The count in fRead runs on across calls: it picks the byte to hand
		// out and later tells how much was taken.
		ssize_t Read(void* buffer, size_t size) override
		{
			uint8* bytes = static_cast<uint8*>(buffer);
			for (size_t i = 0; i < size; i++, fRead++)
				bytes[i] = fRead < fStart.size() ? uint8(fStart[fRead]) : uint8('x');
			return ssize_t(size);
		}

		ssize_t Write(const void*, size_t) override { return B_NOT_ALLOWED; }

		size_t fRead = 0;

	private:
		std::string fStart;
	};

	BMessage settings(0);
	settings.AddString("begname", std::string(60 * 1024 * 1024, 'n').c_str());
	// Just the first 64 bytes are kept, so the sizes stated there still speak of a 60 MiB string
	// while the stream goes on with filler.
	std::string header = Flattened(settings).substr(0, 64);
	EndlessStream stream(header);
	EXPECT_NE(LoadGameSettingsFrom(&stream), B_OK);
	// The extra byte is what lets a reader tell a stream that is too long from one of exactly
	// kMostKept bytes, which is still accepted.
	EXPECT_LE(stream.fRead, size_t(kMostKept) + 1);
	ExpectDefaults();
}

TEST_F(SettingsTest, FieldsOfTheWrongTypeCountAsMissing)
{
	// Many of these would be acceptable values if converted, such as level "2" or a time of 5, so
	// a load that converted between types would move a global off its default.
	BMessage settings(0);
	settings.AddInt32("playsounds", 0);
	settings.AddString("level", "2");
	settings.AddInt32("theme", 1);
	settings.AddInt32("begbest", 5);
	settings.AddInt8("intbest", 5);
	settings.AddString("expbest", "5");
	settings.AddInt16("begname", 3);
	settings.AddBool("intname", true);
	settings.AddInt32("customwidth", 20);
	settings.AddInt32("customheight", 20);
	settings.AddString("customcount", "30");
	ASSERT_TRUE(TestEnvironment::WriteFile(fPath, Flattened(settings)));
	LoadGameSettings();
	ExpectDefaults();
}

// The fields up to mines go into the file, and those starting with want are the globals expected
// after the load. Times and board values are signed in the file but unsigned in the globals, so a
// stored -1 reads as 65535 and is brought down to the upper limit, not up to the lower one.
struct RangeCase {
	const char*	name;
	int32		level;
	int16		time;
	int16		width;
	int16		height;
	int16		mines;
	int32		wantLevel;
	uint16		wantTime;
	uint16		wantWidth;
	uint16		wantHeight;
	uint16		wantMines;
};

class SettingsRangeTest : public SettingsTest,
	public testing::WithParamInterface<RangeCase> {
};

TEST_P(SettingsRangeTest, HandEditedValuesAreBroughtIntoRange)
{
	const RangeCase& test = GetParam();
	BMessage settings(0);
	settings.AddInt32("level", test.level);
	// One time goes to all three levels, so the loop below shows that each of them is limited
	// alike.
	settings.AddInt16("begbest", test.time);
	settings.AddInt16("intbest", test.time);
	settings.AddInt16("expbest", test.time);
	settings.AddInt16("customwidth", test.width);
	settings.AddInt16("customheight", test.height);
	settings.AddInt16("customcount", test.mines);
	ASSERT_TRUE(TestEnvironment::WriteFile(fPath, Flattened(settings)));
	LoadGameSettings();
	EXPECT_EQ(gDifficulty, test.wantLevel);
	for (int i = 0; i < 3; i++)
		EXPECT_EQ(gBestTimes[i].Time(), test.wantTime);
	EXPECT_EQ(gCustomWidth, test.wantWidth);
	EXPECT_EQ(gCustomHeight, test.wantHeight);
	// The mine limit follows from the board after its sides were corrected: 1 x 1 with 40 mines
	// becomes 6 x 6, which leaves 6 * 6 - 1 = 35. Limiting the mines against the sides in the file
	// would give another result.
	EXPECT_EQ(gCustomMines, test.wantMines);
}

// The custom dialog's limits on the 1024 x 768 test screen with 24-pixel tiles are 40 x 27.
INSTANTIATE_TEST_SUITE_P(Values, SettingsRangeTest, testing::Values(
	RangeCase{"InRange", 3, 120, 40, 27, 1079, 3, 120, 40, 27, 1079},
	RangeCase{"Smallest", 3, 120, 6, 6, 35, 3, 120, 6, 6, 35},
	RangeCase{"Limits", 0, 999, 400, 250, 32767, 0, 999, 40, 27, 1079},
	RangeCase{"LevelTooHigh", 4, 0, 8, 8, 10, 0, 0, 8, 8, 10},
	RangeCase{"LevelNegative", -1, 1, 8, 8, 10, 0, 1, 8, 8, 10},
	RangeCase{"TimeTooLong", 1, 1000, 8, 8, 10, 1, 999, 8, 8, 10},
	RangeCase{"TimeAsNegative", 1, -1, 8, 8, 10, 1, 999, 8, 8, 10},
	RangeCase{"TooWideAndTall", 2, 50, 41, 28, 100, 2, 50, 40, 27, 100},
	RangeCase{"HugeAsNegative", 2, 50, -1, -2, 100, 2, 50, 40, 27, 100},
	RangeCase{"TooNarrow", 2, 50, 1, 0, 3, 2, 50, 6, 6, 3},
	RangeCase{"BelowSix", 2, 50, 5, 2, 3, 2, 50, 6, 6, 3},
	RangeCase{"TooManyMines", 2, 50, 10, 10, 100, 2, 50, 10, 10, 99},
	RangeCase{"TooManyMinesAfterNarrowing", 2, 50, 1, 1, 40, 2, 50, 6, 6, 35},
	RangeCase{"BeyondTheScreen", 3, 50, 300, 200, 5000, 3, 50, 40, 27, 1079}),
	[](const testing::TestParamInfo<RangeCase>& test) { return test.param.name; });

// The limits follow the theme the file names: larger tiles allow fewer of them.
TEST_F(SettingsTest, CustomBoardIsHeldToTheLimitsOfTheSavedTheme)
{
	GameThemeFixture::WriteImage(fThemes.AddTheme("Large") + "/unmarked.png", 32, 32,
		make_color(9, 9, 9));
	// Restarts the game because the theme was added after SetUp had already started it.
	fGame.Stop();
	fGame.StartBare();
	BMessage settings(0);
	settings.AddString("theme", "Large");
	settings.AddInt16("customwidth", 400);
	settings.AddInt16("customheight", 250);
	settings.AddInt16("customcount", 30000);
	ASSERT_TRUE(TestEnvironment::WriteFile(fPath, Flattened(settings)));
	LoadGameSettings();
	ASSERT_STREQ(gGameStyle->StyleName(), "Large");
	// 1023 x 0.9 / 31 = 29.7; (767 x 0.9 - 40 - 23) / 31 = 20.2 with the built-in face.
	EXPECT_EQ(gCustomWidth, 29);
	EXPECT_EQ(gCustomHeight, 20);
	// The 30000 mines in the file come down to 579, one less than the tiles of the corrected
	// board.
	EXPECT_EQ(gCustomMines, 29 * 20 - 1);
}

TEST_F(SettingsTest, FolderAtTheSettingsPathIsLeftAlone)
{
	ASSERT_EQ(mkdir(fPath.c_str(), 0755), 0);
	LoadGameSettings();
	ExpectDefaults();
	gDifficulty = DIFFICULTY_EXPERT;
	SaveGameSettings();
	EXPECT_TRUE(IsDirectory(fPath));
	// Catches a save that takes the folder for the place to put its file in.
	EXPECT_FALSE(Exists(fPath + "/Talvane"));
	EXPECT_FALSE(Exists(fPath + ".tmp"));
}

TEST_F(SettingsTest, FifoAtTheSettingsPathNeitherHangsNorIsReplaced)
{
	// Nothing holds the other end of this pipe, so a plain blocking open would wait forever, for
	// reading in the load and for writing in the save. Such a mistake shows as a test that hangs,
	// not as a failed check.
	ASSERT_EQ(mkfifo(fPath.c_str(), 0644), 0);
	LoadGameSettings();
	ExpectDefaults();
	SaveGameSettings();
	struct stat info;
	ASSERT_EQ(lstat(fPath.c_str(), &info), 0);
	EXPECT_TRUE(S_ISFIFO(info.st_mode));
	EXPECT_FALSE(Exists(fPath + ".tmp"));
}

TEST_F(SettingsTest, LinkedSettingsFileIsWrittenThroughTheLink)
{
	std::string elsewhere = TestEnvironment::MakeTempDir("dotfiles") + "/Talvane";
	// The target starts with a different level from the one saved through the link, so the last
	// check can tell the second save from this one.
	gDifficulty = DIFFICULTY_INTERMEDIATE;
	ASSERT_EQ(SaveGameSettings(elsewhere.c_str()), B_OK);
	ASSERT_EQ(symlink(elsewhere.c_str(), fPath.c_str()), 0);

	gDifficulty = DIFFICULTY_EXPERT;
	SaveGameSettings();
	struct stat info;
	ASSERT_EQ(lstat(fPath.c_str(), &info), 0);
	// Renaming a finished temporary file onto the link's own path would leave a plain file here,
	// and the target would keep its old content.
	EXPECT_TRUE(S_ISLNK(info.st_mode));

	ResetGlobals();
	// Reads the target by its own path, so the value must have reached that file and not merely
	// the place of the link.
	ASSERT_EQ(LoadGameSettings(elsewhere.c_str()), B_OK);
	EXPECT_EQ(gDifficulty, DIFFICULTY_EXPERT);
}

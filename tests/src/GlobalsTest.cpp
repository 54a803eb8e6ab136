/*
 * Checks the game's shared settings, its message codes and the best-time record. The settings are
 * process-wide variables, so a test that changes one puts it back for the tests that follow. The
 * record tests use a local HighScore instead: it is set, read as a pair through Get and reset, and
 * finally hammered by several threads at once to show that a time and its name change together.
 */
#include "Globals.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(GlobalsTest, SettingsStartAtTheirDefaults)
{
	EXPECT_FALSE(gCheatMode);
	EXPECT_TRUE(gPlaySounds);
	EXPECT_EQ(gDifficulty, DIFFICULTY_BEGINNER);
	EXPECT_EQ(gGameState, GAME_NOT_STARTED);
	EXPECT_EQ(gCustomWidth, 8);
	EXPECT_EQ(gCustomHeight, 8);
	EXPECT_EQ(gCustomMines, 10);
	EXPECT_EQ(gGameStyle, nullptr);
	for (int level = DIFFICULTY_BEGINNER; level <= DIFFICULTY_EXPERT; level++) {
		EXPECT_EQ(gBestTimes[level].Time(), 999) << level;
		EXPECT_STREQ(gBestTimes[level].Name().String(), "Anonymous") << level;
	}
}

TEST(GlobalsTest, GameOverIsTheByteFF)
{
	gGameState = GAME_OVER;
	EXPECT_EQ(static_cast<uint8>(gGameState.load()), 0xff);
	gGameState = GAME_NOT_STARTED;
}

TEST(GlobalsTest, MessageCodesAreTheirFourCharacters)
{
	struct Case { uint32 code; const char* characters; };
	const Case cases[] = {
		{M_NEW_GAME, "nwgm"}, {M_PAUSE_GAME, "psgm"}, {M_SHOW_SCORES, "shsc"},
		{M_SHOW_CUSTOM, "shcs"}, {M_SET_DIFFICULTY, "stdf"}, {M_SET_THEME, "stth"},
		{M_TOGGLE_SOUNDS, "tgsn"}, {M_SONAR_PENALTY, "SnPn"}, {M_START_TIMER, "StTm"},
		{M_SIZE_CHANGED, "SzCh"}, {M_UPDATE_COUNT, "UpCn"}, {M_INCREMENT_TIME, "inct"},
		{M_CHECK_VALUE, "ckvl"}, {M_SET_CUSTOM, "stcs"}, {M_RESET_SCORES, "rssc"}
	};
	for (const Case& c : cases) {
		const char* s = c.characters;
		// Packs the first character into the highest byte: "nwgm" gives 0x6E77676D. Each character
		// passes through uint8 first so that a signed char can't spread its sign into the higher
		// bytes.
		uint32 expected = (uint32(uint8(s[0])) << 24) | (uint32(uint8(s[1])) << 16)
			| (uint32(uint8(s[2])) << 8) | uint32(uint8(s[3]));
		EXPECT_EQ(c.code, expected) << s;
	}
}

TEST(GlobalsTest, ResetRestoresAnUnsetRecord)
{
	HighScore record;
	record.Set(42, "Ada");
	uint16 time = 0;
	BString name;
	record.Get(&time, &name);
	EXPECT_EQ(time, 42);
	EXPECT_STREQ(name.String(), "Ada");

	record.Reset();
	EXPECT_EQ(record.Time(), 999);
	EXPECT_STREQ(record.Name().String(), "Anonymous");
}

TEST(GlobalsTest, RecordsStayWholeUnderConcurrentWriters)
{
	// A reader must always see a time and a name written together.
	HighScore record;
	// The record must hold one of the two valid pairs before the first read, which may run before
	// any writer does.
	record.Set(1, "one");
	std::vector<std::thread> writers;
	for (int i = 0; i < 4; i++) {
		writers.emplace_back([&record, i] {
			for (int n = 0; n < 2000; n++) {
				// Odd and even writers start on opposite pairs, so different values compete from
				// the start.
				if ((n + i) % 2 == 0)
					record.Set(1, "one");
				else
					record.Set(2, "two");
			}
		});
	}
	for (int n = 0; n < 2000; n++) {
		uint16 time;
		BString name;
		record.Get(&time, &name);
		ASSERT_TRUE((time == 1 && name == "one") || (time == 2 && name == "two"));
	}
	for (std::thread& writer : writers)
		writer.join();
}

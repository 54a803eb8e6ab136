#ifndef GLOBALS_H
#define GLOBALS_H

#include <String.h>
#include <SupportDefs.h>

#include <atomic>
#include <mutex>

class GameStyle;

// Game states held in gGameState.
enum {
	GAME_OVER = -1,
	GAME_NOT_STARTED = 0,
	GAME_IN_PROGRESS = 1
};

// Difficulty levels held in gDifficulty.
enum {
	DIFFICULTY_BEGINNER = 0,
	DIFFICULTY_INTERMEDIATE = 1,
	DIFFICULTY_EXPERT = 2,
	DIFFICULTY_CUSTOM = 3
};

// Faces the play field asks the main window to show.
enum {
	FACE_SMILEY = 0,
	FACE_WORRY = 1,
	FACE_WIN = 2,
	FACE_LOSE = 3
};

// Command messages between the windows and views.
enum {
	M_NEW_GAME = 'nwgm',
	M_PAUSE_GAME = 'psgm',
	M_SHOW_SCORES = 'shsc',
	M_SHOW_CUSTOM = 'shcs',
	M_SET_DIFFICULTY = 'stdf',
	M_SET_THEME = 'stth',
	M_TOGGLE_SOUNDS = 'tgsn',
	M_SONAR_PENALTY = 'SnPn',
	M_START_TIMER = 'StTm',
	M_SIZE_CHANGED = 'SzCh',
	M_UPDATE_COUNT = 'UpCn',
	M_INCREMENT_TIME = 'inct',
	M_CHECK_VALUE = 'ckvl',
	M_SET_CUSTOM = 'stcs',
	M_RESET_SCORES = 'rssc'
};

// One best-time record. The dialogs write records from their own threads while the main
// window reads them, so every access goes through one lock shared by all records.
class HighScore {
public:
							HighScore();

			void			Reset();

			uint16			Time() const;
			BString			Name() const;
			void			Get(uint16* time, BString* name) const;
			void			Set(uint16 time, const char* name);
			void			SetTime(uint16 time);
			void			SetName(const char* name);

	static	std::mutex&		Lock();

private:
			uint16			fTime;	// 999: nothing recorded yet
			BString			fName;
};

// Settings shared by every window thread. Scalars are atomics so that the dialogs' threads
// and the main window's thread never race on them.
extern std::atomic<bool> gCheatMode;
extern std::atomic<bool> gPlaySounds;
extern std::atomic<int32> gDifficulty;
extern std::atomic<int8> gGameState;
extern std::atomic<uint16> gCustomWidth;
extern std::atomic<uint16> gCustomHeight;
extern std::atomic<uint16> gCustomMines;

// The three records, indexed by DIFFICULTY_BEGINNER .. DIFFICULTY_EXPERT.
extern HighScore* const gBestTimes;

// The current theme; made once by the application before any window exists.
extern GameStyle* gGameStyle;

// Puts every setting, the game state and the records back to what they are before the
// settings file is read (the theme is left alone). Tests and fuzzers start from there.
void ResetGlobals();

#endif	// GLOBALS_H

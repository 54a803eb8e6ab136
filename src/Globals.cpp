/*
 * Holds the settings, game state and best-time records that the windows' threads share, with one
 * set of starting values for launch and reset. The scalars are separate atomics, so another thread
 * can see a reset half done; the records share one mutex instead.
 */
#include "Globals.h"

namespace {

// HighScoreCheck turns down times not below the record, so 998 beats an empty record and 999 does
// not.
const uint16 kNoTime = 999;
const char* const kNoName = "Anonymous";

// What every setting is before the settings file is read: a new player's game.
const bool kStartCheatMode = false;
const bool kStartPlaySounds = true;
const int32 kStartDifficulty = DIFFICULTY_BEGINNER;
const int8 kStartGameState = GAME_NOT_STARTED;
const uint16 kStartCustomWidth = 8;
const uint16 kStartCustomHeight = 8;
const uint16 kStartCustomMines = 10;

HighScore sBestTimes[3];

}	// namespace

std::atomic<bool> gCheatMode{kStartCheatMode};
std::atomic<bool> gPlaySounds{kStartPlaySounds};
std::atomic<int32> gDifficulty{kStartDifficulty};
std::atomic<int8> gGameState{kStartGameState};
std::atomic<uint16> gCustomWidth{kStartCustomWidth};
std::atomic<uint16> gCustomHeight{kStartCustomHeight};
std::atomic<uint16> gCustomMines{kStartCustomMines};

HighScore* const gBestTimes = sBestTimes;
GameStyle* gGameStyle = nullptr;


void
ResetGlobals()
{
	gCheatMode = kStartCheatMode;
	gPlaySounds = kStartPlaySounds;
	gDifficulty = kStartDifficulty;
	gGameState = kStartGameState;
	gCustomWidth = kStartCustomWidth;
	gCustomHeight = kStartCustomHeight;
	gCustomMines = kStartCustomMines;
	for (int i = 0; i < 3; i++)
		gBestTimes[i].Reset();
}

HighScore::HighScore()
	:
	fTime(kNoTime),
	fName(kNoName)
{
}

std::mutex&
HighScore::Lock()
{
	// Not recursive: code holding this lock must not call the record methods, which take it
	// themselves.
	static std::mutex sLock;
	return sLock;
}

void
HighScore::Reset()
{
	Set(kNoTime, kNoName);
}

uint16
HighScore::Time() const
{
	std::lock_guard<std::mutex> guard(Lock());
	return fTime;
}

BString
HighScore::Name() const
{
	std::lock_guard<std::mutex> guard(Lock());
	return fName;
}

void
HighScore::Get(uint16* time, BString* name) const
{
	// One lock covers both reads, so the time and name come from the same Set.
	std::lock_guard<std::mutex> guard(Lock());
	if (time != nullptr)
		*time = fTime;
	if (name != nullptr)
		*name = fName;
}

void
HighScore::Set(uint16 time, const char* name)
{
	std::lock_guard<std::mutex> guard(Lock());
	fTime = time;
	fName = name;
}

void
HighScore::SetTime(uint16 time)
{
	std::lock_guard<std::mutex> guard(Lock());
	fTime = time;
}

// Between SetTime and SetName a reader can see the new time with the old name; Set changes both
// together.
void
HighScore::SetName(const char* name)
{
	std::lock_guard<std::mutex> guard(Lock());
	fName = name;
}

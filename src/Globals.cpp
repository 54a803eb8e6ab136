/*
 * Defines the shared settings with their starting values and the best-time records. Readers get
 * copies of a record's fields made under the lock, never references to them.
 */
#include "Globals.h"

namespace {

// HighScoreCheck needs a strictly lower time, so 998 beats an empty record and 999 does not.
const uint16 kNoTime = 999;
const char* const kNoName = "Anonymous";

HighScore sBestTimes[3];

}	// namespace

std::atomic<bool> gCheatMode{false};
std::atomic<bool> gPlaySounds{true};
std::atomic<int32> gDifficulty{DIFFICULTY_BEGINNER};
std::atomic<int8> gGameState{GAME_NOT_STARTED};
std::atomic<uint16> gCustomWidth{8};
std::atomic<uint16> gCustomHeight{8};
std::atomic<uint16> gCustomMines{10};

HighScore* const gBestTimes = sBestTimes;
GameStyle* gGameStyle = nullptr;

HighScore::HighScore()
	:
	fTime(kNoTime),
	fName(kNoName)
{
}

std::mutex&
HighScore::Lock()
{
	static std::mutex sLock;
	return sLock;
}

void
HighScore::Reset()
{
	// Takes no lock here: Set locks the same non-recursive mutex, so holding it already would
	// deadlock.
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
	// One lock spans both copies, so time and name match; separate Time() and Name() calls could
	// straddle a Set.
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

void
HighScore::SetName(const char* name)
{
	std::lock_guard<std::mutex> guard(Lock());
	fName = name;
}

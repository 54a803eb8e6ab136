/*
 * Keeps a list of sound paths under one lock, and apart from it an atomic switch that adding to
 * the list does not check.
 */
#include <SoundRecorder.h>

#include "SoundPrivate.h"

#include <ProgramIdentity.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace BPrivate {

namespace {

// -1: not decided yet (read the environment on first use), 0: play, 1: record.
std::atomic<int> sRecordMode(-1);
std::mutex sLock;
std::vector<BString> sRecorded;

}	// namespace


bool
IsRecordingSounds()
{
	int mode = sRecordMode.load();
	if (mode < 0) {
		const char* audio = ProgramEnvironment("AUDIO");
		int fromEnvironment = audio != nullptr && std::strcmp(audio, "record") == 0 ? 1 : 0;
		// Succeeds only while the mode is still -1: if SetRecordingSounds(false) stores 0 after
		// the load above, that 0 stays and the reload returns it, even with "record" in the
		// environment.
		sRecordMode.compare_exchange_strong(mode, fromEnvironment);
		mode = sRecordMode.load();
	}
	return mode == 1;
}


void
SetRecordingSounds(bool record)
{
	sRecordMode.store(record ? 1 : 0);
}


std::vector<BString>
RecordedSounds()
{
	std::lock_guard<std::mutex> lock(sLock);
	// Copied under the lock, so later recording or clearing leaves the caller's list unchanged.
	return sRecorded;
}


void
ClearRecordedSounds()
{
	std::lock_guard<std::mutex> lock(sLock);
	sRecorded.clear();
}


void
RecordSound(const char* path)
{
	std::lock_guard<std::mutex> lock(sLock);
	sRecorded.push_back(BString(path));
}

}	// namespace BPrivate

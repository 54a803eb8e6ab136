#ifndef _PRIVATE_SOUND_RECORDER_H
#define _PRIVATE_SOUND_RECORDER_H

#include <String.h>

#include <vector>

namespace BPrivate {

// With the program's AUDIO variable (ProgramEnvironment("AUDIO"), see ProgramIdentity.h) set
// to "record", no audio device is opened; play_sound() only records the path of every
// sound it accepts (a missing file is still refused, not recorded).
bool IsRecordingSounds();
// Switches recording on or off regardless of the environment (tests).
void SetRecordingSounds(bool record);

// The recorded paths, oldest first. Safe from any thread.
std::vector<BString> RecordedSounds();
void ClearRecordedSounds();

}	// namespace BPrivate

#endif	// _PRIVATE_SOUND_RECORDER_H

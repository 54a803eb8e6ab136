#ifndef _MEDIA_SOUND_MIXER_H
#define _MEDIA_SOUND_MIXER_H

#include <OS.h>
#include <PlaySound.h>

#include "SoundDecoder.h"

#include <functional>

namespace BPrivate {

// Adds a voice that plays the samples once, mixed with the others. The first voice opens
// the audio device on a thread of its own, so the caller never waits for it; voices added
// meanwhile start when it is open. Once nothing has played for the quiet time, that thread
// closes the device and ends; the next voice opens it again. B_OK, B_BUSY when every voice
// is taken, B_NO_MEMORY when no thread could be started, or B_ERROR once the device could
// not be opened (its voices are dropped then).
status_t StartVoice(std::shared_ptr<const SoundSamples> samples, sound_handle handle);
void StopVoice(sound_handle handle);
// True while the voice waits for the device or plays.
bool VoiceIsActive(sound_handle handle);

// Runs before the device is opened, on the thread that opens it (tests hold it back there).
void SetAudioOpenHook(std::function<void()> hook);
// For tests: how long the device stays open with nothing to play (about two seconds), and
// whether it is open now or being opened or closed.
void SetAudioQuietTime(bigtime_t quietTime);
bool AudioDeviceInUse();

}	// namespace BPrivate

#endif	// _MEDIA_SOUND_MIXER_H

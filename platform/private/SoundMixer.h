#ifndef _MEDIA_SOUND_MIXER_H
#define _MEDIA_SOUND_MIXER_H

#include <PlaySound.h>

#include "SoundDecoder.h"

#include <functional>

namespace BPrivate {

// Adds a voice that plays the samples once, mixed with the others. The first voice opens
// the audio device on a thread of its own, so the caller never waits for it; voices added
// meanwhile start when it is open. B_OK, B_BUSY when every voice is taken, or B_ERROR when
// the device could not be opened.
status_t StartVoice(std::shared_ptr<const SoundSamples> samples, sound_handle handle);
void StopVoice(sound_handle handle);
// True while the voice waits for the device or plays.
bool VoiceIsActive(sound_handle handle);

// Runs before the device is opened, on the thread that opens it (tests hold it back there).
void SetAudioOpenHook(std::function<void()> hook);

}	// namespace BPrivate

#endif	// _MEDIA_SOUND_MIXER_H

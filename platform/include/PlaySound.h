#ifndef _PLAY_SOUND_H
#define _PLAY_SOUND_H

#include <OS.h>

struct entry_ref;

typedef int32 sound_handle;

// Starts playing a sound file (OGG Vorbis or WAV) and returns at once with a handle, or a
// negative error (a missing file, or one found unplayable before) without playing anything.
// A file is decoded once, off the calling thread, and kept (a longer sound is held to its
// first 30 seconds); if its first decoding finds it unplayable, that handle plays nothing.
// Sounds are always mixed and played in the background; the flags are accepted for
// compatibility.
sound_handle play_sound(const entry_ref* soundRef, bool mix, bool queue, bool background);
status_t stop_sound(sound_handle handle);
// Waits until the sound has finished.
status_t wait_for_sound(sound_handle handle);

#endif	// _PLAY_SOUND_H

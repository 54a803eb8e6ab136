#ifndef _MEDIA_SOUND_CACHE_H
#define _MEDIA_SOUND_CACHE_H

#include <PlaySound.h>

#include <sys/types.h>

namespace BPrivate {

// Every sound file is decoded once and kept, or refused once and remembered so; a file that
// changed on disk (its size or modification time) is decoded again. Decoding happens on a
// thread of the cache's own, never on the thread that asks for the sound: a window that
// plays a long sound goes on at once.

// What is known of a file: its size and modification time (nanoseconds), as its stat gives.
struct SoundFileStamp {
	off_t	size;
	int64	modified;
};

// Plays the file with the handle: at once from the samples kept, or once the cache's thread
// has decoded it (nothing plays if it is refused then). B_OK, B_MEDIA_BAD_FORMAT for a file
// refused before, or what StartVoice gives.
status_t PlayCachedSound(const char* path, SoundFileStamp stamp, sound_handle handle);

// True while the handle's sound waits for its file to be decoded.
bool SoundIsDecoding(sound_handle handle);
// Drops the handle from those waiting; the file is still decoded and kept.
void CancelDecodingSound(sound_handle handle);

}	// namespace BPrivate

#endif	// _MEDIA_SOUND_CACHE_H

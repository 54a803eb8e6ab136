#ifndef _MEDIA_SOUND_PRIVATE_H
#define _MEDIA_SOUND_PRIVATE_H

namespace BPrivate {

// Appends a path to the recorded sounds.
void RecordSound(const char* path);

}	// namespace BPrivate

#endif	// _MEDIA_SOUND_PRIVATE_H

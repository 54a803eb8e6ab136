#ifndef _MEDIA_SOUND_DECODER_H
#define _MEDIA_SOUND_DECODER_H

#include <SupportDefs.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace BPrivate {

// The mixer's one format: interleaved signed 16-bit stereo in the machine's byte order.
const int kMixRate = 44100;
const int kMixChannels = 2;
const size_t kMixFrameSize = kMixChannels * sizeof(int16);

typedef std::vector<uint8> SoundSamples;

// Decodes an OGG Vorbis or WAV file held in memory into the mixer's format; null when it is
// neither, is damaged, or would decode to more than a sound effect's size.
std::shared_ptr<const SoundSamples> DecodeSound(const uint8* data, size_t length);

}	// namespace BPrivate

#endif	// _MEDIA_SOUND_DECODER_H

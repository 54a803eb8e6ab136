#ifndef _MEDIA_SOUND_DECODER_H
#define _MEDIA_SOUND_DECODER_H

#include <SupportDefs.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace BPrivate {

// The mixer's one format: interleaved signed 16-bit stereo in the machine's byte order.
const int kMixRate = 44100;
const int kMixChannels = 2;
const size_t kMixFrameSize = kMixChannels * sizeof(int16);

typedef std::vector<uint8> SoundSamples;

// Decodes an OGG Vorbis or WAV file held in memory into the mixer's format; null when it is
// neither or is damaged. A sound is held to its first 30 seconds, and decoded no further.
std::shared_ptr<const SoundSamples> DecodeSound(const uint8* data, size_t length);

// Runs at the start of every decoding, on the thread that decodes (tests hold it there).
void SetSoundDecodeHook(std::function<void()> hook);

}	// namespace BPrivate

#endif	// _MEDIA_SOUND_DECODER_H

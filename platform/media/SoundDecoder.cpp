// Sound files become the mixer's samples once, when first played: OGG Vorbis through
// libvorbisfile, WAV through SDL, and both through one SDL audio stream for the conversion.

#include "SoundDecoder.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>

namespace {

// A sound effect lasts a few seconds: a longer sound is held to its first half minute,
// and decoded no further (a ten-minute one cost half a second a play).
const size_t kMaxDecodedFrames = 30 * size_t(BPrivate::kMixRate);
const size_t kMaxDecodedSize = kMaxDecodedFrames * BPrivate::kMixFrameSize;

std::mutex sHookLock;
std::function<void()> sDecodeHook;


struct MemoryStream {
	const uint8*	data;
	size_t			length;
	size_t			position;
};


size_t
ReadMemory(void* buffer, size_t size, size_t count, void* source)
{
	MemoryStream* stream = static_cast<MemoryStream*>(source);
	if (size == 0)
		return 0;
	size_t items = std::min(count, (stream->length - stream->position) / size);
	std::memcpy(buffer, stream->data + stream->position, items * size);
	stream->position += items * size;
	return items;
}


int
SeekMemory(void* source, ogg_int64_t offset, int whence)
{
	MemoryStream* stream = static_cast<MemoryStream*>(source);
	ogg_int64_t base = whence == SEEK_SET ? 0
		: whence == SEEK_CUR ? ogg_int64_t(stream->position) : ogg_int64_t(stream->length);
	if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
		return -1;
	ogg_int64_t target = base + offset;
	if (target < 0 || target > ogg_int64_t(stream->length))
		return -1;
	stream->position = size_t(target);
	return 0;
}


long
TellMemory(void* source)
{
	return long(static_cast<MemoryStream*>(source)->position);
}


// SDL picks its conversion functions at the first stream without a lock: two first streams
// at once could find none. Streams are created one at a time.
std::mutex sStreamLock;


// Converts into the mixer's format. SDL's resampler keeps the last stretch of a stream back
// even when flushed, so silence is fed after the sound and the result cut to its length.
class Converter {
public:
	Converter(SDL_AudioFormat format, int channels, long rate)
		:
		fStream(nullptr),
		fFrameSize(size_t(SDL_AUDIO_BITSIZE(format) / 8) * size_t(std::max(channels, 0))),
		fRate(rate),
		fFrames(0),
		fSilence(format == AUDIO_U8 ? 0x80 : 0)
	{
		if (channels >= 1 && channels <= 8 && rate >= 1000 && rate <= 384000
			&& fFrameSize > 0) {
			std::lock_guard<std::mutex> lock(sStreamLock);
			fStream = SDL_NewAudioStream(format, Uint8(channels), int(rate), AUDIO_S16SYS,
				BPrivate::kMixChannels, BPrivate::kMixRate);
		}
	}

	~Converter()
	{
		if (fStream != nullptr)
			SDL_FreeAudioStream(fStream);
	}

	bool InitCheck() const { return fStream != nullptr; }
	// Whether the samples are as long as a sound is held to: what follows is not wanted.
	bool Full(const BPrivate::SoundSamples& samples) const
	{
		return samples.size() >= kMaxDecodedSize;
	}

	// The input of the longest sound held, in bytes of the source format.
	size_t MostInput() const
	{
		return kMaxDecodedFrames * size_t(fRate) / BPrivate::kMixRate * fFrameSize;
	}

	bool Put(const void* data, size_t length, BPrivate::SoundSamples& samples)
	{
		if (length % fFrameSize != 0 || length > size_t(INT32_MAX)
			|| SDL_AudioStreamPut(fStream, data, int(length)) != 0)
			return false;
		fFrames += length / fFrameSize;
		return _Take(samples);
	}

	bool Finish(BPrivate::SoundSamples& samples)
	{
		if (Full(samples))
			return true;
		std::vector<uint8> silence(fFrameSize * size_t(fRate / 10), fSilence);
		if (SDL_AudioStreamPut(fStream, silence.data(), int(silence.size())) != 0
			|| SDL_AudioStreamFlush(fStream) != 0 || !_Take(samples))
			return false;
		size_t frames = size_t(uint64(fFrames) * BPrivate::kMixRate / uint64(fRate));
		if (samples.size() > frames * BPrivate::kMixFrameSize)
			samples.resize(frames * BPrivate::kMixFrameSize);
		return true;
	}

private:
	// Takes what the stream holds, up to the longest sound held.
	bool _Take(BPrivate::SoundSamples& samples)
	{
		while (!Full(samples)) {
			int available = SDL_AudioStreamAvailable(fStream);
			if (available <= 0)
				return true;
			size_t old = samples.size();
			size_t wanted = std::min(size_t(available), kMaxDecodedSize - old);
			samples.resize(old + wanted);
			int got = SDL_AudioStreamGet(fStream, samples.data() + old, int(wanted));
			samples.resize(old + size_t(std::max(got, 0)));
			if (got <= 0)
				return got == 0;
		}
		return true;
	}

	SDL_AudioStream*	fStream;
	size_t				fFrameSize;
	long				fRate;
	size_t				fFrames;
	uint8				fSilence;
};


bool
DecodeVorbis(const uint8* data, size_t length, BPrivate::SoundSamples& samples)
{
	MemoryStream stream{data, length, 0};
	ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
	OggVorbis_File file;
	if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0)
		return false;
	vorbis_info* info = ov_info(&file, -1);
	bool ok = info != nullptr;
	if (ok) {
		Converter converter(AUDIO_S16SYS, info->channels, info->rate);
		ok = converter.InitCheck();
		int firstSection = -1;
		char buffer[8192];
		while (ok && !converter.Full(samples)) {
			int section = 0;
			long got = ov_read(&file, buffer, sizeof(buffer), SDL_BYTEORDER == SDL_BIG_ENDIAN,
				2, 1, &section);
			if (got == 0)
				break;
			if (firstSection < 0)
				firstSection = section;
			// A chained stream whose later part has another layout is not a sound effect.
			ok = got > 0 && section == firstSection
				&& converter.Put(buffer, size_t(got), samples);
		}
		ok = ok && converter.Finish(samples);
	}
	ov_clear(&file);
	return ok;
}


bool
DecodeWav(const uint8* data, size_t length, BPrivate::SoundSamples& samples)
{
	SDL_RWops* stream = SDL_RWFromConstMem(data, int(length));
	if (stream == nullptr)
		return false;
	SDL_AudioSpec spec;
	Uint8* pcm = nullptr;
	Uint32 bytes = 0;
	if (SDL_LoadWAV_RW(stream, 1, &spec, &pcm, &bytes) == nullptr)
		return false;
	Converter converter(spec.format, spec.channels, spec.freq);
	bool ok = converter.InitCheck()
		&& converter.Put(pcm, std::min<size_t>(bytes, converter.MostInput()), samples)
		&& converter.Finish(samples);
	SDL_FreeWAV(pcm);
	return ok;
}

}	// namespace


std::shared_ptr<const BPrivate::SoundSamples>
BPrivate::DecodeSound(const uint8* data, size_t length)
{
	std::function<void()> hook;
	{
		std::lock_guard<std::mutex> lock(sHookLock);
		hook = sDecodeHook;
	}
	if (hook)
		hook();
	if (data == nullptr || length < 12 || length > size_t(INT32_MAX))
		return nullptr;
	std::shared_ptr<SoundSamples> samples(new (std::nothrow) SoundSamples);
	if (!samples)
		return nullptr;
	bool ok = false;
	if (std::memcmp(data, "OggS", 4) == 0)
		ok = DecodeVorbis(data, length, *samples);
	else if (std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
		ok = DecodeWav(data, length, *samples);
	if (!ok || samples->size() < kMixFrameSize)
		return nullptr;
	samples->resize(samples->size() - samples->size() % kMixFrameSize);
	return samples;
}


void
BPrivate::SetSoundDecodeHook(std::function<void()> hook)
{
	std::lock_guard<std::mutex> lock(sHookLock);
	sDecodeHook = std::move(hook);
}

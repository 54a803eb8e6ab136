// Our own small mixer: an SDL audio callback adds the playing voices with SDL_MixAudioFormat.
// It needs nothing beyond SDL and the decoder, so nothing of a larger audio library is
// loaded, before the first sound or after it.

#include "SoundMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const int kMaxVoices = 16;
// The click, win and lose sounds can overlap: at a third of full scale each, even three
// loud ones together do not clip.
const int kVoiceVolume = SDL_MIX_MAXVOLUME / 3;
const Uint16 kDeviceFrames = 1024;

enum device_state { kClosed, kOpening, kOpen, kFailed };

struct Voice {
	std::shared_ptr<const BPrivate::SoundSamples>	samples;
	size_t											position;
	sound_handle									handle;
};

struct Mixer {
	// Guards everything here; the audio callback takes it too, briefly.
	std::mutex				lock;
	std::vector<Voice>		voices;
	device_state			state = kClosed;
	SDL_AudioDeviceID		device = 0;
	std::function<void()>	openHook;
};

// Never destroyed: SDL's audio thread may still call back while the process exits.
Mixer& sMixer = *new Mixer;


void
Mix(void*, Uint8* stream, int length)
{
	std::memset(stream, 0, size_t(length));
	std::lock_guard<std::mutex> lock(sMixer.lock);
	for (auto voice = sMixer.voices.begin(); voice != sMixer.voices.end();) {
		size_t left = voice->samples->size() - voice->position;
		size_t count = std::min(left, size_t(length));
		SDL_MixAudioFormat(stream, voice->samples->data() + voice->position, AUDIO_S16SYS,
			Uint32(count), kVoiceVolume);
		voice->position += count;
		if (voice->position >= voice->samples->size())
			voice = sMixer.voices.erase(voice);
		else
			++voice;
	}
}


void
OpenDevice()
{
	std::function<void()> hook;
	{
		std::lock_guard<std::mutex> lock(sMixer.lock);
		hook = sMixer.openHook;
	}
	if (hook)
		hook();

	SDL_AudioDeviceID device = 0;
	if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
		SDL_AudioSpec wanted;
		SDL_zero(wanted);
		wanted.freq = BPrivate::kMixRate;
		wanted.format = AUDIO_S16SYS;
		wanted.channels = BPrivate::kMixChannels;
		wanted.samples = kDeviceFrames;
		wanted.callback = Mix;
		// No changes allowed: SDL converts our format to the device's itself.
		device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
		if (device == 0)
			SDL_QuitSubSystem(SDL_INIT_AUDIO);
	}
	{
		std::lock_guard<std::mutex> lock(sMixer.lock);
		sMixer.device = device;
		sMixer.state = device != 0 ? kOpen : kFailed;
		if (device == 0)
			sMixer.voices.clear();
	}
	if (device != 0)
		SDL_PauseAudioDevice(device, 0);
}

}	// namespace


status_t
BPrivate::StartVoice(std::shared_ptr<const SoundSamples> samples, sound_handle handle)
{
	if (!samples || samples->empty())
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> lock(sMixer.lock);
	if (sMixer.state == kFailed)
		return B_ERROR;
	if (sMixer.voices.size() >= size_t(kMaxVoices))
		return B_BUSY;
	sMixer.voices.push_back(Voice{std::move(samples), 0, handle});
	if (sMixer.state == kClosed) {
		// Opening a device can take a sound server tens of milliseconds: the window that
		// asked for the sound goes on drawing meanwhile.
		sMixer.state = kOpening;
		std::thread(OpenDevice).detach();
	}
	return B_OK;
}


void
BPrivate::StopVoice(sound_handle handle)
{
	std::lock_guard<std::mutex> lock(sMixer.lock);
	std::erase_if(sMixer.voices, [handle](const Voice& voice) {
		return voice.handle == handle;
	});
}


bool
BPrivate::VoiceIsActive(sound_handle handle)
{
	std::lock_guard<std::mutex> lock(sMixer.lock);
	return std::any_of(sMixer.voices.begin(), sMixer.voices.end(),
		[handle](const Voice& voice) { return voice.handle == handle; });
}


void
BPrivate::SetAudioOpenHook(std::function<void()> hook)
{
	std::lock_guard<std::mutex> lock(sMixer.lock);
	sMixer.openHook = std::move(hook);
}

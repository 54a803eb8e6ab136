// Our own small mixer: an SDL audio callback adds the playing voices with SDL_MixAudioFormat.
// It needs nothing beyond SDL and the decoder, so nothing of a larger audio library is
// loaded, before the first sound or after it (but for ALSA's, whose reports are silenced).

#include "SoundMixer.h"

#include "AudioDeviceSchedule.h"

#include <SDL.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

const int kMaxVoices = 16;
// The click, win and lose sounds can overlap: at a third of full scale each, even three
// loud ones together do not clip.
const int kVoiceVolume = SDL_MIX_MAXVOLUME / 3;
const Uint16 kDeviceFrames = 1024;
// An open device wakes SDL's audio thread for every buffer, playing or paused; reopening
// costs under a millisecond (more with a sound server). Clicks in quick play keep it open,
// a pause to think closes it.
const bigtime_t kQuietTime = 2000000;

struct Voice {
	std::shared_ptr<const BPrivate::SoundSamples>	samples;
	size_t											position;
	sound_handle									handle;
};

struct Mixer {
	// Guards everything here; the audio callback takes it too, briefly.
	std::mutex						lock;
	// The device's thread waits on it for the voices to end.
	std::condition_variable			wake;
	std::vector<Voice>				voices;
	BPrivate::AudioDeviceSchedule	schedule{kQuietTime};
	std::function<void()>			openHook;
};

// Never destroyed: SDL's audio thread may still call back while the process exits.
Mixer& sMixer = *new Mixer;
// Only the device's thread touches it, and one such thread runs at a time.
bool sAudioInitialized = false;


// Expects the lock held.
void
EndVoices(bigtime_t now)
{
	sMixer.schedule.VoicesEnded(now);
	sMixer.wake.notify_one();
}


// SDL's audio thread: no SDL audio call but the mixing itself from here.
void
Mix(void*, Uint8* stream, int length)
{
	std::memset(stream, 0, size_t(length));
	std::lock_guard<std::mutex> lock(sMixer.lock);
	bool playing = !sMixer.voices.empty();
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
	if (playing && sMixer.voices.empty())
		EndVoices(system_time());
}


// Where there is neither a sound card nor a sound server, SDL falls back on ALSA, whose
// library prints every failure of its configuration to standard error: eight lines for
// the first sound of a machine without a card. The failure itself reaches us through SDL;
// the library's own report is dropped, in the one copy of the library that SDL loads too.
void
IgnoreAlsaReport(const char*, int, const char*, int, const char*, ...)
{
}


void
SilenceAlsa()
{
	static bool sTried = false;
	if (sTried)
		return;
	sTried = true;
	// Kept loaded: the handler must outlive every later use of the library by SDL.
	void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
	if (library == nullptr)
		return;
	typedef void (*ErrorHandler)(const char*, int, const char*, int, const char*, ...);
	typedef int (*SetErrorHandler)(ErrorHandler);
	auto setHandler = reinterpret_cast<SetErrorHandler>(
		dlsym(library, "snd_lib_error_set_handler"));
	if (setHandler != nullptr)
		setHandler(IgnoreAlsaReport);
}


SDL_AudioDeviceID
OpenDevice()
{
	SilenceAlsa();
	if (!sAudioInitialized)
		sAudioInitialized = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
	if (!sAudioInitialized)
		return 0;
	SDL_AudioSpec wanted;
	SDL_zero(wanted);
	wanted.freq = BPrivate::kMixRate;
	wanted.format = AUDIO_S16SYS;
	wanted.channels = BPrivate::kMixChannels;
	wanted.samples = kDeviceFrames;
	wanted.callback = Mix;
	// No changes allowed: SDL converts our format to the device's itself.
	SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
	if (device == 0) {
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
		sAudioInitialized = false;
		return 0;
	}
	SDL_PauseAudioDevice(device, 0);
	return device;
}


// The device's own thread: it opens the device, waits while the voices play and closes it
// after the quiet time, every SDL audio call made without the mixer's lock, which the
// callback takes. It ends once the device is closed and nothing waits to play.
void
RunDevice()
{
	SDL_AudioDeviceID device = 0;
	std::unique_lock<std::mutex> lock(sMixer.lock);
	while (true) {
		bigtime_t until;
		switch (sMixer.schedule.Next(system_time(), until)) {
			case BPrivate::AudioDeviceSchedule::kOpen:
			{
				std::function<void()> hook = sMixer.openHook;
				lock.unlock();
				if (hook)
					hook();
				device = OpenDevice();
				lock.lock();
				sMixer.schedule.Opened(device != 0, system_time());
				if (device == 0)
					sMixer.voices.clear();
				break;
			}
			case BPrivate::AudioDeviceSchedule::kWait:
				if (until == B_INFINITE_TIMEOUT)
					sMixer.wake.wait(lock);
				else {
					sMixer.wake.wait_for(lock,
						std::chrono::microseconds(std::max<bigtime_t>(until - system_time(), 0)));
				}
				break;
			case BPrivate::AudioDeviceSchedule::kClose:
				lock.unlock();
				SDL_CloseAudioDevice(device);
				device = 0;
				lock.lock();
				sMixer.schedule.Closed();
				break;
			case BPrivate::AudioDeviceSchedule::kExit:
				return;
		}
	}
}

}	// namespace


status_t
BPrivate::StartVoice(std::shared_ptr<const SoundSamples> samples, sound_handle handle)
{
	if (!samples || samples->empty())
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> lock(sMixer.lock);
	if (sMixer.schedule.Failed())
		return B_ERROR;
	if (sMixer.voices.size() >= size_t(kMaxVoices))
		return B_BUSY;
	sMixer.voices.push_back(Voice{std::move(samples), 0, handle});
	// Opening a device can take a sound server tens of milliseconds: the window that asked
	// for the sound goes on drawing meanwhile.
	if (sMixer.schedule.VoiceAdded()) {
		try {
			std::thread(RunDevice).detach();
		} catch (const std::system_error&) {
			// No thread would ever play or end the voice: its caller would wait forever.
			sMixer.voices.pop_back();
			sMixer.schedule.ThreadNotStarted();
			return B_NO_MEMORY;
		}
	}
	return B_OK;
}


void
BPrivate::StopVoice(sound_handle handle)
{
	std::lock_guard<std::mutex> lock(sMixer.lock);
	size_t stopped = std::erase_if(sMixer.voices, [handle](const Voice& voice) {
		return voice.handle == handle;
	});
	if (stopped > 0 && sMixer.voices.empty())
		EndVoices(system_time());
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


void
BPrivate::SetAudioQuietTime(bigtime_t quietTime)
{
	std::lock_guard<std::mutex> lock(sMixer.lock);
	sMixer.schedule.SetQuietTime(quietTime);
	sMixer.wake.notify_one();
}


bool
BPrivate::AudioDeviceInUse()
{
	std::lock_guard<std::mutex> lock(sMixer.lock);
	return sMixer.schedule.InUse();
}

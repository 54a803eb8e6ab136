// The audio device closes once nothing has played for a while, and opens again for the next
// sound. Through SDL's "disk" driver, which writes the mix of each opening into the file
// named at that opening.
#include <Entry.h>
#include <OS.h>
#include <PlaySound.h>
#include <SoundMixer.h>
#include <SoundRecorder.h>

#include "SoundFixtures.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

using SoundFixtures::RefFor;

namespace {

bool
WaitForClosedDevice()
{
	bigtime_t deadline = system_time() + 10000000;
	while (BPrivate::AudioDeviceInUse()) {
		if (system_time() > deadline)
			return false;
		snooze(5000);
	}
	return true;
}


struct Loudness {
	int		peak = 0;
	// Stereo frames from the first sample that is not silence to the last.
	size_t	frames = 0;
};


Loudness
LoudnessOf(const std::string& mix)
{
	Loudness loudness;
	size_t first = 0;
	size_t last = 0;
	bool found = false;
	for (size_t i = 0; i + 1 < mix.size(); i += 2) {
		int16_t sample;
		std::memcpy(&sample, mix.data() + i, 2);
		if (sample == 0)
			continue;
		loudness.peak = std::max(loudness.peak, std::abs(int(sample)));
		if (!found)
			first = i;
		found = true;
		last = i;
	}
	if (found)
		loudness.frames = (last - first) / 4 + 1;
	return loudness;
}

}	// namespace


TEST(PlaySoundQuietTest, TheDeviceClosesWhenQuietAndASoundAfterwardsIsHeardWhole)
{
	std::string dir = TestEnvironment::MakeTempDir("quiet");
	setenv("SDL_AUDIODRIVER", "disk", 1);
	BPrivate::SetRecordingSounds(false);
	BPrivate::SetAudioQuietTime(100000);
	const double kSeconds = 0.3;
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/square.wav",
		SoundFixtures::SquareWav(kSeconds, 20000)));
	entry_ref square = RefFor(dir + "/square.wav");

	for (const char* name : {"first.raw", "second.raw"}) {
		SCOPED_TRACE(name);
		std::string mixFile = dir + "/" + name;
		setenv("SDL_DISKAUDIOFILE", mixFile.c_str(), 1);
		sound_handle handle = play_sound(&square, true, false, true);
		ASSERT_GT(handle, 0);
		EXPECT_EQ(wait_for_sound(handle), B_OK);
		ASSERT_TRUE(WaitForClosedDevice()) << "nothing plays, yet the device stays open";

		// All of it, tail included, reached the device before it closed.
		Loudness loudness = LoudnessOf(TestEnvironment::ReadFile(mixFile));
		EXPECT_GT(loudness.peak, 4000);
		size_t frames = size_t(kSeconds * BPrivate::kMixRate);
		EXPECT_GE(loudness.frames + 50, frames);
		EXPECT_LE(loudness.frames, frames + 50);
	}

	// A sound stopped before its end closes the device too.
	setenv("SDL_DISKAUDIOFILE", (dir + "/stopped.raw").c_str(), 1);
	sound_handle handle = play_sound(&square, true, false, true);
	ASSERT_GT(handle, 0);
	EXPECT_EQ(stop_sound(handle), B_OK);
	EXPECT_TRUE(WaitForClosedDevice()) << "a stopped sound keeps the device open";
	BPrivate::SetAudioQuietTime(2000000);
}


// With no quiet time the device closes as each sound ends, so sounds from several threads keep
// arriving while it is being closed or its thread ends: each must still be played to its end,
// and the device is opened by one thread at a time.
TEST(PlaySoundQuietTest, SoundsArrivingWhileTheDeviceClosesAreAllPlayed)
{
	std::string dir = TestEnvironment::MakeTempDir("handover");
	setenv("SDL_AUDIODRIVER", "disk", 1);
	setenv("SDL_DISKAUDIOFILE", (dir + "/mix.raw").c_str(), 1);
	BPrivate::SetRecordingSounds(false);
	BPrivate::SetAudioQuietTime(0);
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/short.wav",
		SoundFixtures::SquareWav(0.02, 20000)));
	entry_ref sound = RefFor(dir + "/short.wav");

	std::atomic<int> opening(0);
	std::atomic<int> opens(0);
	std::atomic<bool> overlapped(false);
	BPrivate::SetAudioOpenHook([&]() {
		if (opening.fetch_add(1) != 0)
			overlapped = true;
		opens++;
		snooze(1000);
		opening--;
	});

	const int kThreads = 4;
	const int kSounds = 15;
	std::atomic<int> refused(0);
	std::atomic<sound_handle> lastRefusal(0);
	std::atomic<int> lost(0);
	std::vector<std::thread> players;
	for (int t = 0; t < kThreads; t++) {
		players.emplace_back([&, t]() {
			std::minstd_rand random(t + 1);
			for (int i = 0; i < kSounds; i++) {
				sound_handle handle = play_sound(&sound, true, false, true);
				if (handle <= 0) {
					refused++;
					lastRefusal = handle;
					continue;
				}
				// Some are stopped at once, which ends the voices without the callback.
				if (random() % 4 == 0)
					stop_sound(handle);
				bigtime_t deadline = system_time() + 5000000;
				while (BPrivate::VoiceIsActive(handle) && system_time() < deadline)
					snooze(1000);
				if (BPrivate::VoiceIsActive(handle)) {
					lost++;
					break;
				}
				snooze(bigtime_t(random() % 40000));
			}
		});
	}
	for (std::thread& player : players)
		player.join();

	EXPECT_EQ(refused.load(), 0) << "the last refusal: " << lastRefusal.load();
	EXPECT_EQ(lost.load(), 0) << "sounds taken yet never played to their end";
	EXPECT_TRUE(WaitForClosedDevice());
	EXPECT_FALSE(overlapped.load()) << "two threads opened the device at once";
	EXPECT_GT(opens.load(), 1) << "the device never closed between the sounds";
	BPrivate::SetAudioOpenHook(nullptr);
	BPrivate::SetAudioQuietTime(2000000);
}

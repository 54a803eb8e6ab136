// Plays through SDL's "disk" audio driver, which writes the mix into a file, so the test
// can look at what a player would have heard.
#include <Entry.h>
#include <PlaySound.h>
#include <SoundRecorder.h>

#include "SoundFixtures.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

using SoundFixtures::RefFor;


TEST(PlaySoundDeviceTest, MixesOverlappingSoundsWithoutClippingAndRefusesBadFiles)
{
	std::string dir = TestEnvironment::MakeTempDir("device");
	std::string mixFile = dir + "/mix.raw";
	setenv("SDL_AUDIODRIVER", "disk", 1);
	setenv("SDL_DISKAUDIOFILE", mixFile.c_str(), 1);
	BPrivate::SetRecordingSounds(false);

	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/loud.wav", SoundFixtures::SquareWav(0.3)));
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/broken.ogg", "OggS but not really"));
	entry_ref loud = RefFor(dir + "/loud.wav");

	EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device opens with the first sound";

	// The same loud sound three times at once, as a click during a win and a loss could.
	sound_handle handles[3];
	for (sound_handle& handle : handles) {
		handle = play_sound(&loud, true, false, true);
		ASSERT_GT(handle, 0) << SDL_GetError();
	}
	for (sound_handle handle : handles)
		EXPECT_EQ(wait_for_sound(handle), B_OK);
	EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);

	entry_ref tone = RefFor(SoundFixtures::TonePath());
	sound_handle toneHandle = play_sound(&tone, true, false, true);
	EXPECT_GT(toneHandle, 0);
	EXPECT_EQ(stop_sound(toneHandle), B_OK);

	// A file that is no sound is found out off the caller's thread: the first time it plays
	// nothing, and afterwards it is refused at once.
	entry_ref broken = RefFor(dir + "/broken.ogg");
	sound_handle unplayable = play_sound(&broken, true, false, true);
	EXPECT_EQ(wait_for_sound(unplayable), B_OK);
	EXPECT_LT(play_sound(&broken, true, false, true), 0);
	entry_ref missing = RefFor(dir + "/missing.wav");
	EXPECT_LT(play_sound(&missing, true, false, true), 0);
	EXPECT_TRUE(BPrivate::RecordedSounds().empty());

	// The mix is signed 16-bit: it must be loud, yet never at the limits.
	std::string mix = TestEnvironment::ReadFile(mixFile);
	ASSERT_GT(mix.size(), 1000u);
	int peak = 0;
	int clipped = 0;
	for (size_t i = 0; i + 1 < mix.size(); i += 2) {
		int16_t sample;
		std::memcpy(&sample, mix.data() + i, 2);
		peak = std::max(peak, std::abs(int(sample)));
		if (sample == 32767 || sample == -32768)
			clipped++;
	}
	EXPECT_GT(peak, 8000);
	EXPECT_EQ(clipped, 0);
}

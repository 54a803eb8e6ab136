// An audio device that cannot be opened: the sounds taken while it was tried end, and the
// sounds asked for afterwards are refused rather than waited for.
#include <Entry.h>
#include <OS.h>
#include <PlaySound.h>
#include <SoundMixer.h>
#include <SoundRecorder.h>

#include "SoundFixtures.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

TEST(PlaySoundFailTest, SoundsEndAndLaterOnesAreRefusedWhenTheDeviceDoesNotOpen)
{
	setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
	BPrivate::SetRecordingSounds(false);
	entry_ref tone;
	ASSERT_EQ(get_ref_for_path(SoundFixtures::TonePath().c_str(), &tone), B_OK);

	// Taken at once: the device is tried on its own thread.
	sound_handle first = play_sound(&tone, true, false, true);
	ASSERT_GT(first, 0);
	bigtime_t deadline = system_time() + 10000000;
	while (BPrivate::VoiceIsActive(first) && system_time() < deadline)
		snooze(1000);
	EXPECT_FALSE(BPrivate::VoiceIsActive(first)) << "a sound that cannot play never ends";
	EXPECT_EQ(wait_for_sound(first), B_OK);
	EXPECT_FALSE(BPrivate::AudioDeviceInUse());
	EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

	EXPECT_EQ(play_sound(&tone, true, false, true), B_ERROR);
	EXPECT_FALSE(BPrivate::AudioDeviceInUse());
}

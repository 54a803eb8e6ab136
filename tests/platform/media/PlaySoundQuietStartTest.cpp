// The real audio device, through SDL's own choice of driver: where there is neither a sound
// card nor a sound server, the first sound is not heard and nothing is printed either (the
// ALSA library, which SDL probes, writes its complaints to standard error by default).
#include <Entry.h>
#include <OS.h>
#include <PlaySound.h>
#include <SoundMixer.h>
#include <SoundRecorder.h>

#include "SoundFixtures.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

TEST(PlaySoundQuietStartTest, TheFirstSoundsPrintNothingWhateverTheDeviceDoes)
{
	unsetenv("SDL_AUDIODRIVER");
	BPrivate::SetRecordingSounds(false);
	entry_ref tone;
	ASSERT_EQ(get_ref_for_path(SoundFixtures::TonePath().c_str(), &tone), B_OK);

	std::string errors = TestEnvironment::MakeTempDir("quiet") + "/stderr";
	fflush(stderr);
	int saved = dup(STDERR_FILENO);
	int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
	ASSERT_GE(saved, 0);
	ASSERT_GE(file, 0);
	dup2(file, STDERR_FILENO);
	close(file);

	// Twice, with the device closed in between, as two clicks apart would.
	BPrivate::SetAudioQuietTime(10000);
	bool played = false;
	for (int round = 0; round < 2; round++) {
		sound_handle handle = play_sound(&tone, true, false, true);
		if (handle > 0) {
			played = true;
			wait_for_sound(handle);
		}
		bigtime_t deadline = system_time() + 10000000;
		while (BPrivate::AudioDeviceInUse() && system_time() < deadline)
			snooze(1000);
	}

	fflush(stderr);
	dup2(saved, STDERR_FILENO);
	close(saved);
	EXPECT_FALSE(BPrivate::AudioDeviceInUse());
	EXPECT_TRUE(played) << "the first sound is taken, heard or not";
	EXPECT_EQ(TestEnvironment::ReadFile(errors), "");
}

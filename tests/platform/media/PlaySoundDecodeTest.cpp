// Sounds are decoded off the thread that plays them, each file once: a ten-minute click.ogg
// was decoded again on every click, on the window's thread (ten clicks: 4.4 s of CPU).
#include <Entry.h>
#include <PlaySound.h>
#include <SoundDecoder.h>
#include <SoundMixer.h>
#include <SoundRecorder.h>

#include "SoundFixtures.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <thread>

using SoundFixtures::RefFor;

namespace {

// Set on the threads that stand for windows (and on the test's own).
thread_local bool tPlaysSounds = false;

// Counts the decodings and those run on a thread that plays sounds, and holds them back
// while closed.
class DecodeGate {
public:
	DecodeGate()
	{
		BPrivate::SetSoundDecodeHook([this]() {
			std::unique_lock<std::mutex> lock(fLock);
			fDecodings++;
			if (tPlaysSounds)
				fOnAPlayingThread++;
			fChanged.notify_all();
			fChanged.wait_for(lock, std::chrono::seconds(20), [this] { return fOpen; });
		});
	}

	~DecodeGate()
	{
		Open();
		BPrivate::SetSoundDecodeHook(nullptr);
	}

	void Open()
	{
		std::lock_guard<std::mutex> lock(fLock);
		fOpen = true;
		fChanged.notify_all();
	}

	bool WaitForDecodings(int count)
	{
		std::unique_lock<std::mutex> lock(fLock);
		return fChanged.wait_for(lock, std::chrono::seconds(10),
			[this, count] { return fDecodings >= count; });
	}

	int Decodings()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fDecodings;
	}

	int OnAPlayingThread()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fOnAPlayingThread;
	}

private:
	std::mutex					fLock;
	std::condition_variable		fChanged;
	int							fDecodings = 0;
	int							fOnAPlayingThread = 0;
	bool						fOpen = false;
};


// play_sound from a thread that stands for a window's, given a few seconds to return.
sound_handle
PlayFromAWindow(const entry_ref& ref, bool* returned)
{
	std::future<sound_handle> result = std::async(std::launch::async, [ref]() {
		tPlaysSounds = true;
		return play_sound(&ref, true, false, true);
	});
	*returned = result.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
	return result.get();
}

}	// namespace


TEST(PlaySoundDecodeTest, EachFileIsDecodedOnceAndNeverOnTheThreadThatPlaysIt)
{
	setenv("SDL_AUDIODRIVER", "dummy", 1);
	BPrivate::SetRecordingSounds(false);
	std::string dir = TestEnvironment::MakeTempDir("decode");
	std::string clickPath = dir + "/click.ogg";
	ASSERT_TRUE(TestEnvironment::WriteFile(clickPath, SoundFixtures::SineOgg(0.2)));
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/broken.ogg", "OggS but not really"));
	entry_ref click = RefFor(clickPath);
	entry_ref broken = RefFor(dir + "/broken.ogg");

	tPlaysSounds = true;
	DecodeGate gate;
	// The decoding is held back, yet the sound is taken at once and counts as playing.
	bool returned = false;
	sound_handle first = PlayFromAWindow(click, &returned);
	EXPECT_TRUE(returned) << "play_sound waited for the decoding";
	ASSERT_GT(first, 0);
	ASSERT_TRUE(gate.WaitForDecodings(1));
	sound_handle second = play_sound(&click, true, false, true);
	sound_handle stopped = play_sound(&click, true, false, true);
	ASSERT_GT(second, 0);
	ASSERT_GT(stopped, 0);
	EXPECT_EQ(stop_sound(stopped), B_OK);

	gate.Open();
	EXPECT_EQ(wait_for_sound(first), B_OK);
	EXPECT_EQ(wait_for_sound(second), B_OK);
	EXPECT_EQ(wait_for_sound(stopped), B_OK);
	for (int i = 0; i < 5; i++) {
		sound_handle again = play_sound(&click, true, false, true);
		EXPECT_GT(again, 0);
		stop_sound(again);
	}
	EXPECT_EQ(gate.Decodings(), 1) << "the click is decoded once";

	// A file that is no sound is found out once, off the caller's thread; it plays nothing
	// then and is refused at once from then on, without being decoded again.
	sound_handle unplayable = PlayFromAWindow(broken, &returned);
	EXPECT_TRUE(returned);
	EXPECT_EQ(wait_for_sound(unplayable), B_OK);
	EXPECT_EQ(gate.Decodings(), 2);
	for (int i = 0; i < 3; i++)
		EXPECT_EQ(play_sound(&broken, true, false, true), B_MEDIA_BAD_FORMAT);
	EXPECT_EQ(gate.Decodings(), 2) << "the refusal is kept";
	EXPECT_EQ(gate.OnAPlayingThread(), 0);
}

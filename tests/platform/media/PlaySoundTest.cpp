/*
 * Drives play_sound in recording mode, where an accepted sound is noted by its path and the audio
 * device stays shut. Before each test the fixture empties the record and writes a short click.wav
 * into a new directory; the test then asks for sounds and compares the record with its requests.
 * The record belongs to the library and not to the fixture, so clearing, playing and reading must
 * happen in that order.
 */
#include <Entry.h>
#include <Path.h>
#include <PlaySound.h>
#include <SoundRecorder.h>

#include "SoundFixtures.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <map>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using SoundFixtures::RefFor;

namespace {

std::vector<std::string>
Recorded()
{
	std::vector<std::string> paths;
	for (const BString& path : BPrivate::RecordedSounds())
		paths.push_back(path.String());
	return paths;
}


class PlaySoundTest : public testing::Test {
protected:
	void SetUp() override
	{
		// A failed ASSERT in SetUp makes gtest skip the test body, so outside recording mode no
		// test here goes on to play anything.
		ASSERT_TRUE(BPrivate::IsRecordingSounds()) << "tests run with TALVANE_AUDIO=record";
		BPrivate::ClearRecordedSounds();
		fDir = TestEnvironment::MakeTempDir("sounds");
		ASSERT_TRUE(TestEnvironment::WriteFile(fDir + "/click.wav",
			SoundFixtures::SquareWav(0.05)));
	}

	std::string	fDir;
};

}	// namespace


TEST_F(PlaySoundTest, RecordsEachAcceptedSoundInOrder)
{
	entry_ref click = RefFor(fDir + "/click.wav");
	entry_ref tone = RefFor(SoundFixtures::TonePath());

	// The click is asked for twice, around the tone: the record must keep duplicates and their
	// order, and the same file must get a new handle each time.
	sound_handle first = play_sound(&click, true, false, true);
	sound_handle second = play_sound(&tone, true, false, true);
	sound_handle third = play_sound(&click, true, false, true);
	EXPECT_GT(first, 0);
	EXPECT_GT(second, 0);
	EXPECT_GT(third, 0);
	EXPECT_NE(first, third);

	// TonePath() is built from __FILE__, which may be relative, so the expected text is read back
	// from the ref instead.
	std::vector<std::string> expected = {
		fDir + "/click.wav", BPath(&tone).Path(), fDir + "/click.wav",
	};
	EXPECT_EQ(Recorded(), expected);

	BPrivate::ClearRecordedSounds();
	EXPECT_TRUE(BPrivate::RecordedSounds().empty());
}


TEST_F(PlaySoundTest, RecordingNeverOpensTheAudioDevice)
{
	entry_ref click = RefFor(fDir + "/click.wav");
	ASSERT_GT(play_sound(&click, true, false, true), 0);
	EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}


TEST_F(PlaySoundTest, RefusesWhatIsNoSoundFileAndRecordsNothing)
{
	ASSERT_EQ(mkdir((fDir + "/folder.ogg").c_str(), 0755), 0);
	ASSERT_EQ(mkfifo((fDir + "/pipe.ogg").c_str(), 0600), 0);

	for (const char* name : {"missing.ogg", "folder.ogg", "pipe.ogg"}) {
		SCOPED_TRACE(name);
		std::string path = fDir + "/" + name;
		entry_ref ref = RefFor(path);
		// Opening a pipe that has no writer can block for ever, so the call runs on its own thread
		// with its own copy of the ref, and a hang becomes a failure after ten seconds.
		std::future<sound_handle> result = std::async(std::launch::async, [ref]() {
			return play_sound(&ref, true, false, true);
		});
		if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
			ADD_FAILURE() << "play_sound blocked";
			// On Linux, opening a pipe for both reading and writing doesn't block and supplies the
			// missing writer, which frees a thread stuck in open(). The descriptor is held until
			// that thread has finished.
			int release = open(path.c_str(), O_RDWR | O_NONBLOCK);
			result.wait();
			if (release >= 0)
				close(release);
		}
		EXPECT_LT(result.get(), 0);
	}

	entry_ref nothing;
	EXPECT_LT(play_sound(&nothing, true, false, true), 0);
	EXPECT_LT(play_sound(nullptr, true, false, true), 0);
	EXPECT_TRUE(BPrivate::RecordedSounds().empty());
}


TEST_F(PlaySoundTest, RecordsFromManyThreadsAtOnce)
{
	const int kThreads = 4;
	const int kSoundsEach = 100;
	std::vector<std::string> paths;
	for (int i = 0; i < kThreads; i++) {
		paths.push_back(fDir + "/sound" + std::to_string(i) + ".wav");
		ASSERT_TRUE(TestEnvironment::WriteFile(paths.back(), SoundFixtures::SquareWav(0.01)));
	}

	std::vector<std::thread> threads;
	for (int i = 0; i < kThreads; i++) {
		// The index is captured by value because the loop goes on changing it; the paths are
		// complete before the first thread starts and outlive the joins.
		threads.emplace_back([&paths, i]() {
			entry_ref ref = RefFor(paths[size_t(i)]);
			for (int n = 0; n < kSoundsEach; n++)
				play_sound(&ref, true, false, true);
		});
	}
	for (std::thread& thread : threads)
		thread.join();

	// The threads interleave freely, so the 400 entries are counted for each path and their order
	// is ignored.
	std::map<std::string, int> counts;
	for (const std::string& path : Recorded())
		counts[path]++;
	// Checked before the loop below, because counts[path] would insert a missing path with a count
	// of zero.
	ASSERT_EQ(counts.size(), size_t(kThreads));
	for (const std::string& path : paths)
		EXPECT_EQ(counts[path], kSoundsEach) << path;
}

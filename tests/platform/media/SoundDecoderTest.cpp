#include <SoundDecoder.h>

#include "SoundFixtures.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// The length travels with the pointer, so zero bytes inside the data don't cut it short.
std::shared_ptr<const BPrivate::SoundSamples>
Decode(const std::string& bytes)
{
	return BPrivate::DecodeSound(reinterpret_cast<const uint8*>(bytes.data()), bytes.size());
}

}	// namespace


TEST(SoundDecoderTest, ConvertsWavAndVorbisToStereoAtTheMixRate)
{
	// 0.2 s of mono at 22050 Hz becomes 0.2 s of stereo at 44100 Hz.
	std::shared_ptr<const BPrivate::SoundSamples> wav = Decode(SoundFixtures::SquareWav(0.2));
	ASSERT_TRUE(wav);
	size_t frames = wav->size() / BPrivate::kMixFrameSize;
	// At 44100 Hz, 0.2 s is 8820 frames; the tolerance of 441 leaves room for what the rate
	// conversion adds or drops at the ends.
	EXPECT_NEAR(double(frames), 0.2 * BPrivate::kMixRate, 0.01 * BPrivate::kMixRate);
	EXPECT_EQ(wav->size() % BPrivate::kMixFrameSize, 0u);

	std::shared_ptr<const BPrivate::SoundSamples> ogg
		= Decode(TestEnvironment::ReadFile(SoundFixtures::TonePath()));
	ASSERT_TRUE(ogg);
	EXPECT_NEAR(double(ogg->size() / BPrivate::kMixFrameSize), 0.15 * BPrivate::kMixRate,
		0.02 * BPrivate::kMixRate);
	int16_t peak = 0;
	for (size_t i = 0; i + 1 < ogg->size(); i += 2) {
		// Samples are stored low byte first, so the bytes 0x34, 0x12 give 0x1234; the cast to
		// int16_t restores the sign.
		int16_t sample = int16_t((*ogg)[i] | ((*ogg)[i + 1] << 8));
		peak = std::max<int16_t>(peak, int16_t(std::abs(sample)));
	}
	EXPECT_GT(peak, 1000) << "the tone is decoded, not silence";
}


TEST(SoundDecoderTest, RefusesWhatIsNoSoundWithoutCrashing)
{
	std::string ogg = TestEnvironment::ReadFile(SoundFixtures::TonePath());
	std::string wav = SoundFixtures::SquareWav(0.1);
	std::string noChannels = wav;
	// In the header SquareWav writes, bytes 22 and 23 hold the channel count and bytes 24 to 27
	// the sample rate. A decoder that divides by either would fail on zero.
	noChannels[22] = 0;
	noChannels[23] = 0;
	std::string noRate = wav;
	for (int i = 24; i < 28; i++)
		noRate[size_t(i)] = 0;
	struct Case {
		const char*	name;
		std::string	bytes;
	} cases[] = {
		{"empty", ""},
		{"short", "OggS"},
		{"ogg magic only", "OggS but not really, just text after it"},
		{"ogg headers cut", ogg.substr(0, 40)},
		{"riff without wave", "RIFF\x10\0\0\0ABCDfmt " + std::string(32, '\0')},
		{"wav header cut", wav.substr(0, 30)},
		{"wav without channels", noChannels},
		{"wav without rate", noRate},
		{"text", "this is not a sound file at all"},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		EXPECT_FALSE(Decode(test.bytes));
	}
	// A file cut in its audio data keeps what decoded, or is refused; it never crashes.
	Decode(ogg.substr(0, ogg.size() / 2));
	// The header survives this cut but promises too much: it announces 4410 bytes of audio, and
	// only 2183 follow.
	Decode(wav.substr(0, wav.size() / 2));
	EXPECT_FALSE(BPrivate::DecodeSound(nullptr, 100));
}


// A theme's sound may be minutes long: it is held to its first half minute, and decoded no
// further, whatever its format.
TEST(SoundDecoderTest, ALongSoundIsHeldToItsFirstHalfMinute)
{
	struct Case {
		const char*	name;
		std::string	bytes;
		double		seconds;
	} cases[] = {
		{"ten seconds of WAV", SoundFixtures::SquareWav(10, 8000, 8000), 10},
		{"forty seconds of WAV", SoundFixtures::SquareWav(40, 8000, 8000), 30},
		{"ten minutes of WAV", SoundFixtures::SquareWav(600, 8000, 8000), 30},
		{"forty seconds of OGG", SoundFixtures::SineOgg(40), 30},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		ASSERT_FALSE(test.bytes.empty());
		std::shared_ptr<const BPrivate::SoundSamples> samples = Decode(test.bytes);
		ASSERT_TRUE(samples);
		EXPECT_NEAR(double(samples->size() / BPrivate::kMixFrameSize),
			test.seconds * BPrivate::kMixRate, 0.01 * BPrivate::kMixRate);
	}
}


// The first sounds of a game may be asked for from several windows at once: the first
// conversions in a process must not trip over one another.
TEST(SoundDecoderTest, DecodesOnManyThreadsAtOnceTheFirstTime)
{
	const int kThreads = 8;
	std::string wav = SoundFixtures::SquareWav(0.05);
	std::atomic<int> ready(0);
	std::atomic<int> failed(0);
	std::vector<std::thread> threads;
	for (int t = 0; t < kThreads; t++) {
		threads.emplace_back([&]() {
			ready++;
			// Holds each thread until all eight have arrived, so the decodes overlap instead of
			// running one after another.
			while (ready.load() < kThreads)
				std::this_thread::yield();
			std::shared_ptr<const BPrivate::SoundSamples> samples = Decode(wav);
			if (!samples || samples->empty())
				failed++;
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(failed.load(), 0);
}

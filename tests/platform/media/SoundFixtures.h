#ifndef SOUND_FIXTURES_H
#define SOUND_FIXTURES_H

// Sound files for the media tests: WAV written here, a tiny OGG beside this file.

#include <Entry.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace SoundFixtures {

// The entry_ref play_sound takes, for a path that may not exist (a ref to nothing).
inline entry_ref
RefFor(const std::string& path)
{
	entry_ref ref;
	get_ref_for_path(path.c_str(), &ref);
	return ref;
}

// A mono 16-bit WAV of a square wave at the given amplitude (32767 is full scale).
inline std::string
SquareWav(double seconds, int amplitude = 32767, int rate = 22050)
{
	auto put16 = [](std::string& out, uint32_t v) {
		out += char(v & 0xff);
		out += char((v >> 8) & 0xff);
	};
	auto put32 = [&](std::string& out, uint32_t v) {
		put16(out, v & 0xffff);
		put16(out, v >> 16);
	};
	uint32_t frames = uint32_t(seconds * rate);
	std::string data;
	for (uint32_t i = 0; i < frames; i++)
		put16(data, uint32_t(int16_t((i / 25) % 2 ? amplitude : -amplitude)) & 0xffff);

	std::string out = "RIFF";
	put32(out, uint32_t(36 + data.size()));
	out += "WAVEfmt ";
	put32(out, 16);
	put16(out, 1);				// PCM
	put16(out, 1);				// mono
	put32(out, uint32_t(rate));
	put32(out, uint32_t(rate * 2));
	put16(out, 2);
	put16(out, 16);
	out += "data";
	put32(out, uint32_t(data.size()));
	return out + data;
}


// tests/platform/media/data/tone.ogg: 0.15 s of a sine tone.
inline std::string
TonePath()
{
	return (std::filesystem::path(__FILE__).parent_path() / "data" / "tone.ogg").string();
}

}	// namespace SoundFixtures

#endif	// SOUND_FIXTURES_H

#ifndef SOUND_FIXTURES_H
#define SOUND_FIXTURES_H

// Sound files for the media tests: WAV and OGG written here, a tiny OGG beside this file.

#include <Entry.h>

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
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


// A mono OGG Vorbis file of a sine tone, encoded at a low quality (quick to make).
inline std::string
SineOgg(double seconds, int rate = 22050)
{
	vorbis_info info;
	vorbis_info_init(&info);
	if (vorbis_encode_init_vbr(&info, 1, rate, 0.0f) != 0) {
		vorbis_info_clear(&info);
		return std::string();
	}
	vorbis_comment comment;
	vorbis_comment_init(&comment);
	vorbis_dsp_state dsp;
	vorbis_analysis_init(&dsp, &info);
	vorbis_block block;
	vorbis_block_init(&dsp, &block);
	ogg_stream_state stream;
	ogg_stream_init(&stream, 1);

	std::string out;
	auto append = [&out](const ogg_page& page) {
		out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
		out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
	};
	ogg_packet header, commentHeader, codeHeader;
	vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
	ogg_stream_packetin(&stream, &header);
	ogg_stream_packetin(&stream, &commentHeader);
	ogg_stream_packetin(&stream, &codeHeader);
	ogg_page page;
	while (ogg_stream_flush(&stream, &page) != 0)
		append(page);

	const long kFramesAtOnce = 4096;
	long frames = long(seconds * rate);
	for (long done = 0; done <= frames; done += kFramesAtOnce) {
		long count = std::min(kFramesAtOnce, frames - done);
		if (count > 0) {
			float** buffer = vorbis_analysis_buffer(&dsp, int(count));
			for (long i = 0; i < count; i++)
				buffer[0][i] = 0.5f * std::sin(float(done + i) * 440.0f * 6.2831853f / rate);
		}
		vorbis_analysis_wrote(&dsp, int(std::max(count, 0L)));
		while (vorbis_analysis_blockout(&dsp, &block) == 1) {
			vorbis_analysis(&block, nullptr);
			vorbis_bitrate_addblock(&block);
			ogg_packet packet;
			while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
				ogg_stream_packetin(&stream, &packet);
				while (ogg_stream_pageout(&stream, &page) != 0)
					append(page);
			}
		}
	}
	while (ogg_stream_flush(&stream, &page) != 0)
		append(page);

	ogg_stream_clear(&stream);
	vorbis_block_clear(&block);
	vorbis_dsp_clear(&dsp);
	vorbis_comment_clear(&comment);
	vorbis_info_clear(&info);
	return out;
}


// tests/platform/media/data/tone.ogg: 0.15 s of a sine tone.
inline std::string
TonePath()
{
	return (std::filesystem::path(__FILE__).parent_path() / "data" / "tone.ogg").string();
}

}	// namespace SoundFixtures

#endif	// SOUND_FIXTURES_H

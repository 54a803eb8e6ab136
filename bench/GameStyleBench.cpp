// Theme loading runs synchronously in the main window's thread when the player picks a
// theme, and TileRect runs for every tile on every redraw: both should stay cheap.
#include "GameStyle.h"

#include <AppPrivate.h>
#include <Application.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

namespace {

// The themes copied beside this program at build time.
GameStyle*
Style()
{
	static GameStyle* sStyle = NULL;
	if (sStyle == NULL) {
		setenv("TALVANE_DISPLAY", "headless", 0);
		setenv("TALVANE_AUDIO", "record", 0);
		new BApplication("application/x-vnd.zq-Talvane");
		sStyle = new GameStyle(NULL);
	}
	return sStyle;
}


void
LoadThemeFolder(benchmark::State& state, const char* name)
{
	GameStyle* style = Style();
	if (!style->SetStyle(name)) {
		state.SkipWithError("theme folder not found beside the program");
		return;
	}
	for (auto _ : state) {
		bool loaded = style->SetStyle(name);
		style->ReleaseRetiredFaces();
		benchmark::DoNotOptimize(loaded);
	}
}


void
BM_LoadLargeTheme(benchmark::State& state)
{
	LoadThemeFolder(state, "Large");
}
BENCHMARK(BM_LoadLargeTheme)->Unit(benchmark::kMillisecond);


void
BM_LoadMidnightTheme(benchmark::State& state)
{
	LoadThemeFolder(state, "Midnight");
}
BENCHMARK(BM_LoadMidnightTheme)->Unit(benchmark::kMillisecond);


std::string
Chunk(const char* type, const std::string& data)
{
	auto bigEndian = [](uint32_t value) {
		return std::string{char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
	};
	std::string typeAndData = std::string(type, 4) + data;
	uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()),
		uInt(typeAndData.size()));
	return bigEndian(uint32_t(data.size())) + typeAndData + bigEndian(uint32_t(crc));
}


// A 256 x 256 PNG (the largest a theme may use) of about 1 MB whose picture stream inflates
// to a gigabyte of zeros. Each megabyte of zeros is compressed on its own (a full flush), so
// one compressed megabyte repeated makes the stream, and the checksum is that of the zeros.
std::string
BombPng()
{
	const uInt kMegabyte = 1 << 20;
	const uint32_t kMegabytes = 1024;
	std::vector<Bytef> zeros(kMegabyte, 0);
	std::vector<Bytef> out(2 * kMegabyte);
	z_stream stream = {};
	deflateInit(&stream, Z_BEST_COMPRESSION);
	auto compress = [&](uInt size, int flush) {
		stream.next_in = zeros.data();
		stream.avail_in = size;
		stream.next_out = out.data();
		stream.avail_out = uInt(out.size());
		deflate(&stream, flush);
		return std::string(reinterpret_cast<char*>(out.data()), out.size() - stream.avail_out);
	};
	std::string picture = compress(kMegabyte, Z_FULL_FLUSH);
	std::string repeated = compress(kMegabyte, Z_FULL_FLUSH);
	for (uint32_t i = 1; i < kMegabytes; i++)
		picture += repeated;
	std::string end = compress(0, Z_FINISH);
	deflateEnd(&stream);
	uint32_t zerosChecksum = ((kMegabytes * kMegabyte) % 65521) << 16 | 1;
	end.replace(end.size() - 4, 4, std::string{char(zerosChecksum >> 24),
		char(zerosChecksum >> 16), char(zerosChecksum >> 8), char(zerosChecksum)});
	picture += end;

	// 256 x 256, 8-bit RGBA, not interlaced.
	std::string header{0, 0, 1, 0, 0, 0, 1, 0, 8, 6, 0, 0, 0};
	std::string png("\x89PNG\r\n\x1a\n", 8);
	png += Chunk("IHDR", header);
	for (size_t at = 0; at < picture.size(); at += 65536)
		png += Chunk("IDAT", picture.substr(at, 65536));
	return png + Chunk("IEND", "");
}


// A theme of 33 such images, beside a stand-in executable, read by a style of its own.
GameStyle*
BombStyle()
{
	static GameStyle* sStyle = nullptr;
	if (sStyle != nullptr)
		return sStyle;
	Style();
	char root[] = "/tmp/talvane-bombs-XXXXXX";
	if (mkdtemp(root) == nullptr)
		return nullptr;
	std::string theme = std::string(root) + "/themes/Bombs";
	mkdir((std::string(root) + "/themes").c_str(), 0755);
	mkdir(theme.c_str(), 0755);
	std::vector<std::string> names = {"unmarked", "down", "tilebase", "hit", "mine",
		"notmine", "flag", "question", "smileybase", "smileybasedown", "smiley-win",
		"smiley-windown", "smiley-lose", "smiley-losedown", "smiley-worry"};
	for (int i = 1; i <= 8; i++)
		names.push_back("mine" + std::to_string(i));
	for (int i = 0; i <= 9; i++)
		names.push_back("led" + std::to_string(i));
	std::string bomb = BombPng();
	for (const std::string& name : names)
		std::ofstream(theme + "/" + name + ".png", std::ios::binary) << bomb;
	std::string executable = std::string(root) + "/Talvane";
	std::ofstream(executable.c_str());
	BPrivate::SetExecutablePathForTesting(executable.c_str());
	sStyle = new GameStyle(nullptr);
	BPrivate::SetExecutablePathForTesting(nullptr);
	return sStyle;
}


// Images within every limit whose picture data inflates to a gigabyte each: loading must
// cost what their size does, not what they inflate to.
void
BM_LoadThemeOfDecompressionBombs(benchmark::State& state)
{
	GameStyle* style = BombStyle();
	if (style == nullptr || !style->SetStyle("Bombs")) {
		state.SkipWithError("could not make the theme");
		return;
	}
	for (auto _ : state) {
		bool loaded = style->SetStyle("Bombs");
		style->ReleaseRetiredFaces();
		benchmark::DoNotOptimize(loaded);
	}
}
BENCHMARK(BM_LoadThemeOfDecompressionBombs)->Unit(benchmark::kMillisecond);


void
BM_LoadBuiltInSet(benchmark::State& state)
{
	GameStyle* style = Style();
	for (auto _ : state) {
		bool loaded = style->SetStyle(NULL);
		style->ReleaseRetiredFaces();
		benchmark::DoNotOptimize(loaded);
	}
}
BENCHMARK(BM_LoadBuiltInSet)->Unit(benchmark::kMillisecond);


// One expert board's worth of tile rectangles, as a full redraw asks for them.
void
BM_TileRectExpertBoard(benchmark::State& state)
{
	GameStyle* style = Style();
	style->SetStyle(NULL);
	for (auto _ : state) {
		for (int32 y = 0; y < 16; y++) {
			for (int32 x = 0; x < 30; x++) {
				BRect r = style->TileRect(x, y);
				benchmark::DoNotOptimize(r);
			}
		}
	}
}
BENCHMARK(BM_TileRectExpertBoard);

}	// namespace

BENCHMARK_MAIN();

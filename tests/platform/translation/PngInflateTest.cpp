// How much of a PNG's picture stream the decoder inflates. A stream may go on long after the
// last row: two 1 MB files of 256 x 256 pixels whose stream is a gigabyte of zeros held up
// the first window for 5 s. Every inflate call libpng makes passes through this program's
// own inflate, which counts what comes out.
#include <Bitmap.h>
#include <ImageDecoder.h>

#include "ImageFixtures.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>
#include <string>
#include <zlib.h>

namespace {

uint64_t sInflated = 0;

}	// namespace


extern "C" int
inflate(z_streamp stream, int flush)
{
	using Inflate = int (*)(z_streamp, int);
	static Inflate sReal = reinterpret_cast<Inflate>(dlsym(RTLD_NEXT, "inflate"));
	uLong before = stream->total_out;
	int result = sReal(stream, flush);
	sInflated += stream->total_out - before;
	return result;
}


namespace {

uint32_t
Adler32(const std::string& bytes)
{
	uint32_t a = 1;
	uint32_t b = 0;
	for (unsigned char c : bytes) {
		a = (a + c) % 65521;
		b = (b + a) % 65521;
	}
	return (b << 16) | a;
}


// A zlib stream of stored blocks holding the bytes.
std::string
StoredStream(const std::string& bytes)
{
	std::string stream("\x78\x01", 2);
	const size_t kMostPerBlock = 65535;
	for (size_t at = 0; at < bytes.size() || at == 0; at += kMostPerBlock) {
		size_t length = std::min(kMostPerBlock, bytes.size() - at);
		bool last = at + length >= bytes.size();
		stream += char(last ? 1 : 0);
		stream += char(length & 0xff);
		stream += char(length >> 8);
		stream += char(~length & 0xff);
		stream += char((~length >> 8) & 0xff);
		stream.append(bytes, at, length);
		if (last)
			break;
	}
	return stream + ImageFixtures::BigEndian32(Adler32(bytes));
}

}	// namespace


TEST(PngInflateTest, TheStreamIsInflatedNoFurtherThanTheLastRow)
{
	const int kSide = 64;
	ImageFixtures::PngImage image;
	image.width = kSide;
	image.height = kSide;
	image.colorType = PNG_COLOR_TYPE_RGBA;
	image.samples = [](int x, int y) {
		return std::vector<uint32_t>{uint32_t(x), uint32_t(y), 9, 255};
	};
	std::string png = ImageFixtures::EncodePng(image);
	ASSERT_FALSE(png.empty());

	// The rows as stored without filtering, then 4 MB more of zeros in the same stream.
	std::string rows;
	for (int y = 0; y < kSide; y++) {
		rows.push_back('\0');
		for (int x = 0; x < kSide; x++) {
			for (uint32_t sample : image.samples(x, y))
				rows.push_back(char(sample));
		}
	}
	const size_t kTrailing = 4 * 1024 * 1024;
	std::string bomb = ImageFixtures::ReplacePngChunk(png, "IDAT",
		StoredStream(rows + std::string(kTrailing, '\0')));

	sInflated = 0;
	std::unique_ptr<BBitmap> bitmap(BPrivate::DecodeImage(bomb.data(), bomb.size()));
	ASSERT_NE(bitmap, nullptr);
	// One row of what follows may be inflated before the decoder sees it is too much.
	size_t rowBytes = rows.size() / kSide;
	EXPECT_LE(sInflated, rows.size() + rowBytes);

	const uint8* bits = static_cast<const uint8*>(bitmap->Bits());
	for (int y = 0; y < kSide; y += 7) {
		for (int x = 0; x < kSide; x += 5) {
			const uint8* p = bits + y * bitmap->BytesPerRow() + x * 4;
			SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
			EXPECT_EQ(p[0], 9);
			EXPECT_EQ(p[1], y);
			EXPECT_EQ(p[2], x);
			EXPECT_EQ(p[3], 255);
		}
	}
}

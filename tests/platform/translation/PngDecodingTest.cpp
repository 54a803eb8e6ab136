/*
 * Checks that PNG files of many colour types and bit depths decode to the right 32-bit pixels.
 * Cases() pairs the samples of each picture with a function that computes the expected pixel
 * independently of the decoder; one test encodes, decodes and compares them all. The other tests
 * pin down the size limits, first with real pictures, then with headers that claim more than the
 * file holds. A change to a sample function needs the same change in its partner.
 */
#include <Bitmap.h>
#include <ImageDecoder.h>

#include "ImageFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

using ImageFixtures::PngImage;

namespace {

// The order of the fields is the byte order of the bitmap in memory, so blue is compared with p[0]
// and alpha with p[3].
struct Pixel {
	int	blue, green, red, alpha;
};


int
Scale16(uint32_t value)
{
	// Rounds to the nearest value: 60000 becomes 233, where simply taking the high byte gives 234.
	// The tolerance of 1 in the 16-bit cases accepts both.
	return int(std::lround(value * 255.0 / 65535.0));
}


struct Case {
	const char*						label;
	PngImage						image;
	std::function<Pixel(int, int)>	expected;
	// 16-bit samples may round either way when scaled down.
	int								tolerance;
};


// Sets what every case needs. Palette, palette alpha and colour key keep their defaults, and the
// caller fills them in before the image is copied into a case.
PngImage
Image(int width, int height, int colorType, int bitDepth,
	std::function<std::vector<uint32_t>(int, int)> samples, bool interlaced = false)
{
	PngImage image;
	image.width = width;
	image.height = height;
	image.colorType = colorType;
	image.bitDepth = bitDepth;
	image.samples = samples;
	image.interlaced = interlaced;
	return image;
}


// Entries are red, green, blue. There are four, so every index taken modulo 4 is valid and fits in
// 2 bits.
const std::vector<png_color> kPalette = {
	{255, 0, 0}, {0, 128, 0}, {10, 20, 250}, {200, 200, 200},
};


std::vector<Case>
Cases()
{
	std::vector<Case> cases;

	PngImage palette8 = Image(5, 3, PNG_COLOR_TYPE_PALETTE, 8,
		[](int x, int y) { return std::vector<uint32_t>{uint32_t((x + y) % 4)}; });
	palette8.palette = kPalette;
	cases.push_back({"palette, 8 bits", palette8, [](int x, int y) {
		// The palette entry is in red, green, blue order and Pixel starts with blue, hence the
		// swap.
		png_color c = kPalette[size_t((x + y) % 4)];
		return Pixel{c.blue, c.green, c.red, 255};
	}, 0});

	// Seven pixels a row: the last byte of each row is only partly used.
	PngImage palette2 = Image(7, 2, PNG_COLOR_TYPE_PALETTE, 2,
		[](int x, int y) { return std::vector<uint32_t>{uint32_t((x * 3 + y) % 4)}; });
	palette2.palette = kPalette;
	// Shorter than the palette: colours 0 and 1 get alpha 0 and 128, while 2 and 3 have no entry
	// and must come out opaque.
	palette2.paletteAlpha = {0, 128};
	cases.push_back({"palette, 2 bits, transparency", palette2, [](int x, int y) {
		int index = (x * 3 + y) % 4;
		png_color c = kPalette[size_t(index)];
		int alpha = index == 0 ? 0 : index == 1 ? 128 : 255;
		return Pixel{c.blue, c.green, c.red, alpha};
	}, 0});

	// Nine 1-bit pixels need a second byte of which a single bit is used.
	PngImage palette1 = Image(9, 2, PNG_COLOR_TYPE_PALETTE, 1,
		[](int x, int y) { return std::vector<uint32_t>{uint32_t((x + y) & 1)}; });
	palette1.palette = {{1, 2, 3}, {250, 251, 252}};
	cases.push_back({"palette, 1 bit", palette1, [](int x, int y) {
		return (x + y) & 1 ? Pixel{252, 251, 250, 255} : Pixel{3, 2, 1, 255};
	}, 0});

	cases.push_back({"grey, 8 bits",
		Image(4, 4, PNG_COLOR_TYPE_GRAY, 8,
			[](int x, int y) { return std::vector<uint32_t>{uint32_t(x * 60 + y)}; }),
		[](int x, int y) { int v = x * 60 + y; return Pixel{v, v, v, 255}; }, 0});

	// Four bits are stretched to eight by 255 / 15 = 17, so that 15 becomes 255. At x = 3, y = 1
	// the sample is 10 and the expected grey 170.
	cases.push_back({"grey, 4 bits",
		Image(5, 2, PNG_COLOR_TYPE_GRAY, 4,
			[](int x, int y) { return std::vector<uint32_t>{uint32_t((x * 3 + y) % 16)}; }),
		[](int x, int y) { int v = (x * 3 + y) % 16 * 17; return Pixel{v, v, v, 255}; }, 0});

	// One bit has two levels, which must become black and full white rather than 0 and 1.
	cases.push_back({"grey, 1 bit",
		Image(10, 2, PNG_COLOR_TYPE_GRAY, 1,
			[](int x, int y) { return std::vector<uint32_t>{uint32_t((x ^ y) & 1)}; }),
		[](int x, int y) { int v = (x ^ y) & 1 ? 255 : 0; return Pixel{v, v, v, 255}; }, 0});

	// The largest sample, at x = 3, y = 1, is 0xca64, so nothing overflows 16 bits.
	cases.push_back({"grey, 16 bits",
		Image(4, 2, PNG_COLOR_TYPE_GRAY, 16,
			[](int x, int y) { return std::vector<uint32_t>{uint32_t(x * 0x4321 + y * 0x0101)}; }),
		[](int x, int y) {
			int v = Scale16(uint32_t(x * 0x4321 + y * 0x0101));
			return Pixel{v, v, v, 255};
		}, 1});

	// The row is 0, 100, 200, 44, so only the second pixel matches the key. It turns transparent
	// but must keep its grey of 100.
	PngImage greyKey = Image(4, 2, PNG_COLOR_TYPE_GRAY, 8,
		[](int x, int) { return std::vector<uint32_t>{uint32_t(x * 100 % 256)}; });
	greyKey.hasColorKey = true;
	greyKey.colorKey.gray = 100;
	cases.push_back({"grey, transparent key", greyKey, [](int x, int) {
		int v = x * 100 % 256;
		return Pixel{v, v, v, v == 100 ? 0 : 255};
	}, 0});

	// Grey is expected as stored, not multiplied by alpha: with alpha 20 in the first row, x = 2
	// still gives 100.
	cases.push_back({"grey and alpha, 8 bits",
		Image(3, 3, PNG_COLOR_TYPE_GRAY_ALPHA, 8,
			[](int x, int y) { return std::vector<uint32_t>{uint32_t(x * 50), uint32_t(y * 100 + 20)}; }),
		[](int x, int y) { int v = x * 50; return Pixel{v, v, v, y * 100 + 20}; }, 0});

	cases.push_back({"grey and alpha, 16 bits",
		Image(3, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 16,
			[](int x, int y) { return std::vector<uint32_t>{uint32_t(x * 30000), uint32_t(65535 - y * 40000)}; }),
		[](int x, int y) {
			// x = 2 gives 60000, one of the values where rounding and taking the high byte differ.
			int v = Scale16(uint32_t(x * 30000));
			return Pixel{v, v, v, Scale16(uint32_t(65535 - y * 40000))};
		}, 1});

	cases.push_back({"RGB, 8 bits",
		Image(6, 3, PNG_COLOR_TYPE_RGB, 8,
			[](int x, int y) {
				return std::vector<uint32_t>{uint32_t(x * 40), uint32_t(y * 70), uint32_t(200 - x * 10)};
			}),
		[](int x, int y) { return Pixel{200 - x * 10, y * 70, x * 40, 255}; }, 0});

	// The pixels differ in red alone: 0, 10, 20. Only the middle one equals the key in all three
	// channels, so a comparison of green and blue alone would fail here.
	PngImage rgbKey = Image(3, 1, PNG_COLOR_TYPE_RGB, 8,
		[](int x, int) { return std::vector<uint32_t>{uint32_t(10 * x), 20, 30}; });
	rgbKey.hasColorKey = true;
	rgbKey.colorKey.red = 10;
	rgbKey.colorKey.green = 20;
	rgbKey.colorKey.blue = 30;
	cases.push_back({"RGB, transparent key", rgbKey, [](int x, int) {
		return Pixel{30, 20, 10 * x, x == 1 ? 0 : 255};
	}, 0});

	// The first column has alpha 0 and must still keep its green and blue values.
	cases.push_back({"RGBA, 8 bits",
		Image(4, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8,
			[](int x, int y) {
				return std::vector<uint32_t>{uint32_t(x * 60), 7, uint32_t(255 - y), uint32_t(x * 80)};
			}),
		[](int x, int y) { return Pixel{255 - y, 7, x * 60, x * 80}; }, 0});

	cases.push_back({"RGB, 16 bits",
		Image(3, 2, PNG_COLOR_TYPE_RGB, 16,
			[](int x, int y) {
				return std::vector<uint32_t>{uint32_t(x * 30000), uint32_t(y * 65535), 0x8080};
			}),
		[](int x, int y) {
			return Pixel{Scale16(0x8080), Scale16(uint32_t(y * 65535)), Scale16(uint32_t(x * 30000)), 255};
		}, 1});

	// 0x7fff scales to 127.498, just below the rounding point, so 128 is accepted as well as 127.
	cases.push_back({"RGBA, 16 bits",
		Image(2, 2, PNG_COLOR_TYPE_RGB_ALPHA, 16,
			[](int x, int y) {
				return std::vector<uint32_t>{65535, uint32_t(x * 65535), 0, uint32_t(y * 0x7fff)};
			}),
		[](int x, int y) { return Pixel{0, x * 255, 255, Scale16(uint32_t(y * 0x7fff))}; }, 1});

	// Interlaced images arrive in seven passes; every pixel must land in its place.
	cases.push_back({"RGB, interlaced",
		Image(11, 9, PNG_COLOR_TYPE_RGB, 8,
			[](int x, int y) {
				return std::vector<uint32_t>{uint32_t(x * 23), uint32_t(y * 28), uint32_t((x * 9 + y) % 256)};
			}, true),
		[](int x, int y) { return Pixel{(x * 9 + y) % 256, y * 28, x * 23, 255}; }, 0});

	// Combines two difficulties: several pixels to a byte, and passes. At 9 x 9 the picture
	// reaches one pixel beyond the 8 x 8 pattern that interlacing repeats.
	PngImage paletteInterlaced = Image(9, 9, PNG_COLOR_TYPE_PALETTE, 4,
		[](int x, int y) { return std::vector<uint32_t>{uint32_t((x * 5 + y * 3) % 4)}; }, true);
	paletteInterlaced.palette = kPalette;
	cases.push_back({"palette, 4 bits, interlaced", paletteInterlaced, [](int x, int y) {
		png_color c = kPalette[size_t((x * 5 + y * 3) % 4)];
		return Pixel{c.blue, c.green, c.red, 255};
	}, 0});

	return cases;
}

}	// namespace


TEST(PngDecodingTest, EveryKindDecodesToTheRightPixels)
{
	for (const Case& c : Cases()) {
		SCOPED_TRACE(c.label);
		std::string png = ImageFixtures::EncodePng(c.image);
		// EncodePng returns an empty string when libpng fails, which would otherwise look like a
		// decoder fault.
		ASSERT_FALSE(png.empty());

		std::unique_ptr<BBitmap> bitmap(BPrivate::DecodeImage(png.data(), png.size()));
		ASSERT_NE(bitmap, nullptr);
		ASSERT_EQ(bitmap->ColorSpace(), B_RGBA32);
		// Bounds include their last pixel, so an image 5 wide ends at 4.
		ASSERT_EQ(bitmap->Bounds(), BRect(0, 0, c.image.width - 1, c.image.height - 1));

		const uint8* bits = static_cast<const uint8*>(bitmap->Bits());
		for (int y = 0; y < c.image.height; y++) {
			for (int x = 0; x < c.image.width; x++) {
				const uint8* p = bits + y * bitmap->BytesPerRow() + x * 4;
				Pixel want = c.expected(x, y);
				SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
				EXPECT_LE(std::abs(p[0] - want.blue), c.tolerance);
				EXPECT_LE(std::abs(p[1] - want.green), c.tolerance);
				EXPECT_LE(std::abs(p[2] - want.red), c.tolerance);
				EXPECT_LE(std::abs(p[3] - want.alpha), c.tolerance);
			}
		}
	}
}


TEST(PngDecodingTest, SizeLimits)
{
	// A one-bit row is cheap to write at any width, so the limits themselves are tested.
	struct Case {
		// A side of 16384 is the largest that decodes and 16385 the first that does not, tested
		// for width and height separately.
		int		width, height;
		bool	decodes;
	} cases[] = {
		{16384, 1, true},
		{1, 16384, true},
		{16385, 1, false},
		{1, 16385, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
		PngImage image;
		image.width = c.width;
		image.height = c.height;
		image.colorType = PNG_COLOR_TYPE_GRAY;
		image.bitDepth = 1;
		image.samples = [](int x, int) { return std::vector<uint32_t>{uint32_t(x & 1)}; };
		std::string png = ImageFixtures::EncodePng(image);
		ASSERT_FALSE(png.empty());
		std::unique_ptr<BBitmap> bitmap(BPrivate::DecodeImage(png.data(), png.size()));
		EXPECT_EQ(bitmap != nullptr, c.decodes);
	}
}


TEST(PngDecodingTest, HeaderClaimingAHugeImageGivesNull)
{
	PngImage tiny = Image(1, 1, PNG_COLOR_TYPE_RGB, 8,
		[](int, int) { return std::vector<uint32_t>{1, 2, 3}; });
	std::string png = ImageFixtures::EncodePng(tiny);
	std::string header = ImageFixtures::PngChunk(png, "IHDR");
	// Width and height take the first 8 of these bytes. The other 5, from bit depth to
	// interlacing, are kept by substr(8) below.
	ASSERT_EQ(header.size(), 13u);

	struct Case {
		// 0x7fffffff is the largest side the PNG format permits; multiplying two of them overflows
		// 32 bits.
		uint32_t	width, height;
	} cases[] = {
		{20000, 10},
		{10, 20000},
		{9000, 8000},	// each side allowed, but more than 64 million pixels
		{0x7fffffff, 0x7fffffff},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
		std::string claimed = ImageFixtures::BigEndian32(c.width)
			+ ImageFixtures::BigEndian32(c.height) + header.substr(8);
		// The replaced header gets a correct checksum, so the file cannot be refused for a bad
		// checksum instead of its size.
		std::string forged = ImageFixtures::ReplacePngChunk(png, "IHDR", claimed);
		testing::internal::CaptureStderr();
		std::unique_ptr<BBitmap> bitmap(BPrivate::DecodeImage(forged.data(), forged.size()));
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
		EXPECT_EQ(bitmap, nullptr);
	}
}

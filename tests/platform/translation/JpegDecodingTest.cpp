/*
 * Decodes JPEG files made in memory and checks their size, channel order and the refusal of
 * oversized headers. Each test encodes a picture with ImageFixtures, hands the bytes to
 * BPrivate::DecodeImage and owns the bitmap it gets back.
 */
#include <Bitmap.h>
#include <ImageDecoder.h>

#include "ImageFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Left half red, right half blue.
std::vector<uint8_t>
TwoColours(int width, int height)
{
	std::vector<uint8_t> pixels;
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			bool left = x < width / 2;
			pixels.push_back(left ? 255 : 0);
			pixels.push_back(0);
			pixels.push_back(left ? 0 : 255);
		}
	}
	return pixels;
}


void
ExpectPixelNear(const BBitmap& bitmap, int x, int y, int blue, int green, int red)
{
	SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
	// Rows are stepped by BytesPerRow, which may include padding beyond width * 4.
	const uint8* p = static_cast<const uint8*>(bitmap.Bits()) + y * bitmap.BytesPerRow() + x * 4;
	// JPEG is lossy; a wrong channel order is off by far more than this.
	EXPECT_NEAR(p[0], blue, 16);
	EXPECT_NEAR(p[1], green, 16);
	EXPECT_NEAR(p[2], red, 16);
	// JPEG stores no alpha, so this byte is exact, without a tolerance.
	EXPECT_EQ(p[3], 255);
}

}	// namespace


TEST(JpegDecodingTest, ColourImageInBlueGreenRedAlphaOrder)
{
	for (bool progressive : {false, true}) {
		SCOPED_TRACE(progressive ? "progressive" : "baseline");
		std::string jpeg = ImageFixtures::EncodeJpeg(32, 16, 3, TwoColours(32, 16), 95,
			progressive);
		std::unique_ptr<BBitmap> bitmap(BPrivate::DecodeImage(jpeg.data(), jpeg.size()));
		ASSERT_NE(bitmap, nullptr);
		EXPECT_EQ(bitmap->ColorSpace(), B_RGBA32);
		EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, 31, 15));
		// Both points keep well away from the colour edge at x = 16, where compression blurs red
		// and blue.
		ExpectPixelNear(*bitmap, 3, 8, 0, 0, 255);
		ExpectPixelNear(*bitmap, 28, 8, 255, 0, 0);
	}
}


TEST(JpegDecodingTest, GreyImageAndOddSizes)
{
	// 17 x 9 is one more than a multiple of 8 each way, so the last column and row fall in partly
	// used blocks. Pixel (16, 8) checks that corner.
	std::vector<uint8_t> grey(17 * 9, 128);
	std::string jpeg = ImageFixtures::EncodeJpeg(17, 9, 1, grey);
	std::unique_ptr<BBitmap> bitmap(BPrivate::DecodeImage(jpeg.data(), jpeg.size()));
	ASSERT_NE(bitmap, nullptr);
	EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, 16, 8));
	ExpectPixelNear(*bitmap, 16, 8, 128, 128, 128);
	ExpectPixelNear(*bitmap, 0, 0, 128, 128, 128);
}


TEST(JpegDecodingTest, HeaderClaimingAHugeImageGivesNull)
{
	std::string jpeg = ImageFixtures::EncodeJpeg(16, 8, 3, TwoColours(16, 8));
	size_t frame = jpeg.find("\xff\xc0");
	ASSERT_NE(frame, std::string::npos);

	struct Case {
		int	width, height;
	} cases[] = {
		{20000, 10},
		{10, 20000},
		{9000, 8000},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
		// Start of frame: marker, length (2), precision (1), height (2), width (2).
		std::string forged = jpeg;
		// Only the claimed size changes; the picture data still holds 16 x 8 pixels. 20000 is
		// 0x4e20 and is stored as 0x4e, 0x20. In the last case both sides are below 16384, but the
		// product is 72 million pixels.
		forged[frame + 5] = char(c.height >> 8);
		forged[frame + 6] = char(c.height);
		forged[frame + 7] = char(c.width >> 8);
		forged[frame + 8] = char(c.width);
		testing::internal::CaptureStderr();
		std::unique_ptr<BBitmap> bitmap(BPrivate::DecodeImage(forged.data(), forged.size()));
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
		EXPECT_EQ(bitmap, nullptr);
	}
}

#include <Bitmap.h>
#include <ImageDecoder.h>

#include "ImageFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string
SamplePng()
{
	ImageFixtures::PngImage image;
	image.width = 24;
	image.height = 24;
	image.colorType = PNG_COLOR_TYPE_RGB;
	image.samples = [](int x, int y) {
		return std::vector<uint32_t>{uint32_t(x * 10), uint32_t(y * 10), uint32_t((x * y) % 256)};
	};
	return ImageFixtures::EncodePng(image);
}


std::string
SampleJpeg()
{
	std::vector<uint8_t> pixels;
	for (int i = 0; i < 40 * 30; i++) {
		pixels.push_back(uint8_t(i * 7));
		pixels.push_back(uint8_t(i * 3));
		pixels.push_back(uint8_t(i));
	}
	return ImageFixtures::EncodeJpeg(40, 30, 3, pixels);
}


// Decodes quietly: damaged input must give null and nothing on stderr.
bool
DecodesSilentlyToNull(const std::string& bytes)
{
	testing::internal::CaptureStderr();
	std::unique_ptr<BBitmap> bitmap(BPrivate::DecodeImage(bytes.data(), bytes.size()));
	std::string output = testing::internal::GetCapturedStderr();
	EXPECT_EQ(output, "");
	return bitmap == nullptr;
}


std::vector<size_t>
CutOffsets(size_t size)
{
	return {0, 1, 2, 3, 7, 8, 16, 20, 33, 40, size / 3, size / 2, size - 12, size - 5,
		size - 2, size - 1};
}

}	// namespace


TEST(DamagedImageTest, IntactSamplesDecode)
{
	std::string png = SamplePng();
	std::string jpeg = SampleJpeg();
	std::unique_ptr<BBitmap> a(BPrivate::DecodeImage(png.data(), png.size()));
	std::unique_ptr<BBitmap> b(BPrivate::DecodeImage(jpeg.data(), jpeg.size()));
	EXPECT_NE(a, nullptr);
	EXPECT_NE(b, nullptr);
}


TEST(DamagedImageTest, TruncatedFilesGiveNull)
{
	struct Sample {
		const char*	label;
		std::string	bytes;
	} samples[] = {
		{"png", SamplePng()},
		{"jpeg", SampleJpeg()},
	};
	for (const Sample& sample : samples) {
		for (size_t cut : CutOffsets(sample.bytes.size())) {
			SCOPED_TRACE(testing::Message() << sample.label << " cut at " << cut << " of "
				<< sample.bytes.size());
			EXPECT_TRUE(DecodesSilentlyToNull(sample.bytes.substr(0, cut)));
		}
	}
}


TEST(DamagedImageTest, CorruptPngGivesNull)
{
	std::string png = SamplePng();
	std::string pixels = ImageFixtures::PngChunk(png, "IDAT");
	ASSERT_FALSE(pixels.empty());

	// A flipped bit in the pixel data fails its checksum.
	std::string flipped = png;
	flipped[png.find("IDAT") + 10] ^= 0x10;
	EXPECT_TRUE(DecodesSilentlyToNull(flipped));

	// Garbage with a valid checksum fails decompression.
	std::string garbage(pixels.size(), '\x5a');
	EXPECT_TRUE(DecodesSilentlyToNull(ImageFixtures::ReplacePngChunk(png, "IDAT", garbage)));

	// Too little pixel data for the image.
	EXPECT_TRUE(DecodesSilentlyToNull(ImageFixtures::ReplacePngChunk(png, "IDAT",
		pixels.substr(0, pixels.size() / 2))));

	// Half the rows (24 pixels of RGB and a filter byte each) stored, then a block of the
	// reserved type, which libpng only warns of.
	std::string broken("\x78\x01\x00", 3);
	uint16_t half = uint16_t((1 + 24 * 3) * 12);
	broken += char(half & 0xff);
	broken += char(half >> 8);
	broken += char(~half & 0xff);
	broken += char((~half >> 8) & 0xff);
	broken += std::string(half, '\0') + std::string(8, '\x07');
	EXPECT_TRUE(DecodesSilentlyToNull(ImageFixtures::ReplacePngChunk(png, "IDAT", broken)));

	// An impossible header: bit depth 3.
	std::string header = ImageFixtures::PngChunk(png, "IHDR");
	header[8] = 3;
	EXPECT_TRUE(DecodesSilentlyToNull(ImageFixtures::ReplacePngChunk(png, "IHDR", header)));

	// A palette image without a palette.
	ImageFixtures::PngImage paletted;
	paletted.width = 4;
	paletted.height = 4;
	paletted.colorType = PNG_COLOR_TYPE_PALETTE;
	paletted.palette = {{1, 2, 3}};
	paletted.samples = [](int, int) { return std::vector<uint32_t>{0}; };
	std::string withPalette = ImageFixtures::EncodePng(paletted);
	size_t paletteAt = withPalette.find("PLTE");
	ASSERT_NE(paletteAt, std::string::npos);
	std::string withoutPalette = withPalette.substr(0, paletteAt - 4)
		+ withPalette.substr(paletteAt + 4 + 3 + 4);
	EXPECT_TRUE(DecodesSilentlyToNull(withoutPalette));
}


TEST(DamagedImageTest, CorruptJpegGivesNull)
{
	std::string jpeg = SampleJpeg();
	size_t frame = jpeg.find("\xff\xc0");
	ASSERT_NE(frame, std::string::npos);

	std::string precision = jpeg;
	precision[frame + 4] = 7;
	EXPECT_TRUE(DecodesSilentlyToNull(precision));

	std::string components = jpeg;
	components[frame + 9] = 0;
	EXPECT_TRUE(DecodesSilentlyToNull(components));

	// No image data at all after the start marker.
	EXPECT_TRUE(DecodesSilentlyToNull(std::string("\xff\xd8\xff\xd9", 4)));

	// Headers only, the scan cut away.
	size_t scan = jpeg.find("\xff\xda");
	ASSERT_NE(scan, std::string::npos);
	EXPECT_TRUE(DecodesSilentlyToNull(jpeg.substr(0, scan) + "\xff\xd9"));

	// The picture data stops at the end marker halfway through the scan.
	size_t scanData = scan + 2 + (uint8_t(jpeg[scan + 2]) << 8 | uint8_t(jpeg[scan + 3]));
	size_t halfway = scanData + (jpeg.size() - 2 - scanData) / 2;
	EXPECT_TRUE(DecodesSilentlyToNull(jpeg.substr(0, halfway) + "\xff\xd9"));

	// A frame claiming far more pixels than the picture data holds, within the size
	// limits: the decoder would otherwise pad out all 16 million of them.
	std::string stretched = jpeg;
	stretched[frame + 5] = char(4000 >> 8);
	stretched[frame + 6] = char(4000 & 0xff);
	stretched[frame + 7] = char(4000 >> 8);
	stretched[frame + 8] = char(4000 & 0xff);
	EXPECT_TRUE(DecodesSilentlyToNull(stretched));
}


TEST(DamagedImageTest, WhatIsNotAnImageGivesNull)
{
	const std::string cases[] = {
		"",
		"hello, world",
		std::string("GIF89a\x01\x00\x01\x00", 10),
		std::string("\x89PNG\r\n\x1a", 7),
		std::string(1000, '\0'),
		std::string("BM\x3a\x00\x00\x00", 6),
	};
	for (const std::string& bytes : cases) {
		SCOPED_TRACE(bytes.size());
		EXPECT_TRUE(DecodesSilentlyToNull(bytes));
	}
	EXPECT_EQ(BPrivate::DecodeImage(nullptr, 100), nullptr);
}


TEST(DamagedImageTest, DamagedAncillaryChunkIsSkippedQuietly)
{
	// A text chunk with a wrong checksum carries nothing the picture needs.
	std::string png = SamplePng();
	std::string text("Comment\0hello", 13);
	std::string chunk = ImageFixtures::BigEndian32(uint32_t(text.size())) + "tEXt" + text
		+ ImageFixtures::BigEndian32(0xdeadbeef);
	const size_t afterHeader = 8 + 12 + 13;
	std::string damaged = png.substr(0, afterHeader) + chunk + png.substr(afterHeader);

	testing::internal::CaptureStderr();
	std::unique_ptr<BBitmap> bitmap(BPrivate::DecodeImage(damaged.data(), damaged.size()));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	ASSERT_NE(bitmap, nullptr);
	EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, 23, 23));
}

/*
 * Builds PNG and JPEG files in memory for tests to decode, and edits the chunks of finished PNGs.
 * A caller describes a picture in a PngImage; EncodePng packs its rows and hands them to libpng,
 * which appends the file to a string. EncodeJpeg takes a flat array of pixel bytes instead.
 * PngChunk and ReplacePngChunk read and swap one chunk of an encoded PNG, so a test can falsify
 * its content and still have a matching checksum.
 */
#ifndef IMAGE_FIXTURES_H
#define IMAGE_FIXTURES_H

// Small images written with libpng and libjpeg directly, for the decoding tests and
// benchmarks. Header-only: each test file is its own program.

#include <png.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ImageFixtures {

// PackRow calls samples for every pixel, so it must be set, and it must return as many values as
// ChannelsOf gives for colorType. More would write past the end of the row.
struct PngImage {
	int								width = 1;
	int								height = 1;
	int								colorType = PNG_COLOR_TYPE_RGB;
	int								bitDepth = 8;
	bool							interlaced = false;
	std::vector<png_color>			palette;
	// Entry i is the alpha of palette colour i; colours past its end are opaque. When this is
	// filled, EncodePng ignores the colour key.
	std::vector<png_byte>			paletteAlpha;
	bool							hasColorKey = false;
	png_color_16					colorKey = {};
	// The samples of one pixel, at bitDepth, in the file's channel order.
	std::function<std::vector<uint32_t>(int x, int y)> samples;
};

namespace {

inline void
AppendToString(png_structp png, png_bytep data, png_size_t length)
{
	// The pointer is the string that EncodePng registered with png_set_write_fn.
	static_cast<std::string*>(png_get_io_ptr(png))->append(
		reinterpret_cast<const char*>(data), length);
}


// A string needs no flushing, but with a null flush function libpng would fall back to its own,
// made for a FILE.
inline void
Flush(png_structp)
{
}


inline int
ChannelsOf(int colorType)
{
	switch (colorType) {
		case PNG_COLOR_TYPE_GRAY:
		case PNG_COLOR_TYPE_PALETTE:	return 1;
		case PNG_COLOR_TYPE_GRAY_ALPHA:	return 2;
		case PNG_COLOR_TYPE_RGB:		return 3;
		default:						return 4;
	}
}


// Packs samples MSB first below 8 bits, big-endian at 16.
inline std::vector<png_byte>
PackRow(const PngImage& image, int y)
{
	int channels = ChannelsOf(image.colorType);
	// Rows end on a whole byte: 7 pixels of 2 bits are 14 bits and take 2 bytes.
	size_t bits = size_t(image.width) * size_t(channels) * size_t(image.bitDepth);
	std::vector<png_byte> row((bits + 7) / 8, 0);
	size_t bit = 0;
	for (int x = 0; x < image.width; x++) {
		for (uint32_t sample : image.samples(x, y)) {
			if (image.bitDepth == 16) {
				row[bit / 8] = png_byte(sample >> 8);
				row[bit / 8 + 1] = png_byte(sample);
			} else if (image.bitDepth == 8) {
				row[bit / 8] = png_byte(sample);
			} else {
				// For the second 2-bit pixel, bit is 2 and the shift is 8 - 2 - 2 = 4, so sample 3
				// sets 0x30. The OR relies on the row starting as zeros and on samples that fit in
				// bitDepth.
				int shift = 8 - image.bitDepth - int(bit % 8);
				row[bit / 8] |= png_byte(sample << shift);
			}
			bit += size_t(image.bitDepth);
		}
	}
	return row;
}


inline uint32_t
Crc32(const std::string& bytes)
{
	// The CRC-32 that PNG uses, one bit at a time. The subtraction yields a mask of all ones when
	// the low bit is set and zero otherwise, which replaces a branch.
	uint32_t crc = 0xffffffffu;
	for (unsigned char c : bytes) {
		crc ^= c;
		for (int k = 0; k < 8; k++)
			crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
	}
	return crc ^ 0xffffffffu;
}


inline uint32_t
ReadBigEndian32(const std::string& bytes, size_t offset)
{
	// Going through uint8_t keeps bytes of 0x80 and above from being sign-extended into the higher
	// bits. Four bytes must exist from offset on.
	return (uint32_t(uint8_t(bytes[offset])) << 24) | (uint32_t(uint8_t(bytes[offset + 1])) << 16)
		| (uint32_t(uint8_t(bytes[offset + 2])) << 8) | uint32_t(uint8_t(bytes[offset + 3]));
}


// Offset of the chunk's length field, or npos.
inline size_t
FindChunk(const std::string& png, const char* type)
{
	// Chunks start after the 8-byte signature. Each has 12 bytes around its data: length, type and
	// checksum, 4 each. Only the first chunk of a type is found.
	size_t offset = 8;
	while (offset + 12 <= png.size()) {
		uint32_t length = ReadBigEndian32(png, offset);
		if (png.compare(offset + 4, 4, type) == 0)
			return offset;
		offset += 12 + length;
	}
	return std::string::npos;
}

}	// namespace


inline std::string
BigEndian32(uint32_t value)
{
	std::string bytes(4, '\0');
	bytes[0] = char(value >> 24);
	bytes[1] = char(value >> 16);
	bytes[2] = char(value >> 8);
	bytes[3] = char(value);
	return bytes;
}


inline std::string
EncodePng(const PngImage& image)
{
	std::string out;
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr,
		nullptr);
	png_infop info = png_create_info_struct(png);
	std::vector<std::vector<png_byte>> rows;
	for (int y = 0; y < image.height; y++)
		rows.push_back(PackRow(image, y));
	std::vector<png_bytep> rowPointers;
	for (auto& row : rows)
		rowPointers.push_back(row.data());

	// libpng reports an error by jumping back here, and the result is then an empty string. The
	// rows are built before this point, so they are still released normally on return.
	if (setjmp(png_jmpbuf(png)) != 0) {
		png_destroy_write_struct(&png, &info);
		return std::string();
	}
	png_set_write_fn(png, &out, AppendToString, Flush);
	png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height),
		image.bitDepth, image.colorType,
		image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
		PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	if (!image.palette.empty())
		png_set_PLTE(png, info, image.palette.data(), int(image.palette.size()));
	if (!image.paletteAlpha.empty()) {
		png_set_tRNS(png, info, image.paletteAlpha.data(), int(image.paletteAlpha.size()),
			nullptr);
	} else if (image.hasColorKey) {
		png_color_16 key = image.colorKey;
		png_set_tRNS(png, info, nullptr, 0, &key);
	}
	png_write_info(png, info);
	png_write_image(png, rowPointers.data());
	png_write_end(png, nullptr);
	png_destroy_write_struct(&png, &info);
	return out;
}


inline std::string
EncodeJpeg(int width, int height, int components, const std::vector<uint8_t>& pixels,
	int quality = 95, bool progressive = false)
{
	jpeg_compress_struct info;
	jpeg_error_mgr errors;
	info.err = jpeg_std_error(&errors);
	jpeg_create_compress(&info);
	unsigned char* buffer = nullptr;
	unsigned long size = 0;
	jpeg_mem_dest(&info, &buffer, &size);
	info.image_width = JDIMENSION(width);
	info.image_height = JDIMENSION(height);
	info.input_components = components;
	info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
	// The defaults depend on in_color_space, so that comes first. Quality and progression come
	// afterwards, since the defaults would overwrite them.
	jpeg_set_defaults(&info);
	jpeg_set_quality(&info, quality, TRUE);
	if (progressive)
		jpeg_simple_progression(&info);
	jpeg_start_compress(&info, TRUE);
	while (info.next_scanline < info.image_height) {
		// Rows lie back to back without padding, so pixels must hold width * height * components
		// bytes.
		JSAMPROW row = const_cast<JSAMPROW>(pixels.data()
			+ size_t(info.next_scanline) * size_t(width) * size_t(components));
		jpeg_write_scanlines(&info, &row, 1);
	}
	jpeg_finish_compress(&info);
	jpeg_destroy_compress(&info);
	// libjpeg allocated the buffer, and its size is final only after jpeg_finish_compress. The
	// bytes are copied before it is freed.
	std::string out(reinterpret_cast<const char*>(buffer), size);
	free(buffer);
	return out;
}


inline std::string
ReplacePngChunk(const std::string& png, const char* type, const std::string& data)
{
	// A PNG without such a chunk comes back unchanged.
	size_t offset = FindChunk(png, type);
	if (offset == std::string::npos)
		return png;
	uint32_t oldLength = ReadBigEndian32(png, offset);
	std::string typeAndData = std::string(type, 4) + data;
	// The checksum covers type and data but not the length, which is written anew, so data may be
	// shorter or longer than before.
	std::string chunk = BigEndian32(uint32_t(data.size())) + typeAndData
		+ BigEndian32(Crc32(typeAndData));
	return png.substr(0, offset) + chunk + png.substr(offset + 12 + oldLength);
}


inline std::string
PngChunk(const std::string& png, const char* type)
{
	// The result is empty both for an absent chunk and for one without data.
	size_t offset = FindChunk(png, type);
	if (offset == std::string::npos)
		return std::string();
	return png.substr(offset + 8, ReadBigEndian32(png, offset));
}

}	// namespace ImageFixtures

#endif	// IMAGE_FIXTURES_H

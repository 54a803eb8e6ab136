// What the full floors draw into their first frame beyond the pattern, with the libraries the
// game's first frame needs: a fontconfig lookup, FreeType glyphs, one PNG decoded, libjpeg set
// up. Shared by the SDL and the Wayland full floors.

#include "FullFloorContent.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <cstdio>
#include <jpeglib.h>
#include <string>
#include <vector>

namespace {

std::string
FindSansSerif()
{
	std::string path;
	FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
	if (pattern == nullptr)
		return path;
	// Both substitutions must come before the match: they add the configured aliases and fill in
	// defaults such as size, which FcFontMatch expects to find.
	FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
	FcDefaultSubstitute(pattern);
	FcResult result;
	FcPattern* match = FcFontMatch(nullptr, pattern, &result);
	FcChar8* file = nullptr;
	// The string belongs to the match, so it is copied into path before the match is destroyed. An
	// empty path tells the caller that no font was found.
	if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
		path = reinterpret_cast<const char*>(file);
	if (match != nullptr)
		FcPatternDestroy(match);
	FcPatternDestroy(pattern);
	return path;
}


void
DrawText(uint32_t* pixels, const std::string& fontPath, const char* text, int x,
	int baseline)
{
	FT_Library library;
	if (FT_Init_FreeType(&library) != 0)
		return;
	FT_Face face;
	if (FT_New_Face(library, fontPath.c_str(), 0, &face) == 0) {
		// A width of 0 means the same as the height, so glyphs are 12 pixels in both directions.
		FT_Set_Pixel_Sizes(face, 0, 12);
		for (const char* c = text; *c != '\0'; c++) {
			if (FT_Load_Char(face, static_cast<FT_ULong>(*c), FT_LOAD_RENDER) != 0)
				continue;
			FT_Bitmap& bitmap = face->glyph->bitmap;
			for (unsigned row = 0; row < bitmap.rows; row++) {
				for (unsigned column = 0; column < bitmap.width; column++) {
					// The bitmap's offsets are relative to the pen: bitmap_left goes right from x,
					// bitmap_top goes up from the baseline. With baseline 14 and bitmap_top 9, the
					// first row lands on y = 5.
					int px = x + face->glyph->bitmap_left + static_cast<int>(column);
					int py = baseline - face->glyph->bitmap_top + static_cast<int>(row);
					if (px < 0 || py < 0 || px >= kFloorWidth || py >= kFloorHeight)
						continue;
					// Coverage runs from 0 to 255. Half or more becomes solid black and the rest
					// is left alone, so nothing is blended.
					if (bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column] > 127)
						pixels[static_cast<size_t>(py * kFloorWidth + px)] = 0xff000000;
				}
			}
			// The advance is in 64ths of a pixel: 448 moves the pen by 7.
			x += static_cast<int>(face->glyph->advance.x >> 6);
		}
		FT_Done_Face(face);
	}
	FT_Done_FreeType(library);
}


void
DrawPng(uint32_t* pixels, const char* path)
{
	png_image image{};
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&image, path))
		return;
	// The format is chosen between the two read calls, and libpng converts to it. Four bytes a
	// pixel is what lets one uint32_t hold each pixel.
	image.format = PNG_FORMAT_BGRA;
	std::vector<uint32_t> decoded(static_cast<size_t>(image.width) * image.height);
	if (!png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr))
		return;
	// The image's corner sits at (10, 30), so at most 202 columns and 230 rows fit; the rest is
	// cut off.
	for (unsigned y = 0; y < image.height && 30 + y < kFloorHeight; y++) {
		for (unsigned x = 0; x < image.width && 10 + x < kFloorWidth; x++)
			pixels[(30 + y) * kFloorWidth + 10 + x] = decoded[y * image.width + x];
	}
}


void
TouchJpeg()
{
	// Linked and set up as the game's decoder is, without an image to decode.
	jpeg_decompress_struct info;
	jpeg_error_mgr errors;
	// The error manager must be in place first, since jpeg_create_decompress already reports its
	// failures through it.
	info.err = jpeg_std_error(&errors);
	jpeg_create_decompress(&info);
	jpeg_destroy_decompress(&info);
}

}	// namespace




void
FloorDrawFullContent(uint32_t* pixels, const char* pngPath)
{
	std::string font = FindSansSerif();
	if (!font.empty())
		DrawText(pixels, font, "Game  Help  000", 6, 14);
	if (pngPath != nullptr)
		DrawPng(pixels, pngPath);
	TouchJpeg();
}

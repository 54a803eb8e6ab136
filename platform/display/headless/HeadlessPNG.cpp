/*
 * Writes a bitmap to a PNG file through libpng and reports success only if the file also closes
 * without error; each exit after the file is opened releases both the libpng structures and the
 * file.
 */
#include <HeadlessDisplay.h>

#include <Bitmap.h>
#include <PixelCount.h>

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace BPrivate {

bool
HeadlessDisplay::SavePNG(const BBitmap* bitmap, const char* path)
{
	if (bitmap == nullptr || !bitmap->IsValid() || path == nullptr)
		return false;
	FILE* file = fopen(path, "wb");
	if (file == nullptr)
		return false;

	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr,
		nullptr);
	png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
	if (png == nullptr || info == nullptr) {
		png_destroy_write_struct(&png, &info);
		fclose(file);
		return false;
	}
	// The libpng calls below report a failure by jumping back to here with a nonzero result, so
	// this one branch cleans up for all of them.
	if (setjmp(png_jmpbuf(png))) {
		png_destroy_write_struct(&png, &info);
		fclose(file);
		return false;
	}

	BRect bounds = bitmap->Bounds();
	png_uint_32 width = static_cast<png_uint_32>(PixelCount(bounds.Width()));
	png_uint_32 height = static_cast<png_uint_32>(PixelCount(bounds.Height()));
	png_init_io(png, file);
	png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
		PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_write_info(png, info);
	// Our pixels are B, G, R, A in memory.
	png_set_bgr(png);
	const uint8* bits = static_cast<const uint8*>(bitmap->Bits());
	for (png_uint_32 y = 0; y < height; y++) {
		png_write_row(png, const_cast<png_bytep>(
			bits + static_cast<size_t>(y) * bitmap->BytesPerRow()));
	}
	png_write_end(png, nullptr);
	png_destroy_write_struct(&png, &info);
	// Buffered data may reach the disk only now, so a full disk can first show up as a failed
	// close.
	return fclose(file) == 0;
}

}	// namespace BPrivate

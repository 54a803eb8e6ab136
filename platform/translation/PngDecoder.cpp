#include "Decoders.h"

#include <Bitmap.h>
#include <ImageDecoder.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <png.h>

namespace BPrivate {

namespace {

// The deflate format cannot expand data by more than about 1032 times; an image whose
// claimed pixels need more than that from the bytes present is truncated for sure, and
// refusing it early avoids allocating for it.
const uint64 kMaxDeflateRatio = 1100;

struct PngSource {
	const png_byte*	data;
	size_t			size;
	size_t			position;
};

// Everything the decoding needs that must survive a longjmp out of libpng. It holds only
// plain data: no C++ object with a destructor lives in a frame that libpng jumps out of.
struct PngJob {
	PngSource		source;
	BBitmap*		bitmap;
	png_bytep*		rows;
};


void
ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
	PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
	if (length > source->size - source->position)
		png_error(png, "truncated");
	std::memcpy(out, source->data + source->position, length);
	source->position += length;
}


void
ErrorHandler(png_structp png, png_const_charp)
{
	png_longjmp(png, 1);
}


void
WarningHandler(png_structp, png_const_charp)
{
}


// Returns false on any failure; the caller releases job->bitmap and job->rows.
bool
DecodeInto(png_structp png, png_infop info, PngJob* job)
{
	if (setjmp(png_jmpbuf(png)) != 0)
		return false;

	png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
	png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
	png_set_read_fn(png, &job->source, ReadFromMemory);
	png_read_info(png, info);

	png_uint_32 width = png_get_image_width(png, info);
	png_uint_32 height = png_get_image_height(png, info);
	if (!ImageSizeAllowed(width, height))
		return false;
	int bitDepth = png_get_bit_depth(png, info);
	int colorType = png_get_color_type(png, info);
	uint64 channels = png_get_channels(png, info);
	uint64 rawBytes = (uint64(width) * channels * uint64(bitDepth) + 7) / 8 * height + height;
	if (rawBytes / kMaxDeflateRatio > job->source.size)
		return false;

	// Whatever the stored format, end up with 8-bit B, G, R, A.
	if (colorType == PNG_COLOR_TYPE_PALETTE)
		png_set_palette_to_rgb(png);
	if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
		png_set_expand_gray_1_2_4_to_8(png);
	if (png_get_valid(png, info, PNG_INFO_tRNS))
		png_set_tRNS_to_alpha(png);
	if (bitDepth == 16)
		png_set_scale_16(png);
	if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
		png_set_gray_to_rgb(png);
	png_set_bgr(png);
	png_set_filler(png, 0xff, PNG_FILLER_AFTER);
	png_set_interlace_handling(png);
	png_read_update_info(png, info);

	if (png_get_rowbytes(png, info) != size_t(width) * 4)
		return false;

	job->bitmap = new (std::nothrow) BBitmap(BRect(0, 0, float(width) - 1,
		float(height) - 1), B_RGBA32);
	if (job->bitmap == nullptr || job->bitmap->InitCheck() != B_OK)
		return false;
	job->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
	if (job->rows == nullptr)
		return false;
	png_bytep bits = static_cast<png_bytep>(job->bitmap->Bits());
	size_t bytesPerRow = size_t(job->bitmap->BytesPerRow());
	for (png_uint_32 y = 0; y < height; y++)
		job->rows[y] = bits + y * bytesPerRow;

	png_read_image(png, job->rows);
	// Reading up to the end chunk catches a file cut off after the pixel data.
	png_read_end(png, nullptr);
	return true;
}

}	// namespace


BBitmap*
DecodePng(const void* data, size_t size)
{
	if (!IsPngData(data, size))
		return nullptr;
	png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorHandler,
		WarningHandler);
	if (png == nullptr)
		return nullptr;
	png_infop info = png_create_info_struct(png);
	if (info == nullptr) {
		png_destroy_read_struct(&png, nullptr, nullptr);
		return nullptr;
	}

	PngJob job = {{static_cast<const png_byte*>(data), size, 0}, nullptr, nullptr};
	bool ok = DecodeInto(png, info, &job);
	png_destroy_read_struct(&png, &info, nullptr);
	std::free(job.rows);
	if (!ok) {
		delete job.bitmap;
		return nullptr;
	}
	return job.bitmap;
}

}	// namespace BPrivate

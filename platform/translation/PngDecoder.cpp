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

// Everything the decoding needs that must survive a longjmp out of libpng. It holds only
// plain data: no C++ object with a destructor lives in a frame that libpng jumps out of.
struct PngJob {
	size_t			size;
	BBitmap*		bitmap;
	int				lastPass;
	bool			rowsDone;
	bool			ended;
};


void
ErrorHandler(png_structp png, png_const_charp)
{
	png_longjmp(png, 1);
}


void
WarningHandler(png_structp, png_const_charp)
{
}


// The header is in: check it, ask for 8-bit B, G, R, A whatever the stored format, and
// make the bitmap the rows go into.
void
HeaderRead(png_structp png, png_infop info)
{
	PngJob* job = static_cast<PngJob*>(png_get_progressive_ptr(png));
	png_uint_32 width = png_get_image_width(png, info);
	png_uint_32 height = png_get_image_height(png, info);
	if (!ImageSizeAllowed(width, height))
		png_error(png, "too large");
	int bitDepth = png_get_bit_depth(png, info);
	int colorType = png_get_color_type(png, info);
	uint64 channels = png_get_channels(png, info);
	uint64 rawBytes = (uint64(width) * channels * uint64(bitDepth) + 7) / 8 * height + height;
	if (rawBytes / kMaxDeflateRatio > job->size)
		png_error(png, "truncated");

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
	// With it, every pass of an interlaced image comes as rows of the whole image.
	job->lastPass = png_set_interlace_handling(png) - 1;
	png_read_update_info(png, info);
	if (png_get_rowbytes(png, info) != size_t(width) * 4)
		png_error(png, "unexpected row size");

	job->bitmap = new (std::nothrow) BBitmap(BRect(0, 0, float(width) - 1,
		float(height) - 1), B_RGBA32);
	if (job->bitmap == nullptr || job->bitmap->InitCheck() != B_OK)
		png_error(png, "out of memory");
}


// Every row of every pass comes here, without new pixels (null) where the pass has none.
void
RowRead(png_structp png, png_bytep row, png_uint_32 number, int pass)
{
	PngJob* job = static_cast<PngJob*>(png_get_progressive_ptr(png));
	png_uint_32 height = png_uint_32(job->bitmap->Bounds().IntegerHeight() + 1);
	if (number >= height)
		return;
	if (row != nullptr) {
		png_bytep bits = static_cast<png_bytep>(job->bitmap->Bits());
		png_progressive_combine_row(png,
			bits + size_t(number) * size_t(job->bitmap->BytesPerRow()), row);
	}
	if (number == height - 1 && pass == job->lastPass)
		job->rowsDone = true;
}


void
EndRead(png_structp png, png_infop)
{
	static_cast<PngJob*>(png_get_progressive_ptr(png))->ended = true;
}


// Where the chunk at offset ends, or 0 when it is cut off; the type is its four letters.
size_t
ChunkEnd(const png_byte* bytes, size_t size, size_t offset, const png_byte** type)
{
	if (size - offset < 12)
		return 0;
	uint64 length = png_get_uint_32(bytes + offset);
	*type = bytes + offset + 4;
	return 12 + length <= size - offset ? offset + 12 + size_t(length) : 0;
}


bool
IsEndChunk(const png_byte* type)
{
	return std::memcmp(type, "IEND", 4) == 0;
}


// Returns false on any failure; the caller releases job->bitmap. libpng is fed one chunk at
// a time, as far as the chunk that completes the rows: that way of reading, unlike the one
// that pulls the data, inflates no further than the last row. Of what follows, only the
// structure is checked, up to the end chunk, so a file cut off after the pixel data is
// still refused: a stream that goes on after the rows (a gigabyte of zeros in a 1 MB file,
// inflated once for 2.5 s an image) costs next to nothing.
bool
DecodeInto(png_structp png, png_infop info, const void* data, size_t size, PngJob* job)
{
	if (setjmp(png_jmpbuf(png)) != 0)
		return false;

	png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
	png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
	png_set_progressive_read_fn(png, job, HeaderRead, RowRead, EndRead);
	// libpng only reads from the buffer it is given, whatever its type says.
	png_bytep bytes = static_cast<png_bytep>(const_cast<void*>(data));
	const size_t kSignatureSize = 8;
	png_process_data(png, info, bytes, kSignatureSize);
	size_t offset = kSignatureSize;
	while (!job->rowsDone && !job->ended) {
		const png_byte* type;
		size_t end = ChunkEnd(bytes, size, offset, &type);
		if (end == 0)
			return false;
		png_process_data(png, info, bytes + offset, end - offset);
		offset = end;
	}
	// A damaged stream may end early with only a warning; the end chunk may follow.
	if (!job->rowsDone)
		return false;
	while (!job->ended) {
		const png_byte* type;
		size_t end = ChunkEnd(bytes, size, offset, &type);
		if (end == 0)
			return false;
		job->ended = IsEndChunk(type);
		offset = end;
	}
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

	PngJob job = {size, nullptr, 0, false, false};
	bool ok = DecodeInto(png, info, data, size, &job);
	png_destroy_read_struct(&png, &info, nullptr);
	if (!ok) {
		delete job.bitmap;
		return nullptr;
	}
	return job.bitmap;
}

}	// namespace BPrivate

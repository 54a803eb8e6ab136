#include "Decoders.h"

#include <Bitmap.h>
#include <ImageDecoder.h>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
#include <new>

namespace BPrivate {

namespace {

// Progressive files can hold any number of scans, each a full pass over the image;
// a few hundred is far beyond any real picture.
const int kMaxScans = 400;

struct JpegErrorManager {
	struct jpeg_error_mgr	base;
	jmp_buf					jump;
};


void
ErrorExit(j_common_ptr info)
{
	// The library's default handler would end the program.
	longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}


// Damaged or missing picture data is only a warning to the library, which then carries
// on over the whole claimed size, padding with grey: a few bytes could keep it busy for
// seconds. A damaged file is refused instead. Only warnings about metadata pass.
bool
WarningIsHarmless(int code)
{
	return code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM || code == JWRN_BOGUS_ICC
		|| code == JWRN_EXTRANEOUS_DATA;
}


void
EmitMessage(j_common_ptr info, int level)
{
	if (level < 0 && !WarningIsHarmless(info->err->msg_code))
		ErrorExit(info);
}


void
OutputMessage(j_common_ptr)
{
}


void
Progress(j_common_ptr info)
{
	j_decompress_ptr decompress = reinterpret_cast<j_decompress_ptr>(info);
	if (info->is_decompressor && decompress->input_scan_number > kMaxScans)
		ErrorExit(info);
}


struct JpegJob {
	const unsigned char*	data;
	size_t					size;
	BBitmap*				bitmap;
};


// Returns false on any failure; the caller releases job->bitmap. No C++ object with a
// destructor lives in this frame, which longjmp may leave.
bool
DecodeInto(jpeg_decompress_struct* info, JpegErrorManager* errors, JpegJob* job,
	jpeg_progress_mgr* progress)
{
	if (setjmp(errors->jump) != 0)
		return false;

	jpeg_create_decompress(info);
	// Set after creating, which clears the struct.
	info->progress = progress;
	jpeg_mem_src(info, job->data, static_cast<unsigned long>(job->size));
	if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK)
		return false;
	if (!ImageSizeAllowed(info->image_width, info->image_height))
		return false;

	info->out_color_space = JCS_EXT_BGRA;
	info->mem->max_memory_to_use = 1024L * 1024 * 1024;
	jpeg_start_decompress(info);
	if (info->output_components != 4
		|| !ImageSizeAllowed(info->output_width, info->output_height))
		return false;

	job->bitmap = new (std::nothrow) BBitmap(BRect(0, 0, float(info->output_width) - 1,
		float(info->output_height) - 1), B_RGBA32);
	if (job->bitmap == nullptr || job->bitmap->InitCheck() != B_OK)
		return false;
	JSAMPLE* bits = static_cast<JSAMPLE*>(job->bitmap->Bits());
	size_t bytesPerRow = size_t(job->bitmap->BytesPerRow());
	while (info->output_scanline < info->output_height) {
		JSAMPROW row = bits + size_t(info->output_scanline) * bytesPerRow;
		if (jpeg_read_scanlines(info, &row, 1) != 1)
			return false;
	}
	jpeg_finish_decompress(info);
	return true;
}

}	// namespace


BBitmap*
DecodeJpeg(const void* data, size_t size)
{
	if (!IsJpegData(data, size))
		return nullptr;

	jpeg_decompress_struct info = {};
	JpegErrorManager errors = {};
	info.err = jpeg_std_error(&errors.base);
	errors.base.error_exit = ErrorExit;
	errors.base.emit_message = EmitMessage;
	errors.base.output_message = OutputMessage;
	jpeg_progress_mgr progress = {};
	progress.progress_monitor = Progress;

	JpegJob job = {static_cast<const unsigned char*>(data), size, nullptr};
	bool ok = DecodeInto(&info, &errors, &job, &progress);
	jpeg_destroy_decompress(&info);
	if (!ok) {
		delete job.bitmap;
		return nullptr;
	}
	return job.bitmap;
}

}	// namespace BPrivate

#ifndef _TRANSLATION_DECODERS_H
#define _TRANSLATION_DECODERS_H

#include <SupportDefs.h>

class BBitmap;

namespace BPrivate {

bool IsPngData(const void* data, size_t size);
bool IsJpegData(const void* data, size_t size);

// Each gives a new B_RGBA32 bitmap or null; neither writes to stderr.
BBitmap* DecodePng(const void* data, size_t size);
BBitmap* DecodeJpeg(const void* data, size_t size);

// Whether a width x height image is within the limits of ImageDecoder.h.
bool ImageSizeAllowed(uint64 width, uint64 height);

}	// namespace BPrivate

#endif	// _TRANSLATION_DECODERS_H

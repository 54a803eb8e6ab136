#ifndef _PRIVATE_IMAGE_DECODER_H
#define _PRIVATE_IMAGE_DECODER_H

#include <SupportDefs.h>

class BBitmap;

namespace BPrivate {

// Largest image accepted: anything bigger is treated as damaged.
static const uint32 kMaxImageSide = 16384;
static const uint64 kMaxImagePixels = 64ULL * 1000 * 1000;

// Decodes PNG or JPEG data (told apart by their first bytes) into a new B_RGBA32 bitmap
// the caller owns; null for anything else, quietly.
BBitmap* DecodeImage(const void* data, size_t size);

}	// namespace BPrivate

#endif	// _PRIVATE_IMAGE_DECODER_H

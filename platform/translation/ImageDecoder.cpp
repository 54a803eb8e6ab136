/*
 * Recognises PNG and JPEG data by its leading bytes and hands it to the matching decoder. Both
 * decoders share the size check.
 */
#include <ImageDecoder.h>

#include "Decoders.h"

#include <cstring>

namespace BPrivate {

bool
ImageSizeAllowed(uint64 width, uint64 height)
{
	// The sides are bounded before they are multiplied, so huge values cannot wrap the product
	// below the pixel limit.
	return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide
		&& width * height <= kMaxImagePixels;
}


bool
IsPngData(const void* data, size_t size)
{
	static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
	return data != nullptr && size >= sizeof(kSignature)
		&& std::memcmp(data, kSignature, sizeof(kSignature)) == 0;
}


bool
IsJpegData(const void* data, size_t size)
{
	const unsigned char* bytes = static_cast<const unsigned char*>(data);
	return data != nullptr && size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8
		&& bytes[2] == 0xff;
}


BBitmap*
DecodeImage(const void* data, size_t size)
{
	// The content decides, never the file name.
	if (IsPngData(data, size))
		return DecodePng(data, size);
	if (IsJpegData(data, size))
		return DecodeJpeg(data, size);
	// Data in any other format gives null.
	return nullptr;
}

}	// namespace BPrivate

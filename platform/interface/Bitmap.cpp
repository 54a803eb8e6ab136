/*
 * Holds an image as one zeroed block of 4-byte pixels in B_RGBA32 or B_RGB32. The constructors
 * first set an empty state and then leave the checks and the allocation to _Allocate(), which
 * records the outcome in fInitStatus. After a failure fBits stays null and the lengths stay 0, so
 * callers have to ask InitCheck() or IsValid() before they use the pixels.
 */
#include <Bitmap.h>

#include <PixelCount.h>

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Large enough for any real image, small enough that a bogus size fails cleanly.
const int64 kMaxPixels = 64LL * 1024 * 1024;

}	// namespace

BBitmap::BBitmap(BRect bounds, uint32 flags, color_space colorSpace, int32 bytesPerRow,
	screen_id)
	:
	fBits(nullptr), fBytesPerRow(0), fLength(0), fColorSpace(colorSpace), fFlags(flags),
	fInitStatus(B_NO_INIT)
{
	_Allocate(bounds, colorSpace, bytesPerRow);
	// Sets the alpha bytes to 0xff as well, so the result is opaque white.
	if (fBits != nullptr && (flags & B_BITMAP_CLEAR_TO_WHITE) != 0)
		std::memset(fBits, 0xff, static_cast<size_t>(fLength));
}

BBitmap::BBitmap(BRect bounds, color_space colorSpace, bool acceptsViews, bool)
	:
	fBits(nullptr), fBytesPerRow(0), fLength(0), fColorSpace(colorSpace),
	fFlags(acceptsViews ? B_BITMAP_ACCEPTS_VIEWS : 0), fInitStatus(B_NO_INIT)
{
	_Allocate(bounds, colorSpace, B_ANY_BYTES_PER_ROW);
}

BBitmap::BBitmap(const BBitmap* source)
	:
	fBits(nullptr), fBytesPerRow(0), fLength(0), fColorSpace(B_NO_COLOR_SPACE), fFlags(0),
	fInitStatus(B_NO_INIT)
{
	// A null or invalid source leaves the new bitmap at B_NO_INIT.
	if (source == nullptr || !source->IsValid())
		return;
	fFlags = source->fFlags;
	// Passing on the source's row length gives both blocks the same layout and size, which the
	// plain memcpy() of fLength bytes depends on.
	_Allocate(source->fBounds, source->fColorSpace, source->fBytesPerRow);
	if (fBits != nullptr)
		std::memcpy(fBits, source->fBits, static_cast<size_t>(fLength));
}

BBitmap::~BBitmap()
{
	delete[] fBits;
}

void
BBitmap::_Allocate(BRect bounds, color_space colorSpace, int32 bytesPerRow)
{
	// Stored before the checks, so Bounds() and ColorSpace() report what was asked for even when
	// the allocation fails.
	fBounds = bounds;
	fColorSpace = colorSpace;
	if (colorSpace != B_RGBA32 && colorSpace != B_RGB32) {
		fInitStatus = B_BAD_VALUE;
		return;
	}
	if (!bounds.IsValid() || bounds.Width() > 65535 || bounds.Height() > 65535) {
		fInitStatus = B_BAD_VALUE;
		return;
	}
	// A rectangle's width is one less than its number of pixels: bounds of (0, 0, 9, 4) make 10 by
	// 5 pixels, 40 bytes a row and 200 bytes in total.
	int64 width = BPrivate::PixelCount(bounds.Width());
	int64 height = BPrivate::PixelCount(bounds.Height());
	if (width * height > kMaxPixels) {
		fInitStatus = B_NO_MEMORY;
		return;
	}
	int64 rowBytes = width * 4;
	if (bytesPerRow != B_ANY_BYTES_PER_ROW) {
		if (bytesPerRow < rowBytes) {
			fInitStatus = B_BAD_VALUE;
			return;
		}
		rowBytes = bytesPerRow;
	}
	// The trailing parentheses zero the memory, so a new bitmap starts out transparent black. With
	// nothrow a failure arrives as null and becomes B_NO_MEMORY.
	fBits = new (std::nothrow) uint8[static_cast<size_t>(rowBytes * height)]();
	if (fBits == nullptr) {
		fInitStatus = B_NO_MEMORY;
		return;
	}
	fBytesPerRow = static_cast<int32>(rowBytes);
	fLength = static_cast<int32>(rowBytes * height);
	fInitStatus = B_OK;
}

status_t BBitmap::InitCheck() const { return fInitStatus; }
bool BBitmap::IsValid() const { return fInitStatus == B_OK; }
BRect BBitmap::Bounds() const { return fBounds; }
void* BBitmap::Bits() const { return fBits; }
int32 BBitmap::BitsLength() const { return fLength; }
int32 BBitmap::BytesPerRow() const { return fBytesPerRow; }
color_space BBitmap::ColorSpace() const { return fColorSpace; }
uint32 BBitmap::Flags() const { return fFlags; }

// Copies raw bytes without converting colours or rows, so the data must already have this bitmap's
// row length. Unusable arguments are ignored silently.
void
BBitmap::SetBits(const void* data, int32 length, int32 offset, color_space colorSpace)
{
	if (fBits == nullptr || data == nullptr || offset < 0 || length <= 0
		|| (colorSpace != B_RGBA32 && colorSpace != B_RGB32) || offset >= fLength)
		return;
	// Cuts off what would run past the end: with fLength 400, offset 390 and length 20, only 10
	// bytes are copied. Subtracting avoids the overflow that offset + length could cause.
	int32 count = length < fLength - offset ? length : fLength - offset;
	std::memcpy(fBits + offset, data, static_cast<size_t>(count));
}

/*
 * Keeps a private copy of a window's pixels, four bytes each with no padding between rows, and
 * remembers which parts changed. CopyFrom clips the given rectangles and copies them through
 * _Copy, which reports each to _AddDirty. Dirty gives the box around the recorded parts, and
 * Resize marks the whole image as changed.
 */
#include <PresentedImage.h>

#include <algorithm>
#include <cmath>
#include <cstring>


namespace {

// More parts than this cost more calls than the pixels between them.
const size_t kMaxDirtyParts = 8;


// Overlapping or side by side: one copy of their union costs no more than two.
bool
Touching(const BPrivate::IntRect& a, const BPrivate::IntRect& b)
{
	// Edges are inclusive, hence the + 1: a part ending at column 9 touches one starting at 10,
	// but not one starting at 11. Parts that meet at a corner count too.
	return a.left <= b.right + 1 && b.left <= a.right + 1 && a.top <= b.bottom + 1
		&& b.top <= a.bottom + 1;
}


bool
ToIntRect(const BRect& rect, BPrivate::IntRect& result)
{
	if (!rect.IsValid() || !std::isfinite(rect.left) || !std::isfinite(rect.top)
		|| !std::isfinite(rect.right) || !std::isfinite(rect.bottom))
		return false;
	// Clamp before converting to integers, which would overflow.
	const float limit = 1e6f;
	// Rounded outwards, so that a partly covered pixel is included: 2.3 to 5.1 becomes 2 to 6.
	result = BPrivate::IntRect{
		static_cast<int32>(std::floor(std::clamp(rect.left, -limit, limit))),
		static_cast<int32>(std::floor(std::clamp(rect.top, -limit, limit))),
		static_cast<int32>(std::ceil(std::clamp(rect.right, -limit, limit))),
		static_cast<int32>(std::ceil(std::clamp(rect.bottom, -limit, limit))) };
	return true;
}

}	// namespace


void
BPrivate::PresentedImage::CopyFrom(const uint8* bits, int32 width, int32 height,
	int32 bytesPerRow, const BRect* rects, int32 count)
{
	if (bits == nullptr || width <= 0 || height <= 0 || bytesPerRow < width * 4)
		return;

	if (width != fWidth || height != fHeight) {
		fWidth = width;
		fHeight = height;
		// Pixels of the old size don't line up with the new rows, so the listed rectangles no
		// longer suffice and the whole image is copied.
		fPixels.assign(static_cast<size_t>(width) * height * 4, 0);
		rects = nullptr;
	}
	if (rects == nullptr) {
		_Copy(bits, bytesPerRow, IntRect{ 0, 0, width - 1, height - 1 });
		return;
	}
	IntRect rect;
	for (int32 i = 0; i < count; i++) {
		if (ToIntRect(rects[i], rect))
			_Copy(bits, bytesPerRow, rect);
	}
}


// Measures what CopyFrom would touch, without copying. It adds to pixels instead of setting it, so
// the caller must initialise it; overlapping rectangles are counted once for each.
BPrivate::IntRect
BPrivate::PresentedImage::Covered(const BRect* rects, int32 count, int64& pixels) const
{
	IntRect whole = { 0, 0, fWidth - 1, fHeight - 1 };
	if (rects == nullptr) {
		pixels += int64(fWidth) * fHeight;
		return whole;
	}
	IntRect covered = { 0, 0, -1, -1 };
	IntRect rect;
	for (int32 i = 0; i < count; i++) {
		if (!ToIntRect(rects[i], rect))
			continue;
		// In an image 100 wide, a rectangle from 90 to 120 is cut to 90 to 99 and counts 10 pixels
		// a row.
		rect.left = std::max(rect.left, whole.left);
		rect.top = std::max(rect.top, whole.top);
		rect.right = std::min(rect.right, whole.right);
		rect.bottom = std::min(rect.bottom, whole.bottom);
		if (rect.left > rect.right || rect.top > rect.bottom)
			continue;
		pixels += int64(rect.right - rect.left + 1) * (rect.bottom - rect.top + 1);
		covered = UnionOf(covered, rect);
	}
	return covered;
}


void
BPrivate::PresentedImage::Resize(int32 width, int32 height)
{
	width = std::max<int32>(width, 0);
	height = std::max<int32>(height, 0);
	if (width == fWidth && height == fHeight)
		return;
	// Rows must be copied one at a time, since the width sets where each begins: going from 4 to 6
	// pixels moves row 1 from byte 16 to 24. Pixels outside the old image stay zero.
	std::vector<uint8> pixels(static_cast<size_t>(width) * height * 4, 0);
	int32 rows = std::min(height, fHeight);
	size_t rowBytes = static_cast<size_t>(std::min(width, fWidth)) * 4;
	for (int32 y = 0; y < rows; y++)
		memcpy(pixels.data() + static_cast<size_t>(y) * width * 4, Row(y), rowBytes);
	// Row reads the old buffer, so the swap and the new size have to wait until the rows are
	// copied.
	fPixels.swap(pixels);
	fWidth = width;
	fHeight = height;
	MarkAllDirty();
}


void
BPrivate::PresentedImage::_Copy(const uint8* bits, int32 bytesPerRow, IntRect r)
{
	r.left = std::max<int32>(r.left, 0);
	r.top = std::max<int32>(r.top, 0);
	r.right = std::min<int32>(r.right, fWidth - 1);
	r.bottom = std::min<int32>(r.bottom, fHeight - 1);
	if (r.left > r.right || r.top > r.bottom)
		return;
	size_t rowBytes = static_cast<size_t>(r.right - r.left + 1) * 4;
	for (int32 y = r.top; y <= r.bottom; y++) {
		// A rectangle has the same position in source and copy, but the row lengths differ:
		// bytesPerRow there may include padding, here a row is fWidth * 4 bytes.
		memcpy(fPixels.data() + (static_cast<size_t>(y) * fWidth + r.left) * 4,
			bits + static_cast<size_t>(y) * bytesPerRow + static_cast<size_t>(r.left) * 4,
			rowBytes);
	}
	_AddDirty(r);
}


BPrivate::IntRect
BPrivate::PresentedImage::Dirty() const
{
	IntRect box = { 0, 0, -1, -1 };
	for (const IntRect& part : fDirty)
		box = UnionOf(box, part);
	return box;
}


void
BPrivate::PresentedImage::MarkAllDirty()
{
	fDirty.clear();
	if (fWidth > 0 && fHeight > 0)
		fDirty.push_back(IntRect{ 0, 0, fWidth - 1, fHeight - 1 });
}


void
BPrivate::PresentedImage::_AddDirty(IntRect rect)
{
	// A grown part may now touch others: join until none does.
	for (size_t i = 0; i < fDirty.size();) {
		if (Touching(fDirty[i], rect)) {
			rect = UnionOf(rect, fDirty[i]);
			fDirty.erase(fDirty.begin() + static_cast<ptrdiff_t>(i));
			// The union is a box that may reach a part already passed over, so the search starts
			// again.
			i = 0;
		} else
			i++;
	}
	fDirty.push_back(rect);
	// A ninth separate part collapses the list into one box, which may include unchanged pixels
	// between them.
	if (fDirty.size() > kMaxDirtyParts) {
		IntRect box = Dirty();
		fDirty.assign(1, box);
	}
}

/*
 * Copies the changed parts of a caller's frame into a tightly packed image of four bytes per pixel
 * and keeps one bounding rectangle of what changed. A new size or a null rectangle list takes the
 * whole frame; otherwise each usable rectangle is rounded outwards, clipped and copied. The dirty
 * rectangle only grows here, so changes from several calls add up.
 */
#include "SDLSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>


void
BPrivate::FrontBuffer::CopyFrom(const uint8* bits, int32 newWidth, int32 newHeight,
	int32 bytesPerRow, const BRect* rects, int32 count)
{
	if (bits == nullptr || newWidth <= 0 || newHeight <= 0 || bytesPerRow < newWidth * 4)
		return;

	bool whole = false;
	if (newWidth != width || newHeight != height) {
		width = newWidth;
		height = newHeight;
		pixels.assign(static_cast<size_t>(width) * height * 4, 0);
		// The old pixels are gone, so copying just the given rectangles would leave the rest zero.
		whole = true;
	}

	auto copy = [&](IntRect r) {
		r.left = std::max<int32>(r.left, 0);
		r.top = std::max<int32>(r.top, 0);
		r.right = std::min<int32>(r.right, width - 1);
		r.bottom = std::min<int32>(r.bottom, height - 1);
		if (r.left > r.right || r.top > r.bottom)
			return;
		size_t rowBytes = static_cast<size_t>(r.right - r.left + 1) * 4;
		for (int32 row = r.top; row <= r.bottom; row++) {
			memcpy(&pixels[(static_cast<size_t>(row) * width + r.left) * 4],
				bits + static_cast<size_t>(row) * bytesPerRow + r.left * 4, rowBytes);
		}
		if (!HasDirty())
			dirty = r;
		else {
			// Columns 0 to 9 and 90 to 99 merge into 0 to 99, so untouched pixels between them
			// count as dirty too.
			dirty.left = std::min(dirty.left, r.left);
			dirty.top = std::min(dirty.top, r.top);
			dirty.right = std::max(dirty.right, r.right);
			dirty.bottom = std::max(dirty.bottom, r.bottom);
		}
	};

	if (whole || rects == nullptr) {
		copy(IntRect{ 0, 0, width - 1, height - 1 });
		return;
	}
	for (int32 i = 0; i < count; i++) {
		const BRect& rect = rects[i];
		if (!rect.IsValid() || !std::isfinite(rect.left) || !std::isfinite(rect.top)
			|| !std::isfinite(rect.right) || !std::isfinite(rect.bottom))
			continue;
		// Take every pixel the rectangle touches; clamp before converting to integers.
		float limit = 1e6f;
		copy(IntRect{
			static_cast<int32>(std::floor(std::clamp(rect.left, -limit, limit))),
			static_cast<int32>(std::floor(std::clamp(rect.top, -limit, limit))),
			static_cast<int32>(std::ceil(std::clamp(rect.right, -limit, limit))),
			static_cast<int32>(std::ceil(std::clamp(rect.bottom, -limit, limit))) });
	}
}

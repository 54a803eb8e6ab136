#ifndef _PRIVATE_PRESENTED_IMAGE_H
#define _PRIVATE_PRESENTED_IMAGE_H

#include <Painter.h>
#include <Rect.h>
#include <SupportDefs.h>

#include <vector>

namespace BPrivate {

// The latest pixels a window handed to the display for one surface (B_RGBA32, width * 4
// bytes a row), and the part that changed since the display last took them. Both displays
// keep one per surface; it does no locking of its own.
class PresentedImage {
public:
			int32			Width() const { return fWidth; }
			int32			Height() const { return fHeight; }
			int32			BytesPerRow() const { return fWidth * 4; }
			const uint8*	Row(int32 y) const
								{ return fPixels.data() + static_cast<size_t>(y) * fWidth * 4; }

			// Copies rectangles (window pixels, inclusive; every pixel one touches) of a
			// backing store in. The backing store is authoritative for the size: a new size
			// takes the whole image. Null rectangles also take it all. Nonsense (a short row
			// stride, NaN or huge rectangles) copies nothing it should not.
			void			CopyFrom(const uint8* bits, int32 width, int32 height,
								int32 bytesPerRow, const BRect* rects, int32 count);

			// A new size before any pixels come at it; what still fits is kept, the rest
			// is black.
			void			Resize(int32 width, int32 height);

			// What changed is kept as a few rectangles apart from one another (a click on a
			// tile far from the face changes two small ones, not all between them); ones
			// that touch or overlap are joined, and past a handful they become their
			// bounding box.
			bool			HasDirty() const { return !fDirty.empty(); }
			IntRect			Dirty() const;	// the bounding box; empty when none
			const std::vector<IntRect>& DirtyParts() const { return fDirty; }
			void			MarkAllDirty();
			void			ClearDirty() { fDirty.clear(); }
			void			SetDirtyParts(const std::vector<IntRect>& parts) { fDirty = parts; }

			// The smallest rectangle within the image holding every pixel CopyFrom would
			// take from these rectangles (null: the whole image); empty when none. Adds
			// the rectangles' areas (overlaps counted twice) to pixels.
			IntRect			Covered(const BRect* rects, int32 count, int64& pixels) const;

private:
			void			_Copy(const uint8* bits, int32 bytesPerRow, IntRect rect);
			void			_AddDirty(IntRect rect);

			std::vector<uint8> fPixels;
			int32			fWidth = 0;
			int32			fHeight = 0;
			std::vector<IntRect> fDirty;
};

}	// namespace BPrivate

#endif	// _PRIVATE_PRESENTED_IMAGE_H

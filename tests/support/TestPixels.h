#ifndef TEST_PIXELS_H
#define TEST_PIXELS_H

// Reading pixels back in tests, and printing the values they compare. Every bitmap the
// tests read is B_RGBA32: bytes B, G, R, A.

#include <Bitmap.h>
#include <GraphicsDefs.h>
#include <Point.h>
#include <Rect.h>

#include <ostream>

inline std::ostream&
operator<<(std::ostream& out, const rgb_color& c)
{
	return out << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ", "
		<< int(c.alpha) << ")";
}

inline std::ostream&
operator<<(std::ostream& out, const BPoint& p)
{
	return out << "BPoint(" << p.x << ", " << p.y << ")";
}

inline std::ostream&
operator<<(std::ostream& out, const BRect& r)
{
	return out << "BRect(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom
		<< ")";
}

namespace TestKit {

inline rgb_color
PixelAt(const BBitmap* bitmap, int32 x, int32 y)
{
	const uint8* p = static_cast<const uint8*>(bitmap->Bits()) + y * bitmap->BytesPerRow()
		+ x * 4;
	return make_color(p[2], p[1], p[0], p[3]);
}

// True when the pixels from (left, top) show the sprite at its natural size (colour only,
// alpha aside), over its first `columns` columns when that is given.
inline bool
Shows(const BBitmap* picture, int32 left, int32 top, const BBitmap* sprite,
	int32 columns = -1)
{
	BRect bounds = sprite->Bounds();
	int32 width = columns > 0 ? columns : bounds.IntegerWidth() + 1;
	for (int32 y = 0; y <= bounds.IntegerHeight(); y++) {
		for (int32 x = 0; x < width; x++) {
			rgb_color a = PixelAt(picture, left + x, top + y);
			rgb_color b = PixelAt(sprite, x, y);
			if (a.red != b.red || a.green != b.green || a.blue != b.blue)
				return false;
		}
	}
	return true;
}

}	// namespace TestKit

#endif	// TEST_PIXELS_H

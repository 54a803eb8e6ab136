/*
 * Gives painter tests a small bitmap to draw on and read back. A test draws through the painter,
 * which works straight on the bitmap's memory, then checks single pixels, the count or bounds of
 * changed pixels, or an exact rectangle. Set and Clear write the bytes themselves, so the
 * painter's clipping and drawing mode do not affect them.
 */
#ifndef RENDER_TEST_CANVAS_H
#define RENDER_TEST_CANVAS_H

#include <Bitmap.h>
#include <Painter.h>

#include "TestPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// A B_RGBA32 bitmap cleared to one colour, with a painter on its bits.
class Canvas {
public:
	Canvas(int32 width, int32 height, rgb_color background = make_color(10, 20, 30, 255))
		:
		fBitmap(BRect(0, 0, width - 1, height - 1), B_RGBA32),
		fPainter(Bits(), width, height, fBitmap.BytesPerRow()),
		fWidth(width),
		fHeight(height)
	{
		Clear(background);
	}

	uint8* Bits() { return static_cast<uint8*>(fBitmap.Bits()); }
	BPrivate::Painter& Painter() { return fPainter; }
	BBitmap& Bitmap() { return fBitmap; }
	int32 Width() const { return fWidth; }
	int32 Height() const { return fHeight; }

	void Clear(rgb_color color)
	{
		for (int32 y = 0; y < fHeight; y++) {
			for (int32 x = 0; x < fWidth; x++)
				Set(x, y, color);
		}
	}

	rgb_color At(int32 x, int32 y) const
	{
		return TestKit::PixelAt(&fBitmap, x, y);
	}

	void Set(int32 x, int32 y, rgb_color c)
	{
		// B_RGBA32 keeps blue first in memory. Rows are stepped by BytesPerRow, since a row may be
		// longer than width times four.
		uint8* p = Bits() + y * fBitmap.BytesPerRow() + x * 4;
		p[0] = c.blue;
		p[1] = c.green;
		p[2] = c.red;
		p[3] = c.alpha;
	}

	// The smallest rectangle holding every pixel that differs from color; invalid if none.
	BPrivate::IntRect ChangedBounds(rgb_color background) const
	{
		// Starts inside out, so the first differing pixel sets all four edges.
		BPrivate::IntRect r = {fWidth, fHeight, -1, -1};
		for (int32 y = 0; y < fHeight; y++) {
			for (int32 x = 0; x < fWidth; x++) {
				if (At(x, y) == background)
					continue;
				r.left = std::min(r.left, x);
				r.top = std::min(r.top, y);
				r.right = std::max(r.right, x);
				r.bottom = std::max(r.bottom, y);
			}
		}
		return r;
	}

	int32 CountNot(rgb_color background) const
	{
		int32 count = 0;
		for (int32 y = 0; y < fHeight; y++) {
			for (int32 x = 0; x < fWidth; x++)
				count += At(x, y) != background;
		}
		return count;
	}

private:
	// Must stay declared before fPainter, whose initializer reads this bitmap's bits and row
	// length.
	BBitmap				fBitmap;
	BPrivate::Painter	fPainter;
	int32				fWidth;
	int32				fHeight;
};

// Expects every pixel inside the inclusive rectangle to be inside and all others outside.
inline void
ExpectExactly(const Canvas& canvas, BPrivate::IntRect r, rgb_color inside, rgb_color outside)
{
	// An inverted r such as {0, 0, -1, -1} holds no pixel, so the whole canvas must then be
	// outside. A failed ASSERT_EQ leaves only this function; the calling test goes on.
	for (int32 y = 0; y < canvas.Height(); y++) {
		for (int32 x = 0; x < canvas.Width(); x++) {
			bool in = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
			ASSERT_EQ(canvas.At(x, y), in ? inside : outside) << "at " << x << ", " << y;
		}
	}
}

#endif	// RENDER_TEST_CANVAS_H

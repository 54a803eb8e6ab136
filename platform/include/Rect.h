/*
 * Stores a rectangle as four float edges and does geometry directly on them. InsetBy, OffsetBy and
 * OffsetTo change the rectangle and return a reference for chaining; their Copy forms work on a
 * copy and leave the original alone. Nothing reorders or clamps edges, so an operation can yield
 * an invalid rectangle, which callers detect with IsValid.
 */
#ifndef _RECT_H
#define _RECT_H

#include <Point.h>

#include <algorithm>
#include <cmath>

// A rectangle with inclusive edges: BRect(0, 0, 23, 23) covers 24 x 24 pixels, Width() is 23.
// A rectangle is valid when left <= right and top <= bottom.
class BRect {
public:
			float			left;
			float			top;
			float			right;
			float			bottom;

	// Starts out invalid, with a width and height of -1, since inclusive edges make 0, 0, 0, 0 a
	// one-pixel rectangle.
	constexpr				BRect() : left(0), top(0), right(-1), bottom(-1) {}
	constexpr				BRect(float l, float t, float r, float b)
								: left(l), top(t), right(r), bottom(b) {}
	constexpr				BRect(BPoint leftTop, BPoint rightBottom)
								: left(leftTop.x), top(leftTop.y), right(rightBottom.x),
								  bottom(rightBottom.y) {}

			void			Set(float l, float t, float r, float b)
								{ left = l; top = t; right = r; bottom = b; }

	constexpr BPoint		LeftTop() const { return BPoint(left, top); }
	constexpr BPoint		RightBottom() const { return BPoint(right, bottom); }
	constexpr BPoint		LeftBottom() const { return BPoint(left, bottom); }
	constexpr BPoint		RightTop() const { return BPoint(right, top); }
			void			SetLeftTop(BPoint p) { left = p.x; top = p.y; }
			void			SetRightBottom(BPoint p) { right = p.x; bottom = p.y; }

	constexpr float			Width() const { return right - left; }
	constexpr float			Height() const { return bottom - top; }
			// Rounds the distance between the edges up, not the pixel count: edges 0 and 23 give
			// 23, edges 0 and 22.2 also give 23.
			int32			IntegerWidth() const { return static_cast<int32>(std::ceil(right - left)); }
			int32			IntegerHeight() const { return static_cast<int32>(std::ceil(bottom - top)); }
	constexpr bool			IsValid() const { return left <= right && top <= bottom; }

			// Each side moves, so the width shrinks by twice dx; negative values grow it. Edges 0
			// and 3 inset by 2 become 2 and 1, which is invalid.
			BRect&			InsetBy(float dx, float dy)
								{ left += dx; top += dy; right -= dx; bottom -= dy; return *this; }
			BRect&			InsetBy(BPoint d) { return InsetBy(d.x, d.y); }
			BRect			InsetByCopy(float dx, float dy) const
								{ BRect r(*this); return r.InsetBy(dx, dy); }
			BRect&			OffsetBy(float dx, float dy)
								{ left += dx; right += dx; top += dy; bottom += dy; return *this; }
			BRect&			OffsetBy(BPoint d) { return OffsetBy(d.x, d.y); }
			BRect			OffsetByCopy(float dx, float dy) const
								{ BRect r(*this); return r.OffsetBy(dx, dy); }
			BRect			OffsetByCopy(BPoint d) const { return OffsetByCopy(d.x, d.y); }
			BRect&			OffsetTo(float x, float y) { return OffsetBy(x - left, y - top); }
			BRect&			OffsetTo(BPoint p) { return OffsetTo(p.x, p.y); }
			BRect			OffsetToCopy(float x, float y) const
								{ BRect r(*this); return r.OffsetTo(x, y); }
			BRect			OffsetToCopy(BPoint p) const { return OffsetToCopy(p.x, p.y); }

	constexpr bool			Contains(BPoint p) const
								{ return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
	constexpr bool			Contains(BRect r) const
								{ return r.left >= left && r.right <= right && r.top >= top
									&& r.bottom <= bottom; }
	// Inclusive edges mean rectangles that share just an edge or corner intersect. For valid
	// rectangles this equals asking whether their & is valid: 0 to 4 and 10 to 20 would give left
	// 10, right 4.
	constexpr bool			Intersects(BRect r) const
								{ return IsValid() && r.IsValid() && std::max(left, r.left) <= std::min(right, r.right)
									&& std::max(top, r.top) <= std::min(bottom, r.bottom); }

	// Intersection and union.
	constexpr BRect			operator&(BRect r) const
								{ return BRect(std::max(left, r.left), std::max(top, r.top),
									std::min(right, r.right), std::min(bottom, r.bottom)); }
	// Validity is not checked, so a default rectangle is no neutral start: joined with 10, 10, 20,
	// 20 it gives 0, 0, 20, 20.
	constexpr BRect			operator|(BRect r) const
								{ return BRect(std::min(left, r.left), std::min(top, r.top),
									std::max(right, r.right), std::max(bottom, r.bottom)); }
	constexpr bool			operator==(BRect r) const
								{ return left == r.left && top == r.top && right == r.right
									&& bottom == r.bottom; }
	constexpr bool			operator!=(BRect r) const { return !(*this == r); }

			void			PrintToStream() const;
};

#endif	// _RECT_H

/*
 * A pair of float coordinates with per-axis arithmetic: binary operators return new points, while
 * Set, += and -= change the point in place.
 */
#ifndef _POINT_H
#define _POINT_H

#include <SupportDefs.h>

// A forward declaration is enough for ConstrainTo, and Rect.h includes this header because BRect
// needs the complete BPoint.
class BRect;

class BPoint {
public:
			float			x;
			float			y;

	constexpr				BPoint() : x(0), y(0) {}
	constexpr				BPoint(float X, float Y) : x(X), y(Y) {}

			void			Set(float X, float Y) { x = X; y = Y; }
			void			ConstrainTo(BRect rect);
			void			PrintToStream() const;

	constexpr BPoint		operator+(const BPoint& p) const { return BPoint(x + p.x, y + p.y); }
	constexpr BPoint		operator-(const BPoint& p) const { return BPoint(x - p.x, y - p.y); }
	constexpr BPoint		operator-() const { return BPoint(-x, -y); }
			BPoint&			operator+=(const BPoint& p) { x += p.x; y += p.y; return *this; }
			BPoint&			operator-=(const BPoint& p) { x -= p.x; y -= p.y; return *this; }
	constexpr bool			operator==(const BPoint& p) const { return x == p.x && y == p.y; }
	constexpr bool			operator!=(const BPoint& p) const { return !(*this == p); }
};

extern const BPoint B_ORIGIN;

#endif	// _POINT_H

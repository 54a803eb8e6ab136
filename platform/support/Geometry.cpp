/*
 * Clamps points to rectangles and prints both types to standard output.
 */
#include <Point.h>
#include <Rect.h>

#include <algorithm>
#include <cstdio>

const BPoint B_ORIGIN(0, 0);

void
BPoint::ConstrainTo(BRect rect)
{
	// The lower bound is applied last, so left wins if it exceeds right.
	x = std::max(std::min(x, rect.right), rect.left);
	y = std::max(std::min(y, rect.bottom), rect.top);
}

void
BPoint::PrintToStream() const
{
	std::printf("BPoint(x:%.2f, y:%.2f)\n", x, y);
}

void
BRect::PrintToStream() const
{
	std::printf("BRect(l:%.2f, t:%.2f, r:%.2f, b:%.2f)\n", left, top, right, bottom);
}

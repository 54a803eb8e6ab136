/*
 * Keeps a region as a short list of rectangles that do not overlap, for collecting what must be
 * repainted. IncludeRect() cuts a new rectangle against the existing ones, and the leftover pieces
 * are merged with neighbours they line up with. Edges are inclusive whole pixels, hence the steps
 * of 1, so run fractional rectangles through PixelAlign() first.
 */
#include <WindowPrivate.h>

#include <algorithm>
#include <cmath>

namespace BPrivate {

// Past this many pieces, painting the bounding box once is cheaper than walking the list.
static const size_t kMaxRegionRects = 24;


BRect
PixelAlign(BRect rect)
{
	return BRect(std::floor(rect.left), std::floor(rect.top), std::ceil(rect.right),
		std::ceil(rect.bottom));
}


// Appends up to four pieces: full-width strips above and below, then the sides between them.
// Taking (3, 3, 5, 5) from (0, 0, 9, 9) leaves (0, 0, 9, 2), (0, 6, 9, 9), (0, 3, 2, 5) and (6, 3,
// 9, 5).
void
SubtractRect(BRect from, BRect minus, std::vector<BRect>& out)
{
	if (!from.Intersects(minus)) {
		out.push_back(from);
		return;
	}
	if (minus.top > from.top)
		out.push_back(BRect(from.left, from.top, from.right, minus.top - 1));
	if (minus.bottom < from.bottom)
		out.push_back(BRect(from.left, minus.bottom + 1, from.right, from.bottom));
	float top = std::max(from.top, minus.top);
	float bottom = std::min(from.bottom, minus.bottom);
	if (minus.left > from.left)
		out.push_back(BRect(from.left, top, minus.left - 1, bottom));
	if (minus.right < from.right)
		out.push_back(BRect(minus.right + 1, top, from.right, bottom));
}


static bool
Joinable(BRect a, BRect b)
{
	if (a.top == b.top && a.bottom == b.bottom)
		return a.left <= b.right + 1 && b.left <= a.right + 1;
	if (a.left == b.left && a.right == b.right)
		return a.top <= b.bottom + 1 && b.top <= a.bottom + 1;
	return false;
}


static void
AddDisjoint(std::vector<BRect>& region, BRect rect)
{
	// Grow the piece by joining neighbours that make one rectangle with it.
	bool joined = true;
	// The search restarts after each join, because the larger piece may now line up with one that
	// was passed over.
	while (joined) {
		joined = false;
		for (size_t i = 0; i < region.size(); i++) {
			if (Joinable(region[i], rect)) {
				rect = rect | region[i];
				region.erase(region.begin() + i);
				joined = true;
				break;
			}
		}
	}
	region.push_back(rect);
}


void
IncludeRect(std::vector<BRect>& region, BRect rect)
{
	if (!rect.IsValid())
		return;
	for (const BRect& existing : region) {
		if (existing.Contains(rect))
			return;
	}
	// Pieces of the region the new rectangle swallows go away first.
	region.erase(std::remove_if(region.begin(), region.end(),
		[&](const BRect& existing) { return rect.Contains(existing); }), region.end());

	std::vector<BRect> pieces{rect};
	for (const BRect& existing : region) {
		std::vector<BRect> remaining;
		for (const BRect& piece : pieces)
			SubtractRect(piece, existing, remaining);
		pieces.swap(remaining);
		if (pieces.empty())
			return;
	}
	for (const BRect& piece : pieces)
		AddDisjoint(region, piece);

	// The bounding box can take in pixels nobody asked for; that costs extra painting but loses
	// nothing.
	if (region.size() > kMaxRegionRects) {
		BRect frame = RegionFrame(region);
		region.assign(1, frame);
	}
}


BRect
RegionFrame(const std::vector<BRect>& region)
{
	if (region.empty())
		return BRect();
	BRect frame = region.front();
	for (const BRect& rect : region)
		frame = frame | rect;
	return frame;
}

}	// namespace BPrivate

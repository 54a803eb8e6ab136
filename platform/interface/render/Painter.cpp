/*
 * Draws shapes, bitmaps and text into a buffer of 32-bit pixels under a drawing mode, a high and a
 * low colour and a list of clip rectangles. Coordinates pass through _Units, are rounded (text
 * positions are only pinned) and enlarged by the scale into pixel boxes with inclusive edges;
 * these are cut to the clip list before a row is touched. A deferred fill may be pending in
 * fDeferred: drawing that reads the pixels beneath must lay it first, while copying cuts its own
 * area out of it. Antialiased edges and glyphs first work out what the mode would give at full
 * coverage, then mix that in by the coverage.
 */
#include <Painter.h>

#include "FontEngine.h"
#include "PixelRows.h"

#include <Bitmap.h>
#include <DisplayScale.h>
#include <Font.h>
#include <PixelCount.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
	"pixels are handled as uint32 with blue in the lowest byte");

using namespace BPrivate;

namespace {

// Coordinates far outside any target are pinned here, so arithmetic on them cannot overflow.
const float kCoordLimit = 1 << 28;

// Vertical samples per pixel row for antialiased shapes; horizontal coverage is exact.
const int kSubRows = 8;

// Rounds to the nearest whole number with halves going up: 2.5 gives 3 and -2.5 gives -2.
inline int32
Round(float value)
{
	// Written as a negated comparison so that NaN, which fails every comparison, is pinned here
	// too and never reaches the cast.
	if (!(value > -kCoordLimit))
		return -static_cast<int32>(kCoordLimit);
	if (!(value < kCoordLimit))
		return static_cast<int32>(kCoordLimit);
	return static_cast<int32>(std::floor(value + 0.5f));
}

// Limits like Round but keeps the fraction; NaN becomes the lower limit, so later tests such as
// "greater than 0" reject it.
inline float
Pin(float value)
{
	if (!(value > -kCoordLimit))
		return -kCoordLimit;
	if (!(value < kCoordLimit))
		return kCoordLimit;
	return value;
}

// Alpha goes in the highest byte, then red, green and blue: opaque red is 0xffff0000.
inline uint32
Pack(rgb_color color)
{
	return (static_cast<uint32>(color.alpha) << 24) | (static_cast<uint32>(color.red) << 16)
		| (static_cast<uint32>(color.green) << 8) | color.blue;
}

inline uint32
AlphaOf(uint32 pixel)
{
	return pixel >> 24;
}

// x / 255, rounded, for two 16-bit lanes at once (each lane at most 255 * 255).
inline uint32
DivideLanes255(uint32 x)
{
	// The 128 added to each lane makes the division round. A lane peaks at 65025 + 128 + 254 =
	// 65407, so it cannot carry into its neighbour.
	x += 0x00800080;
	return ((x + ((x >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
}

// Straight alpha: colour channels move towards src by alpha; the destination keeps its alpha.
inline uint32
BlendKeepAlpha(uint32 dst, uint32 src, uint32 alpha)
{
	// The two ends return early; at 255 the colour is replaced but the destination's alpha still
	// stays.
	if (alpha == 0)
		return dst;
	if (alpha == 255)
		return (src & 0x00ffffff) | (dst & 0xff000000);
	uint32 inverse = 255 - alpha;
	// Red and blue lie 16 bits apart, so one multiplication serves both. The weights add up to
	// 255, which keeps each lane within what DivideLanes255 accepts: 200 over 0 at alpha 128 is
	// 25600, which becomes 100.
	uint32 rb = DivideLanes255((src & 0x00ff00ff) * alpha + (dst & 0x00ff00ff) * inverse);
	uint32 g = DivideLanes255(((src >> 8) & 0xff) * alpha + ((dst >> 8) & 0xff) * inverse);
	return (dst & 0xff000000) | rb | (g << 8);
}

// All four channels from dst towards src by amount.
inline uint32
Lerp(uint32 dst, uint32 src, uint32 amount)
{
	// Full coverage takes src whole, its alpha included, unlike BlendKeepAlpha.
	if (amount >= 255)
		return src;
	uint32 inverse = 255 - amount;
	uint32 rb = DivideLanes255((src & 0x00ff00ff) * amount + (dst & 0x00ff00ff) * inverse);
	// Alpha and green are shifted down into the same two lanes and shifted back up at the end.
	uint32 ag = DivideLanes255(((src >> 8) & 0x00ff00ff) * amount
		+ ((dst >> 8) & 0x00ff00ff) * inverse);
	return rb | (ag << 8);
}

// Red, green and blue each from dst towards src by its own amount (red, green, blue
// order); the destination keeps its alpha.
inline uint32
LerpSubpixels(uint32 dst, uint32 src, const uint8* amounts)
{
	uint32 result = dst & 0xff000000;
	for (int channel = 0; channel < 3; channel++) {
		// Shifts of 16, 8 and 0 pick red, green and blue, matching the order of the amounts.
		int shift = 16 - channel * 8;
		uint32 amount = amounts[channel];
		uint32 from = (dst >> shift) & 0xff;
		uint32 to = (src >> shift) & 0xff;
		result |= ((to * amount + from * (255 - amount) + 127) / 255) << shift;
	}
	return result;
}

// Calls f with one channel of each pixel, 0 to 255, for blue, green and red; the destination's
// alpha is kept. f must not return more than 255, or the result would spill into the next channel.
template<typename F>
inline uint32
PerChannel(uint32 dst, uint32 src, F f)
{
	uint32 result = dst & 0xff000000;
	for (int shift = 0; shift < 24; shift += 8)
		result |= static_cast<uint32>(f((dst >> shift) & 0xff, (src >> shift) & 0xff)) << shift;
	return result;
}

// What one source pixel does to one destination pixel in each mode.
inline uint32
Apply(drawing_mode mode, uint32 dst, uint32 src, uint32 high, uint32 low)
{
	// The result is the one at full coverage. Callers with antialiased edges mix it in afterwards
	// with Lerp or LerpSubpixels.
	switch (mode) {
		case B_OP_COPY:
			return src;
		case B_OP_OVER:
			return AlphaOf(src) == 0 ? dst : src;
		case B_OP_ERASE:
			return AlphaOf(src) == 0 ? dst : low;
		case B_OP_INVERT:
			return AlphaOf(src) == 0 ? dst : (~dst & 0x00ffffff) | (dst & 0xff000000);
		case B_OP_ALPHA:
			return BlendKeepAlpha(dst, src, AlphaOf(src));
		case B_OP_ADD:
			return PerChannel(dst, src, [](uint32 d, uint32 s) { return std::min(d + s, 255u); });
		case B_OP_SUBTRACT:
			return PerChannel(dst, src, [](uint32 d, uint32 s) { return d > s ? d - s : 0u; });
		case B_OP_BLEND:
			return PerChannel(dst, src, [](uint32 d, uint32 s) { return (d + s) / 2; });
		case B_OP_MIN:
			return PerChannel(dst, src, [](uint32 d, uint32 s) { return std::min(d, s); });
		case B_OP_MAX:
			return PerChannel(dst, src, [](uint32 d, uint32 s) { return std::max(d, s); });
		case B_OP_SELECT:
			// Swaps the two colours where the destination already shows one of them; alpha is
			// ignored in the comparison and kept in the result.
			if ((dst & 0x00ffffff) == (high & 0x00ffffff))
				return (low & 0x00ffffff) | (dst & 0xff000000);
			if ((dst & 0x00ffffff) == (low & 0x00ffffff))
				return (high & 0x00ffffff) | (dst & 0xff000000);
			return dst;
	}
	return src;
}

// The pattern repeats every 8 units in both directions, with the leftmost column in the highest
// bit: x = 9 tests 0x40. Masking with 7 also keeps negative coordinates in range.
inline bool
PatternBit(const pattern& p, int32 x, int32 y)
{
	return (p.data[y & 7] & (0x80 >> (x & 7))) != 0;
}

inline bool
IsSolid(const pattern& p, uint8 value)
{
	for (uint8 row : p.data) {
		if (row != value)
			return false;
	}
	return true;
}

// The width of pixel column x that the stretch from left to right covers, 0 to 1: a stretch from
// 2.25 to 10 covers 0.75 of column 2.
inline float
Overlap(float left, float right, int32 x)
{
	float a = std::max(left, static_cast<float>(x));
	float b = std::min(right, static_cast<float>(x + 1));
	return b > a ? b - a : 0.0f;
}

// Carries the painter through the layout's untyped context pointer to _DrawGlyph.
struct GlyphContext {
	Painter*		painter;
};

}	// namespace


// A filled ellipse or round rect in continuous target coordinates (pixel edges), optionally
// with a hole of the same kind: that is how strokes are drawn.
struct Painter::Spans {
	struct Shape {
		float		left, top, right, bottom;
		float		rx, ry;		// corner radii; ellipse when they are half the size
		bool		empty;

		// The horizontal extent of the shape on the line y.
		bool Extent(float y, float& l, float& r) const
		{
			// empty is tested first, so a shape marked empty needs no other field set.
			if (empty || y < top || y > bottom)
				return false;
			float inset = 0;
			float dy = 0;
			// dy is how far the line has gone into a corner, 0 where the straight side begins and
			// 1 at the very top or bottom.
			if (ry > 0 && y < top + ry)
				dy = (top + ry - y) / ry;
			else if (ry > 0 && y > bottom - ry)
				dy = (y - (bottom - ry)) / ry;
			// The circle equation stretched to the two radii. With both radii 10 and y 2 below the
			// top, dy is 0.8 and the inset 10 * (1 - 0.6) = 4. The max keeps rounding from handing
			// sqrt a negative number.
			if (dy > 0)
				inset = rx * (1.0f - std::sqrt(std::max(0.0f, 1.0f - dy * dy)));
			l = left + inset;
			r = right - inset;
			return r > l;
		}
	};

	Shape			outer;
	Shape			inner;
};


Painter::Painter(uint8* bits, int32 width, int32 height, int32 bytesPerRow, int32 scale)
	:
	fBits(bits), fWidth(width), fHeight(height), fBytesPerRow(bytesPerRow),
	fScale(std::clamp<int32>(scale, 1, kMaxDisplayScale)), fOrigin(0, 0),
	fClipCount(0), fHigh(make_color(0, 0, 0)), fLow(make_color(255, 255, 255)),
	fMode(B_OP_COPY), fPenSize(1.0f)
{
	// An unusable buffer becomes a target of no size, for which SetClipping drops every rectangle,
	// so the drawing loops find nothing to write. The row size is compared in 64 bits because
	// width * 4 can overflow 32. This must come before ClearClipping.
	if (fBits == nullptr || fWidth <= 0 || fHeight <= 0
		|| fBytesPerRow < static_cast<int64>(fWidth) * 4) {
		fBits = nullptr;
		fWidth = fHeight = 0;
	}
	ClearClipping();
}


void
Painter::SetOrigin(BPoint origin)
{
	fOrigin = origin;
}


void
Painter::SetClipping(const std::vector<IntRect>& rects)
{
	SetClipping(rects.data(), static_cast<int32>(rects.size()));
}


// Takes rectangles in units of the target, without the origin, and stores them as pixels cut to
// the buffer; those left empty are dropped. For blending modes they must not overlap, since
// drawing visits each in turn and would blend a shared pixel twice.
void
Painter::SetClipping(const IntRect* rects, int32 count)
{
	fClipCount = 0;
	fClipOverflow.clear();
	if (rects == nullptr)
		count = 0;
	for (int32 i = 0; i < count; i++) {
		IntRect r = {_First(rects[i].left), _First(rects[i].top), _Last(rects[i].right),
			_Last(rects[i].bottom)};
		r.left = std::max(r.left, static_cast<int32>(0));
		r.top = std::max(r.top, static_cast<int32>(0));
		r.right = std::min(r.right, fWidth - 1);
		r.bottom = std::min(r.bottom, fHeight - 1);
		if (r.left > r.right || r.top > r.bottom)
			continue;
		if (fClipCount < kInlineClipRects) {
			fInlineClip[fClipCount] = r;
		} else {
			// The first rectangle too many moves the inline ones over, so the vector then holds
			// the whole list in one piece.
			if (fClipCount == kInlineClipRects) {
				fClipOverflow.reserve(static_cast<size_t>(count));
				fClipOverflow.assign(fInlineClip, fInlineClip + kInlineClipRects);
			}
			fClipOverflow.push_back(r);
		}
		fClipCount++;
	}
}


// Keeps the clipping in its finished pixel form, so Restore converts nothing. A pending deferred
// fill is not part of the saved state.
void
Painter::Save()
{
	State& state = fSaved.emplace_back();
	state.origin = fOrigin;
	std::copy(fInlineClip, fInlineClip + kInlineClipRects, state.inlineClip);
	state.clipOverflow = fClipOverflow;
	state.clipCount = fClipCount;
	state.high = fHigh;
	state.low = fLow;
	state.mode = fMode;
	state.penSize = fPenSize;
}


void
Painter::Restore()
{
	// A Restore without a matching Save changes nothing.
	if (fSaved.empty())
		return;
	State& state = fSaved.back();
	fOrigin = state.origin;
	std::copy(state.inlineClip, state.inlineClip + kInlineClipRects, fInlineClip);
	// The saved entry is about to be dropped, so its vector is swapped in instead of copied.
	fClipOverflow.swap(state.clipOverflow);
	fClipCount = state.clipCount;
	fHigh = state.high;
	fLow = state.low;
	fMode = state.mode;
	fPenSize = state.penSize;
	fSaved.pop_back();
}


void
Painter::ClearClipping()
{
	// Given in units, because SetClipping does the enlarging and the cut to the buffer.
	IntRect all = {0, 0, _UnitWidth() - 1, _UnitHeight() - 1};
	SetClipping(&all, 1);
}


void
Painter::SetHighColor(rgb_color color)
{
	fHigh = color;
}


void
Painter::SetLowColor(rgb_color color)
{
	fLow = color;
}


void
Painter::SetDrawingMode(drawing_mode mode)
{
	fMode = mode;
}


void
Painter::SetPenSize(float size)
{
	fPenSize = size;
}


// Replaces each rectangle by the up to four pieces of it that lie outside the hole. Edges are
// inclusive: cutting 3..5 out of a square 0..9 leaves rows 0..2 and 6..9 at full width, and
// columns 0..2 and 6..9 in rows 3..5.
void
BPrivate::CutOut(std::vector<IntRect>& parts, const IntRect& hole)
{
	// Counts the rectangles that still need looking at. Pieces appended behind them already lie
	// outside the hole and are not visited.
	size_t count = parts.size();
	for (size_t i = 0; i < count; i++) {
		IntRect r = parts[i];
		if (r.right < hole.left || r.left > hole.right || r.bottom < hole.top
			|| r.top > hole.bottom)
			continue;
		// Above and below the hole at full width, then left and right of it; the first
		// piece takes the rectangle's place, the others go to the end.
		int32 top = std::max(r.top, hole.top);
		int32 bottom = std::min(r.bottom, hole.bottom);
		IntRect pieces[4];
		int32 made = 0;
		if (r.top < hole.top)
			pieces[made++] = {r.left, r.top, r.right, hole.top - 1};
		if (r.bottom > hole.bottom)
			pieces[made++] = {r.left, hole.bottom + 1, r.right, r.bottom};
		if (r.left < hole.left)
			pieces[made++] = {r.left, top, hole.left - 1, bottom};
		if (r.right > hole.right)
			pieces[made++] = {hole.right + 1, top, r.right, bottom};
		// Wholly covered: the last unvisited rectangle moves into this slot, the very last entry
		// fills the gap that leaves, and i steps back to look at the slot again. At i = 0 the
		// unsigned index wraps and the loop's increment brings it back to 0.
		if (made == 0) {
			parts[i] = parts[count - 1];
			parts[count - 1] = parts.back();
			parts.pop_back();
			count--;
			i--;
			continue;
		}
		parts[i] = pieces[0];
		for (int32 k = 1; k < made; k++)
			parts.push_back(pieces[k]);
	}
}


void
Painter::DeferFill(BRect rect, rgb_color color)
{
	// There is one colour for the whole pending list, so an earlier fill has to reach the buffer
	// before a new one is recorded.
	LayDeferredFill();
	IntRect box = _PixelBox(rect);
	if (box.left > box.right || box.top > box.bottom)
		return;
	// The parts are cut to the clipping in force now, so a later change of clipping does not alter
	// what gets filled.
	_ForEachClipPart(box, [this](const IntRect& part) { fDeferred.push_back(part); });
	fDeferredColor = Pack(color);
}


// Writes the remaining parts without looking at clipping or drawing mode: they were clipped when
// recorded, and the fill is a plain copy of the colour with its alpha. Clearing the list makes a
// second call harmless.
void
Painter::LayDeferredFill()
{
	for (const IntRect& r : fDeferred) {
		for (int32 y = r.top; y <= r.bottom; y++) {
			uint32* row = _Row(y);
			std::fill(row + r.left, row + r.right + 1, fDeferredColor);
		}
	}
	fDeferred.clear();
}


// written: pixels just drawn in B_OP_COPY, inside the clipping.
void
Painter::_TakeFromDeferred(const IntRect& written)
{
	// Whatever stays in the list is painted later, so leaving these pixels in it would bury the
	// new drawing under the old fill.
	if (!fDeferred.empty())
		CutOut(fDeferred, written);
}


// The pen in whole units, from 1 to 65536: a size of 0 still draws one unit, and 2.5 draws 3.
int32
Painter::_Thickness() const
{
	int32 thickness = Round(fPenSize);
	return std::clamp(thickness, static_cast<int32>(1), static_cast<int32>(1 << 16));
}


// The first pixel of a unit, as _Last gives its last one: at scale 2, unit 3 is pixels 6 and 7.
// The product is made in 64 bits and clamped before it is narrowed.
int32
Painter::_First(int32 unit) const
{
	if (fScale == 1)
		return unit;
	int64 pixel = static_cast<int64>(unit) * fScale;
	return static_cast<int32>(std::clamp<int64>(pixel, -(1 << 30), 1 << 30));
}


int32
Painter::_Last(int32 unit) const
{
	if (fScale == 1)
		return unit;
	int64 pixel = (static_cast<int64>(unit) + 1) * fScale - 1;
	return static_cast<int32>(std::clamp<int64>(pixel, -(1 << 30), 1 << 30));
}


// Corners are rounded as units and enlarged afterwards, so edges fall on unit boundaries: units 0
// to 9 at scale 2 become pixels 0 to 19, both included. A reversed rectangle comes out with left
// above right or top above bottom, which callers treat as empty.
IntRect
Painter::_PixelBox(BRect rect) const
{
	BPoint leftTop = _Units(rect.LeftTop());
	BPoint rightBottom = _Units(rect.RightBottom());
	return {_First(Round(leftTop.x)), _First(Round(leftTop.y)), _Last(Round(rightBottom.x)),
		_Last(Round(rightBottom.y))};
}


// One row of pixels, already clipped.
void
Painter::_FillSpan(uint32* row, int32 y, int32 x0, int32 x1, const pattern& p)
{
	uint32 high = Pack(fHigh);
	uint32 low = Pack(fLow);
	bool solidHigh = IsSolid(p, 0xff);
	// A pattern of one colour needs no look-up per pixel, and the common modes then become plain
	// row operations.
	if (solidHigh || IsSolid(p, 0x00)) {
		uint32 color = solidHigh ? high : low;
		switch (fMode) {
			case B_OP_COPY:
				std::fill(row + x0, row + x1 + 1, color);
				return;
			// With a pattern that is low throughout, this mode draws the low colour; it is only in
			// mixed patterns that low pixels are transparent.
			case B_OP_OVER:
				if (AlphaOf(color) != 0)
					std::fill(row + x0, row + x1 + 1, color);
				return;
			case B_OP_ALPHA:
			{
				uint32 alpha = AlphaOf(color);
				if (alpha == 0)
					return;
				if (alpha == 255) {
					for (int32 x = x0; x <= x1; x++)
						row[x] = (color & 0x00ffffff) | (row[x] & 0xff000000);
					return;
				}
				PixelRows::BlendRowConstant(row + x0, x1 - x0 + 1, color, alpha);
				return;
			}
			case B_OP_ERASE:
			case B_OP_INVERT:
				// Low pixels leave the target alone in these two modes, so an all-low pattern
				// draws nothing.
				if (!solidHigh)
					return;
				break;
			default:
				break;
		}
		for (int32 x = x0; x <= x1; x++)
			row[x] = Apply(fMode, row[x], color, high, low);
		return;
	}

	// A mixed pattern: in the modes that only draw, its low pixels are transparent.
	bool lowTransparent = fMode == B_OP_OVER || fMode == B_OP_ERASE || fMode == B_OP_INVERT;
	// The pattern is looked up by unit, not pixel, so it grows with the scale: at scale 2, pixels
	// 6 and 7 share the bit of unit 3.
	int32 unitY = y / fScale;
	for (int32 x = x0; x <= x1; x++) {
		bool bit = PatternBit(p, x / fScale, unitY);
		if (!bit && lowTransparent)
			continue;
		row[x] = Apply(fMode, row[x], bit ? high : low, high, low);
	}
}


// Takes pixels with inclusive edges and cuts the box to each clip rectangle in turn, which meets
// _FillSpan's need for a clipped row.
void
Painter::_FillBox(int32 left, int32 top, int32 right, int32 bottom, const pattern& p)
{
	if (left > right || top > bottom)
		return;
	const IntRect* clips = _Clips();
	for (int32 i = 0; i < fClipCount; i++) {
		const IntRect& c = clips[i];
		int32 l = std::max(left, c.left);
		int32 t = std::max(top, c.top);
		int32 r = std::min(right, c.right);
		int32 b = std::min(bottom, c.bottom);
		if (l > r || t > b)
			continue;
		for (int32 y = t; y <= b; y++)
			_FillSpan(_Row(y), y, l, r, p);
	}
}


void
Painter::_FillUnits(int32 left, int32 top, int32 right, int32 bottom, const pattern& p)
{
	_FillBox(_First(left), _First(top), _Last(right), _Last(bottom), p);
}


// One unit.
void
Painter::_Plot(int32 x, int32 y, const pattern& p)
{
	if (fScale != 1) {
		_FillUnits(x, y, x, y, p);
		return;
	}
	// At scale 1 a unit is one pixel, so the search can stop at the first clip rectangle holding
	// it.
	const IntRect* clips = _Clips();
	for (int32 i = 0; i < fClipCount; i++) {
		const IntRect& c = clips[i];
		if (x >= c.left && x <= c.right && y >= c.top && y <= c.bottom) {
			_FillSpan(_Row(y), y, x, x, p);
			return;
		}
	}
}


void
Painter::FillRect(BRect rect, const pattern& p)
{
	IntRect box = _PixelBox(rect);
	if (fMode != B_OP_COPY || fDeferred.empty()) {
		_LayDeferred();
		_FillBox(box.left, box.top, box.right, box.bottom, p);
		return;
	}
	// In B_OP_COPY every pixel gets the high or the low colour: nothing under it shows.
	_FillBox(box.left, box.top, box.right, box.bottom, p);
	// Taking the drawn parts out of the pending fill saves painting them twice, and keeps that
	// fill from covering them later.
	_ForEachClipPart(box, [this](const IntRect& part) { _TakeFromDeferred(part); });
}


void
Painter::StrokeRect(BRect rect, const pattern& p)
{
	_LayDeferred();
	auto [l, t, r, b] = _PixelBox(rect);
	if (l > r || t > b)
		return;
	int32 w = _Thickness() * fScale;
	// With no room for a hole the outline is a filled box; this also keeps the bands below from
	// crossing. A box 10 pixels wide with a pen of 5 ends here.
	if (r - l + 1 <= 2 * w || b - t + 1 <= 2 * w) {
		_FillBox(l, t, r, b, p);
		return;
	}
	// Four bands that never overlap, so blending modes touch every pixel once.
	_FillBox(l, t, r, t + w - 1, p);
	_FillBox(l, b - w + 1, r, b, p);
	// The sides run between the top and bottom bands: in a 10 by 10 box at 0 with w = 2, the bands
	// take rows 0..1 and 8..9, the sides rows 2..7.
	_FillBox(l, t + w, l + w - 1, b - w, p);
	_FillBox(r - w + 1, t + w, r, b - w, p);
}


// Walks from one end to the other in whole units, both ends included, with dy held as a negative
// number so that one error term serves both axes.
void
Painter::_StrokeLine1(int32 x0, int32 y0, int32 x1, int32 y1, const pattern& p)
{
	int64 dx = std::abs(static_cast<int64>(x1) - x0);
	int64 dy = -std::abs(static_cast<int64>(y1) - y0);
	int32 sx = x0 < x1 ? 1 : -1;
	int32 sy = y0 < y1 ? 1 : -1;
	int64 error = dx + dy;
	// Lines far outside the target would take long to walk: skip them when their box misses.
	if (std::max(x0, x1) < 0 || std::min(x0, x1) >= _UnitWidth() || std::max(y0, y1) < 0
		|| std::min(y0, y1) >= _UnitHeight())
		return;
	while (true) {
		_Plot(x0, y0, p);
		if (x0 == x1 && y0 == y1)
			break;
		// Both tests use the error from before the step, so one pass can move along both axes.
		// From (0, 0) to (3, 1) the error starts at 2 and the walk plots (0, 0), (1, 0), (2, 1)
		// and (3, 1).
		int64 twice = 2 * error;
		if (twice >= dy) {
			error += dy;
			x0 += sx;
		}
		if (twice <= dx) {
			error += dx;
			y0 += sy;
		}
	}
}


void
Painter::StrokeLine(BPoint from, BPoint to, const pattern& p)
{
	_LayDeferred();
	BPoint start = _Units(from);
	BPoint end = _Units(to);
	int32 x0 = Round(start.x);
	int32 y0 = Round(start.y);
	int32 x1 = Round(end.x);
	int32 y1 = Round(end.y);
	int32 w = _Thickness();
	if (w == 1) {
		// Far-away end points are first clipped to the target, so the walk stays short.
		const int32 kReach = 1 << 15;
		if (std::abs(x0) > kReach || std::abs(x1) > kReach || std::abs(y0) > kReach
			|| std::abs(y1) > kReach) {
			// Clip to the target with a margin, so rounding the new ends loses no pixel.
			double fx0 = x0, fy0 = y0;
			double dx = static_cast<double>(x1) - fx0, dy = static_cast<double>(y1) - fy0;
			double t0 = 0, t1 = 1;
			// t runs from 0 at the start to 1 at the end. For one edge, q is the movement towards
			// it and r the distance left: negative q means the line enters there and raises t0,
			// positive q means it leaves and lowers t1. A line parallel to the edge passes if it
			// is on the inner side; t0 above t1 means it misses the target.
			auto clip = [&](double q, double r) {
				if (q == 0)
					return r >= 0;
				double t = r / q;
				if (q < 0)
					t0 = std::max(t0, t);
				else
					t1 = std::min(t1, t);
				return t0 <= t1;
			};
			if (!clip(-dx, fx0 + 2) || !clip(dx, _UnitWidth() + 1 - fx0) || !clip(-dy, fy0 + 2)
				|| !clip(dy, _UnitHeight() + 1 - fy0))
				return;
			// For example, a level line from x = -100000 to 100000 on a target 200 units wide is
			// cut to -2 and 201.
			x0 = static_cast<int32>(std::lround(fx0 + t0 * dx));
			y0 = static_cast<int32>(std::lround(fy0 + t0 * dy));
			x1 = static_cast<int32>(std::lround(fx0 + t1 * dx));
			y1 = static_cast<int32>(std::lround(fy0 + t1 * dy));
		}
		_StrokeLine1(x0, y0, x1, y1, p);
		return;
	}
	// An even pen has its extra unit below or to the right: a pen of 4 covers 1 before and 2 after
	// the line, a pen of 3 covers 1 on each side.
	int32 before = (w - 1) / 2;
	int32 after = w / 2;
	if (y0 == y1) {
		_FillUnits(std::min(x0, x1), y0 - before, std::max(x0, x1), y0 + after, p);
		return;
	}
	if (x0 == x1) {
		_FillUnits(x0 - before, std::min(y0, y1), x0 + after, std::max(y0, y1), p);
		return;
	}
	// A slanted thick line: the rectangle around its centre line.
	float ax = x0 + 0.5f, ay = y0 + 0.5f, bx = x1 + 0.5f, by = y1 + 0.5f;
	float len = std::hypot(bx - ax, by - ay);
	// The normal of the line, half a pen long: direction (3, 4) with a pen of 2 gives (-0.8, 0.6).
	// len cannot be 0, because coinciding end points were handled as a level line above.
	float nx = -(by - ay) / len * w * 0.5f;
	float ny = (bx - ax) / len * w * 0.5f;
	float xs[4] = {ax + nx, bx + nx, bx - nx, ax - nx};
	float ys[4] = {ay + ny, by + ny, by - ny, ay - ny};
	_FillConvex(xs, ys, 4, p);
}


// Units whose centres lie inside the convex polygon (edges included) in units.
void
Painter::_FillConvex(const float* xs, const float* ys, int32 count, const pattern& p)
{
	// Lets a centre that lies exactly on an edge count as inside despite rounding in the float
	// arithmetic.
	const float kEpsilon = 1e-3f;
	float minY = ys[0], maxY = ys[0];
	for (int32 i = 1; i < count; i++) {
		minY = std::min(minY, ys[i]);
		maxY = std::max(maxY, ys[i]);
	}
	// Row y has its centre at y + 0.5, so a polygon whose top is at 2.5 starts with row 2. Cutting
	// to the target here keeps the loop short for huge shapes.
	int32 firstRow = std::max(static_cast<int32>(std::ceil(minY - 0.5f - kEpsilon)),
		static_cast<int32>(0));
	int32 lastRow = std::min(static_cast<int32>(std::floor(maxY - 0.5f + kEpsilon)),
		_UnitHeight() - 1);
	for (int32 y = firstRow; y <= lastRow; y++) {
		float center = y + 0.5f;
		// Starts inside out, so a row that no edge reaches still has left above right and is
		// skipped.
		float left = kCoordLimit, right = -kCoordLimit;
		for (int32 i = 0; i < count; i++) {
			int32 j = (i + 1) % count;
			float ya = ys[i], yb = ys[j];
			if (center < std::min(ya, yb) - kEpsilon || center > std::max(ya, yb) + kEpsilon)
				continue;
			// A level edge gives both its ends, since the interpolation below would divide by
			// almost nothing.
			if (std::abs(yb - ya) < kEpsilon) {
				left = std::min(left, std::min(xs[i], xs[j]));
				right = std::max(right, std::max(xs[i], xs[j]));
				continue;
			}
			float t = std::clamp((center - ya) / (yb - ya), 0.0f, 1.0f);
			float x = xs[i] + t * (xs[j] - xs[i]);
			left = std::min(left, x);
			right = std::max(right, x);
		}
		if (left > right)
			continue;
		int32 x0 = static_cast<int32>(std::ceil(left - 0.5f - kEpsilon));
		int32 x1 = static_cast<int32>(std::floor(right - 0.5f + kEpsilon));
		// Columns are not limited here; _FillBox cuts them to the clipping.
		_FillUnits(x0, y, x1, y, p);
	}
}


void
Painter::FillTriangle(BPoint a, BPoint b, BPoint c, const pattern& p)
{
	_LayDeferred();
	// Vertices at pixel centres, so a triangle always covers its corner pixels.
	BPoint corners[3] = {_Units(a), _Units(b), _Units(c)};
	float xs[3];
	float ys[3];
	for (int32 i = 0; i < 3; i++) {
		// Rounded first, then moved to the centre: three equal corners still fill exactly one
		// unit.
		xs[i] = Round(corners[i].x) + 0.5f;
		ys[i] = Round(corners[i].y) + 0.5f;
	}
	_FillConvex(xs, ys, 3, p);
}


void
Painter::StrokeTriangle(BPoint a, BPoint b, BPoint c, const pattern& p)
{
	_LayDeferred();
	StrokeLine(a, b, p);
	StrokeLine(b, c, p);
	StrokeLine(c, a, p);
}


// Antialiased coverage of one shape (minus its hole), row by row.
void
Painter::_FillShape(int32 top, int32 bottom, const Spans& shape, const pattern& p)
{
	uint32 high = Pack(fHigh);
	uint32 low = Pack(fLow);
	// Matches _FillSpan, so the edge pixels of a mixed pattern leave out the same low pixels as
	// its solid runs.
	bool lowTransparent = !IsSolid(p, 0xff) && !IsSolid(p, 0x00)
		&& (fMode == B_OP_OVER || fMode == B_OP_ERASE || fMode == B_OP_INVERT);
	top = std::max(top, static_cast<int32>(0));
	bottom = std::min(bottom, fHeight - 1);
	const IntRect* clips = _Clips();

	for (int32 y = top; y <= bottom; y++) {
		float ol[kSubRows], orr[kSubRows], il[kSubRows], ir[kSubRows];
		float minL = kCoordLimit, maxR = -kCoordLimit;
		float fullL = -kCoordLimit, fullR = kCoordLimit;	// covered on every sub-row
		float holeL = -kCoordLimit, holeR = kCoordLimit;	// hole on every sub-row
		float touchL = kCoordLimit, touchR = -kCoordLimit;	// hole on any sub-row
		bool any = false;
		for (int k = 0; k < kSubRows; k++) {
			// Samples run through the middle of each sub-row, at 1/16, 3/16 and so on up to 15/16
			// of the pixel.
			float sy = y + (k + 0.5f) / kSubRows;
			if (!shape.outer.Extent(sy, ol[k], orr[k])) {
				// A sub-row that misses the shape covers nothing and turns the full band inside
				// out for good, so no pixel of this row counts as wholly covered.
				ol[k] = orr[k] = 0;
				fullL = kCoordLimit;
				fullR = -kCoordLimit;
			} else {
				any = true;
				minL = std::min(minL, ol[k]);
				maxR = std::max(maxR, orr[k]);
				fullL = std::max(fullL, ol[k]);
				fullR = std::min(fullR, orr[k]);
			}
			if (!shape.inner.Extent(sy, il[k], ir[k])) {
				// The same for the hole: one sub-row without it means no pixel can be skipped as
				// wholly inside it. The touch band is left alone, since it gathers every column
				// the hole reaches.
				il[k] = ir[k] = 0;
				holeL = kCoordLimit;
				holeR = -kCoordLimit;
			} else {
				holeL = std::max(holeL, il[k]);
				holeR = std::min(holeR, ir[k]);
				touchL = std::min(touchL, il[k]);
				touchR = std::max(touchR, ir[k]);
			}
		}
		if (!any)
			continue;
		// Rounded outwards to take in partly covered pixels, while the bands below are rounded
		// inwards: an extent from 2.3 to 9.7 touches pixels 2 to 9 but fills just 3 to 8.
		int32 first = static_cast<int32>(std::floor(minL));
		int32 last = static_cast<int32>(std::ceil(maxR)) - 1;
		// Whole pixels inside the full band and inside the hole band.
		int32 fullFirst = static_cast<int32>(std::ceil(fullL));
		int32 fullLast = static_cast<int32>(std::floor(fullR)) - 1;
		int32 holeFirst = static_cast<int32>(std::ceil(holeL));
		int32 holeLast = static_cast<int32>(std::floor(holeR)) - 1;
		int32 touchFirst = static_cast<int32>(std::floor(touchL));
		int32 touchLast = static_cast<int32>(std::ceil(touchR)) - 1;
		uint32* row = _Row(y);

		for (int32 i = 0; i < fClipCount; i++) {
			const IntRect& c = clips[i];
			if (y < c.top || y > c.bottom)
				continue;
			int32 x = std::max(first, c.left);
			int32 end = std::min(last, c.right);
			while (x <= end) {
				if (x >= holeFirst && x <= holeLast) {
					// Pixels wholly inside the hole are jumped over in one step, so a large thin
					// outline does not cost its whole area.
					x = std::min(end, holeLast) + 1;
					continue;
				}
				if (x >= fullFirst && x <= fullLast && (x < touchFirst || x > touchLast)) {
					// A solid run up to where the hole begins to show.
					int32 stop = std::min(end, fullLast);
					if (touchFirst > x)
						stop = std::min(stop, touchFirst - 1);
					_FillSpan(row, y, x, stop, p);
					x = stop + 1;
					continue;
				}
				float coverage = 0;
				// The outer width minus the hole's, summed over the sub-rows, gives 0 to 8. A
				// pixel covered on 4 of the 8 sub-rows gets 4 * 255 / 8 + 0.5 = 128.
				for (int k = 0; k < kSubRows; k++)
					coverage += Overlap(ol[k], orr[k], x) - Overlap(il[k], ir[k], x);
				uint32 amount = static_cast<uint32>(
					std::clamp(coverage * 255.0f / kSubRows + 0.5f, 0.0f, 255.0f));
				if (amount != 0) {
					bool bit = PatternBit(p, x / fScale, y / fScale);
					if (bit || !lowTransparent) {
						// The mode is applied as if the pixel were fully covered and the result
						// then mixed in, which gives soft edges in modes that have no notion of
						// alpha.
						uint32 full = Apply(fMode, row[x], bit ? high : low, high, low);
						row[x] = Lerp(row[x], full, amount);
					}
				}
				x++;
			}
		}
	}
}


void
Painter::FillEllipse(BRect rect, const pattern& p)
{
	_LayDeferred();
	// FillRoundRect cuts the radii to half the box's size, and a round rect with such corners is
	// an ellipse.
	FillRoundRect(rect, kCoordLimit, kCoordLimit, p);
}


void
Painter::StrokeEllipse(BRect rect, const pattern& p)
{
	_LayDeferred();
	StrokeRoundRect(rect, kCoordLimit, kCoordLimit, p);
}


void
Painter::FillRoundRect(BRect rect, float xRadius, float yRadius, const pattern& p)
{
	_LayDeferred();
	auto [l, t, r, b] = _PixelBox(rect);
	if (l > r || t > b)
		return;
	Spans shape;
	float w = static_cast<float>(r - l + 1), h = static_cast<float>(b - t + 1);
	// Pixel r ends at r + 1, so the continuous right and bottom edges lie one past the inclusive
	// box.
	shape.outer = {static_cast<float>(l), static_cast<float>(t), static_cast<float>(r + 1),
		static_cast<float>(b + 1), std::clamp(Pin(xRadius), 0.0f, w / 2),
		std::clamp(Pin(yRadius), 0.0f, h / 2), false};
	shape.inner.empty = true;
	_FillShape(t, b, shape, p);
}


void
Painter::StrokeRoundRect(BRect rect, float xRadius, float yRadius, const pattern& p)
{
	_LayDeferred();
	auto [l, t, r, b] = _PixelBox(rect);
	if (l > r || t > b)
		return;
	// The pen keeps its fraction here, unlike in _Thickness, because antialiasing can show it; it
	// is still at least one unit wide.
	float pen = std::clamp(Pin(fPenSize), 1.0f, kCoordLimit) * fScale;
	Spans shape;
	float w = static_cast<float>(r - l + 1), h = static_cast<float>(b - t + 1);
	float rx = std::clamp(Pin(xRadius), 0.0f, w / 2);
	float ry = std::clamp(Pin(yRadius), 0.0f, h / 2);
	shape.outer = {static_cast<float>(l), static_cast<float>(t), static_cast<float>(r + 1),
		static_cast<float>(b + 1), rx, ry, false};
	// The hole is the same shape moved in by the pen on every side; its corners follow.
	shape.inner = {l + pen, t + pen, r + 1 - pen, b + 1 - pen, std::max(0.0f, rx - pen),
		std::max(0.0f, ry - pen), w <= 2 * pen || h <= 2 * pen};
	_FillShape(t, b, shape, p);
}


void
Painter::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
	if (bitmap == nullptr)
		return;
	// The whole bitmap at its own size, with its left top corner moved to where.
	BRect bounds = bitmap->Bounds();
	DrawBitmap(bitmap, bounds, bounds.OffsetToCopy(where));
}


namespace {

// The modes as types, so that the row loops are compiled for each and the mode is chosen once per
// row instead of once per pixel. OtherOp is the exception and switches for each pixel.
struct CopyOp {
	uint32 operator()(uint32, uint32 src) const { return src; }
};

struct OverOp {
	uint32 operator()(uint32 dst, uint32 src) const { return AlphaOf(src) == 0 ? dst : src; }
};

struct AlphaOp {
	uint32 operator()(uint32 dst, uint32 src) const
		{ return BlendKeepAlpha(dst, src, AlphaOf(src)); }
};

struct OtherOp {
	drawing_mode mode;
	uint32 high;
	uint32 low;
	uint32 operator()(uint32 dst, uint32 src) const { return Apply(mode, dst, src, high, low); }
};

// Source column for every destination column: the sample under the pixel's centre.
struct ColumnWalk {
	// Whole-number sources are walked in integers, the others in doubles; each way uses its own
	// set of the fields below.
	bool		exact;
	int64		quotient;
	int64		remainder;
	int64		stepQuotient;
	int64		stepRemainder;
	int64		divisor;
	double		start;
	double		step;
	double		position;
	int32		base;

	ColumnWalk(float sourceLeft, float sourceWidth, int32 destWidth, int32 firstColumn)
	{
		exact = sourceLeft == std::floor(sourceLeft) && sourceWidth == std::floor(sourceWidth)
			&& std::abs(sourceLeft) < kCoordLimit && sourceWidth < kCoordLimit;
		if (exact) {
			// floor(left + (2i + 1) * width / (2 * destWidth)) without rounding error.
			base = static_cast<int32>(sourceLeft);
			divisor = 2 * static_cast<int64>(destWidth);
			// Starting at firstColumn makes a clipped row sample the same columns as an unclipped
			// one. For 3 source columns on 6 pixels the divisor is 12, the numerator starts at 3
			// and grows by 6, and the columns are 0, 0, 1, 1, 2, 2.
			int64 numerator = (2 * static_cast<int64>(firstColumn) + 1)
				* static_cast<int64>(sourceWidth);
			quotient = numerator / divisor;
			remainder = numerator % divisor;
			int64 stepNumerator = 2 * static_cast<int64>(sourceWidth);
			stepQuotient = stepNumerator / divisor;
			stepRemainder = stepNumerator % divisor;
		} else {
			step = static_cast<double>(sourceWidth) / destWidth;
			position = sourceLeft + (firstColumn + 0.5) * step;
		}
	}

	int64 Current() const
	{
		return exact ? base + quotient : static_cast<int64>(std::floor(position));
	}

	void Next()
	{
		if (exact) {
			quotient += stepQuotient;
			remainder += stepRemainder;
			// Both remainders are below the divisor, so their sum can pass it once at most and one
			// correction is enough.
			if (remainder >= divisor) {
				quotient++;
				remainder -= divisor;
			}
		} else
			position += step;
	}
};

template<typename Op>
void
BlitRow(uint32* dst, const uint32* srcRow, int32 count, ColumnWalk walk, int32 lastColumn,
	uint32 alphaFill, Op op)
{
	for (int32 i = 0; i < count; i++) {
		// A source rectangle reaching past the bitmap repeats its edge pixels instead of reading
		// outside the row. The walk is passed by value, so each row starts from the same column.
		int64 column = std::clamp(walk.Current(), static_cast<int64>(0),
			static_cast<int64>(lastColumn));
		dst[i] = op(dst[i], srcRow[column] | alphaFill);
		walk.Next();
	}
}

// The same where every unit of the destination has repeat pixels; phase of them are left
// of the first one.
template<typename Op>
void
BlitRowRepeated(uint32* dst, const uint32* srcRow, int32 count, ColumnWalk walk,
	int32 lastColumn, uint32 alphaFill, int32 repeat, int32 phase, Op op)
{
	for (int32 i = 0; i < count; i++) {
		int64 column = std::clamp(walk.Current(), static_cast<int64>(0),
			static_cast<int64>(lastColumn));
		dst[i] = op(dst[i], srcRow[column] | alphaFill);
		// Moves to the next column after the last pixel of a unit. At scale 2 with a phase of 1,
		// the first pixel finishes its unit and the second already takes the next column.
		if (++phase == repeat) {
			phase = 0;
			walk.Next();
		}
	}
}

template<typename Op>
void
BlitRowUnscaled(uint32* dst, const uint32* src, int32 count, uint32 alphaFill, Op op)
{
	for (int32 i = 0; i < count; i++)
		dst[i] = op(dst[i], src[i] | alphaFill);
}


// How a row of the bitmap meets the target: the drawing mode, and the colours the other
// modes read.
struct RowBlend {
	drawing_mode	mode;
	uint32			alphaFill;
	uint32			high;
	uint32			low;
};


// A row of source pixels one for one onto the target. Both row blits stay inlined in the
// row loop, as they were written there: a tile's rows are short.
[[gnu::always_inline]] inline void
BlitUnscaled(uint32* dst, const uint32* src, int32 count, RowBlend blend)
{
	switch (blend.mode) {
		case B_OP_COPY:
			// A plain copy is possible just when no alpha has to be filled in. memcpy requires
			// that the bitmap's memory does not overlap the target row.
			if (blend.alphaFill == 0)
				std::memcpy(dst, src, static_cast<size_t>(count) * 4);
			else
				BlitRowUnscaled(dst, src, count, blend.alphaFill, CopyOp());
			break;
		case B_OP_OVER:
			BlitRowUnscaled(dst, src, count, blend.alphaFill, OverOp());
			break;
		case B_OP_ALPHA:
			PixelRows::BlendRow(dst, src, count, blend.alphaFill);
			break;
		default:
			BlitRowUnscaled(dst, src, count, blend.alphaFill,
				OtherOp{blend.mode, blend.high, blend.low});
			break;
	}
}


// A row sampled along the walk, each target pixel from the source column under its centre.
[[gnu::always_inline]] inline void
BlitScaled(uint32* dst, const uint32* srcRow, int32 count, const ColumnWalk& walk,
	int32 lastColumn, RowBlend blend)
{
	switch (blend.mode) {
		case B_OP_COPY:
			BlitRow(dst, srcRow, count, walk, lastColumn, blend.alphaFill, CopyOp());
			break;
		case B_OP_OVER:
			BlitRow(dst, srcRow, count, walk, lastColumn, blend.alphaFill, OverOp());
			break;
		case B_OP_ALPHA:
			BlitRow(dst, srcRow, count, walk, lastColumn, blend.alphaFill, AlphaOp());
			break;
		default:
			BlitRow(dst, srcRow, count, walk, lastColumn, blend.alphaFill,
				OtherOp{blend.mode, blend.high, blend.low});
			break;
	}
}

}	// namespace


void
Painter::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination)
{
	// Copied, a bitmap writes its pixels whatever lies under them (see below).
	if (fMode != B_OP_COPY)
		_LayDeferred();
	if (bitmap == nullptr || !bitmap->IsValid() || bitmap->Bits() == nullptr)
		return;
	color_space space = bitmap->ColorSpace();
	if (space != B_RGBA32 && space != B_RGB32)
		return;
	// B_RGB32 leaves alpha undefined: treat every pixel as opaque.
	uint32 alphaFill = space == B_RGB32 ? 0xff000000 : 0;

	BRect bounds = bitmap->Bounds();
	// The pixels the bitmap holds, counted as it counted them.
	int32 bitmapWidth = PixelCount(bounds.Width());
	int32 bitmapHeight = PixelCount(bounds.Height());
	const uint8* bits = static_cast<const uint8*>(bitmap->Bits());
	int32 bitmapRow = bitmap->BytesPerRow();

	// The source is given in the bitmap's own coordinates; from here on it counts from the first
	// pixel of the buffer.
	float sourceLeft = Pin(source.left - bounds.left);
	float sourceTop = Pin(source.top - bounds.top);
	float sourceWidth = Pin(source.Width() + 1);
	float sourceHeight = Pin(source.Height() + 1);
	// Empty and reversed sources end here, and so do NaN sizes, which Pin has turned into a large
	// negative number.
	if (!(sourceWidth > 0) || !(sourceHeight > 0) || bitmapWidth <= 0 || bitmapHeight <= 0)
		return;

	auto [l, t, r, b] = _PixelBox(destination);
	if (l > r || t > b)
		return;
	int32 destWidth = r - l + 1;
	int32 destHeight = b - t + 1;
	// Equal sizes are not enough: an offset with a fraction still needs the sampling path.
	bool unscaled = sourceWidth == destWidth && sourceHeight == destHeight
		&& sourceLeft == std::floor(sourceLeft) && sourceTop == std::floor(sourceTop);
	RowBlend blend = {fMode, alphaFill, Pack(fHigh), Pack(fLow)};

	const IntRect* clips = _Clips();
	for (int32 i = 0; i < fClipCount; i++) {
		const IntRect& c = clips[i];
		int32 cl = std::max(l, c.left);
		int32 ct = std::max(t, c.top);
		int32 cr = std::min(r, c.right);
		int32 cb = std::min(b, c.bottom);
		if (cl > cr || ct > cb)
			continue;
		int32 count = cr - cl + 1;
		if (fMode == B_OP_COPY)
			_TakeFromDeferred({cl, ct, cr, cb});
		// Above scale 1 sampling goes by unit, so that one unit never mixes two source columns.
		if (fScale != 1) {
			BitmapSource from = {bits, bitmapRow, bitmapWidth, bitmapHeight, alphaFill,
				sourceLeft, sourceTop, sourceWidth, sourceHeight};
			_DrawBitmapUnits(from, {l, t, r, b}, {cl, ct, cr, cb});
			continue;
		}
		ColumnWalk walk(sourceLeft, sourceWidth, destWidth, cl - l);
		for (int32 y = ct; y <= cb; y++) {
			// Unscaled, the row's centre maps to a whole row: no floating point per row.
			int32 sourceRow;
			if (unscaled) {
				sourceRow = std::clamp(static_cast<int32>(sourceTop) + (y - t), 0,
					bitmapHeight - 1);
			} else {
				// The middle of the target row is mapped back into the source: with 10 rows shown
				// on 5, the first target row lands at 1.0 and reads row 1.
				double sy = sourceTop + (y - t + 0.5) * sourceHeight / destHeight;
				sourceRow = static_cast<int32>(std::clamp(std::floor(sy), 0.0,
					static_cast<double>(bitmapHeight - 1)));
			}
			// The offset is computed at pointer width, since row times bytes per row may exceed 32
			// bits.
			const uint32* srcRow = reinterpret_cast<const uint32*>(
				bits + static_cast<ptrdiff_t>(sourceRow) * bitmapRow);
			uint32* dst = _Row(y) + cl;

			int32 firstColumn = static_cast<int32>(sourceLeft) + (cl - l);
			// The direct path reads without clamping, so the whole run of columns must exist in
			// the bitmap; otherwise BlitScaled repeats the edge.
			if (unscaled && firstColumn >= 0 && firstColumn + count <= bitmapWidth)
				BlitUnscaled(dst, srcRow + firstColumn, count, blend);
			else
				BlitScaled(dst, srcRow, count, walk, bitmapWidth - 1, blend);
		}
	}
}


// Samples the source once per unit of the destination, so that the drawing is the one at
// scale 1 enlarged, whatever the ratio of the sizes.
void
Painter::_DrawBitmapUnits(const BitmapSource& from, IntRect destination, IntRect clip)
{
	int32 unitsWide = (destination.right - destination.left + 1) / fScale;
	int32 unitsHigh = (destination.bottom - destination.top + 1) / fScale;
	int32 count = clip.right - clip.left + 1;
	// Pixels of the destination cut off on the left. At scale 2 with 3 skipped, the walk starts at
	// unit 1 and the phase is 1, so the first pixel drawn is the second one of that unit.
	int32 skipped = clip.left - destination.left;
	ColumnWalk walk(from.left, from.width, unitsWide, skipped / fScale);
	for (int32 y = clip.top; y <= clip.bottom; y++) {
		// Counted from the destination's top and not the clip's, so the pixel rows of one unit
		// read the same source row however they are clipped.
		int32 unitRow = (y - destination.top) / fScale;
		double sy = from.top + (unitRow + 0.5) * from.height / unitsHigh;
		int32 sourceRow = static_cast<int32>(std::clamp(std::floor(sy), 0.0,
			static_cast<double>(from.rows - 1)));
		const uint32* srcRow = reinterpret_cast<const uint32*>(
			from.bits + static_cast<ptrdiff_t>(sourceRow) * from.bytesPerRow);
		uint32* dst = _Row(y) + clip.left;
		int32 last = from.columns - 1;
		int32 phase = skipped % fScale;
		switch (fMode) {
			case B_OP_COPY:
				BlitRowRepeated(dst, srcRow, count, walk, last, from.alphaFill, fScale, phase,
					CopyOp());
				break;
			case B_OP_OVER:
				BlitRowRepeated(dst, srcRow, count, walk, last, from.alphaFill, fScale, phase,
					OverOp());
				break;
			case B_OP_ALPHA:
				BlitRowRepeated(dst, srcRow, count, walk, last, from.alphaFill, fScale, phase,
					AlphaOp());
				break;
			default:
				BlitRowRepeated(dst, srcRow, count, walk, last, from.alphaFill, fScale, phase,
					OtherOp{fMode, Pack(fHigh), Pack(fLow)});
				break;
		}
	}
}


// The sink that LayoutString calls for each visible glyph; the image is read at once, as it does
// not outlive the call.
void
Painter::_DrawGlyph(void* context, const GlyphImage& glyph, int32 penX, int32 penY)
{
	Painter* painter = static_cast<GlyphContext*>(context)->painter;
	int32 left = penX + glyph.left;
	// glyph.top counts upwards while rows count downwards: with the pen at row 20 and top 9, the
	// image starts at row 11.
	int32 top = penY - glyph.top;
	int32 right = left + glyph.width - 1;
	int32 bottom = top + glyph.rows - 1;
	uint32 high = Pack(painter->fHigh);
	uint32 low = Pack(painter->fLow);
	drawing_mode mode = painter->fMode;

	const IntRect* clips = painter->_Clips();
	for (int32 i = 0; i < painter->fClipCount; i++) {
		const IntRect& c = clips[i];
		int32 l = std::max(left, c.left);
		int32 t = std::max(top, c.top);
		int32 r = std::min(right, c.right);
		int32 b = std::min(bottom, c.bottom);
		for (int32 y = t; y <= b; y++) {
			const uint8* coverage = glyph.coverage
				+ static_cast<ptrdiff_t>(y - top) * glyph.pitch;
			uint32* row = painter->_Row(y);
			if (glyph.channels == 3) {
				for (int32 x = l; x <= r; x++) {
					const uint8* amounts = coverage + (x - left) * 3;
					if ((amounts[0] | amounts[1] | amounts[2]) == 0)
						continue;
					// Each colour channel moves by its own coverage and the target keeps its
					// alpha, whereas the grey path below moves alpha along with the colours. The
					// high colour is the source in both.
					row[x] = LerpSubpixels(row[x], Apply(mode, row[x], high, high, low),
						amounts);
				}
				continue;
			}
			for (int32 x = l; x <= r; x++) {
				uint32 amount = coverage[x - left];
				if (amount == 0)
					continue;
				row[x] = Lerp(row[x], Apply(mode, row[x], high, high, low), amount);
			}
		}
	}
}


float
Painter::DrawString(const char* text, int32 length, BPoint baseline, const BFont& font)
{
	_LayDeferred();
	if (text == nullptr)
		return 0;
	GlyphContext context = {this};
	BPoint pen = _Units(baseline);
	// Pinned but not rounded: choosing the starting pixel is left to the layout, so that drawing
	// and measuring agree.
	float x = Pin(pen.x);
	float y = Pin(pen.y);
	// Without a usable buffer no sink is passed, so the text is just measured and the advance
	// still comes back. The context may live on the stack because the sink runs during this call.
	return LayoutString(FontAccess::Face(font), font.Size(), text, length, x, y,
		fBits != nullptr ? &Painter::_DrawGlyph : nullptr, &context, fScale);
}

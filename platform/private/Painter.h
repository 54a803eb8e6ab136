#ifndef _PRIVATE_PAINTER_H
#define _PRIVATE_PAINTER_H

#include <GraphicsDefs.h>
#include <Rect.h>

#include <algorithm>
#include <vector>

class BBitmap;
class BFont;

namespace BPrivate {

struct GlyphImage;

// An inclusive rectangle of whole pixels in the target's coordinates.
struct IntRect {
	int32 left;
	int32 top;
	int32 right;
	int32 bottom;
};

// The smallest rectangle holding both; an empty one (right < left or bottom < top) adds
// nothing.
inline IntRect
UnionOf(const IntRect& a, const IntRect& b)
{
	if (a.right < a.left || a.bottom < a.top)
		return b;
	if (b.right < b.left || b.bottom < b.top)
		return a;
	return IntRect{ std::min(a.left, b.left), std::min(a.top, b.top),
		std::max(a.right, b.right), std::max(a.bottom, b.bottom) };
}

// Takes hole out of parts, rectangles that do not overlap; what is left does not overlap
// either.
void CutOut(std::vector<IntRect>& parts, const IntRect& hole);

// Software drawing into a B_RGBA32 pixel buffer (bytes B, G, R, A). Coordinates passed in are
// view coordinates; the origin maps them to units, and every unit covers scale x scale target
// pixels. Everything is clipped to the clip rectangles and to the target.
//
// At a scale above 1 the pixel rules below hold for units: a fill, line, triangle or pattern
// covers exactly the pixels of the units it would cover at 1, so a drawing is its scale-1
// image with every pixel enlarged; bitmaps are enlarged by nearest-neighbour sampling.
// Antialiased shapes and text are drawn at the target's resolution (text from glyphs made at
// scale times the size, placed where the scale-1 layout puts them).
//
// Rules: a fill covers the pixels from the rounded left/top to the rounded right/bottom,
// inclusive. B_OP_COPY writes the colour (alpha included); B_OP_OVER writes only where the
// source is not fully transparent; B_OP_ALPHA blends straight (non-premultiplied) alpha:
// dst = src * a + dst * (1 - a) per colour channel, keeping the destination's alpha.
// B_OP_ERASE draws the low colour where the pattern is high, B_OP_INVERT inverts the
// destination there; in B_OP_OVER, B_OP_ERASE and B_OP_INVERT the low pixels of a mixed
// pattern are left alone. Text and antialiased edges are blended by their coverage in every
// mode. Strokes wider than one pixel grow inwards from the shape's edge pixels.
//
// The clip rectangles must not overlap (a blending mode would touch their shared pixels
// twice). A Painter is cheap to make: up to kInlineClipRects rectangles need no allocation.
//
// The state (origin, clipping, colours, drawing mode, pen size) stays until changed, so a
// window sets it once for each view it draws. Save() and Restore() keep and bring back the
// whole state, for drawing one view while another is set up; saves nest.
class Painter {
public:
							Painter(uint8* bits, int32 width, int32 height, int32 bytesPerRow,
								int32 scale = 1);

			int32			Scale() const { return fScale; }

			void			SetOrigin(BPoint origin);
			// The rectangles are in units (whole target pixels at scale 1).
			void			SetClipping(const std::vector<IntRect>& rects);
			void			SetClipping(const IntRect* rects, int32 count);
			void			ClearClipping();	// the whole target

			void			Save();
			// Brings back the state of the matching Save(); nothing when none is left.
			void			Restore();

			void			SetHighColor(rgb_color color);
			void			SetLowColor(rgb_color color);
			void			SetDrawingMode(drawing_mode mode);
			void			SetPenSize(float size);

			// The view colour under a view's drawing, laid lazily: drawing in B_OP_COPY
			// (a fill or a bitmap, which writes its pixels whatever was there) takes the
			// part it covers away, and any other drawing lays what is left first. So a view
			// that covers itself with copied tiles costs no fill. LayDeferredFill() lays
			// the rest; call it before the pixels are read or another view's fill comes.
			void			DeferFill(BRect rect, rgb_color color);
			void			LayDeferredFill();

			void			FillRect(BRect rect, const pattern& p);
			void			StrokeRect(BRect rect, const pattern& p);
			void			StrokeLine(BPoint from, BPoint to, const pattern& p);
			void			FillEllipse(BRect rect, const pattern& p);
			void			StrokeEllipse(BRect rect, const pattern& p);
			void			FillRoundRect(BRect rect, float xRadius, float yRadius,
								const pattern& p);
			void			StrokeRoundRect(BRect rect, float xRadius, float yRadius,
								const pattern& p);
			void			FillTriangle(BPoint a, BPoint b, BPoint c, const pattern& p);
			void			StrokeTriangle(BPoint a, BPoint b, BPoint c, const pattern& p);

			// Scales source (bitmap coordinates) onto exactly the pixels of destination.
			void			DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination);
			// Unscaled, with the bitmap's top-left pixel at where.
			void			DrawBitmap(const BBitmap* bitmap, BPoint where);

			// Draws UTF-8 text with the left end of its baseline at baseline, in the high
			// colour, antialiased. Returns the advance in pixels.
			float			DrawString(const char* text, int32 length, BPoint baseline,
								const BFont& font);

	static	const int32		kInlineClipRects = 8;

private:
			struct Spans;
			struct State {
				BPoint				origin;
				IntRect				inlineClip[kInlineClipRects];
				std::vector<IntRect> clipOverflow;
				int32				clipCount;
				rgb_color			high;
				rgb_color			low;
				drawing_mode		mode;
				float				penSize;
			};

			const IntRect*	_Clips() const
								{ return fClipCount <= kInlineClipRects
									? fInlineClip : fClipOverflow.data(); }
			// Calls f with each non-empty part of box inside a clip rectangle.
			template<typename Function>
			void			_ForEachClipPart(const IntRect& box, Function f) const
								{
									const IntRect* clips = _Clips();
									for (int32 i = 0; i < fClipCount; i++) {
										const IntRect& c = clips[i];
										IntRect part = {std::max(box.left, c.left),
											std::max(box.top, c.top),
											std::min(box.right, c.right),
											std::min(box.bottom, c.bottom)};
										if (part.left <= part.right
											&& part.top <= part.bottom)
											f(part);
									}
								}
			uint32*			_Row(int32 y) const
								{ return reinterpret_cast<uint32*>(fBits
									+ static_cast<ptrdiff_t>(y) * fBytesPerRow); }
			void			_FillBox(int32 left, int32 top, int32 right, int32 bottom,
								const pattern& p);
			void			_FillSpan(uint32* row, int32 y, int32 x0, int32 x1,
								const pattern& p);
			void			_FillUnits(int32 left, int32 top, int32 right, int32 bottom,
								const pattern& p);
			void			_Plot(int32 x, int32 y, const pattern& p);
			void			_FillConvex(const float* xs, const float* ys, int32 count,
								const pattern& p);
			void			_FillShape(int32 top, int32 bottom, const Spans& shape,
								const pattern& p);
			void			_StrokeLine1(int32 x0, int32 y0, int32 x1, int32 y1,
								const pattern& p);
			int32			_Thickness() const;
			void			_LayDeferred()
								{ if (!fDeferred.empty()) LayDeferredFill(); }
			void			_TakeFromDeferred(const IntRect& written);
	// Where a point in the caller's coordinates lies in units, unrounded: every primitive
	// maps its coordinates through here.
			BPoint			_Units(BPoint point) const
								{ return BPoint(point.x + fOrigin.x, point.y + fOrigin.y); }
	// The target pixels a rectangle covers: its edges rounded to units, then scaled.
			IntRect			_PixelBox(BRect rect) const;
	// The first target pixel of a unit, and the target pixel a unit ends on.
			int32			_First(int32 unit) const;
			int32			_Last(int32 unit) const;
			int32			_UnitWidth() const { return (fWidth + fScale - 1) / fScale; }
			int32			_UnitHeight() const { return (fHeight + fScale - 1) / fScale; }
			struct BitmapSource {
				const uint8*	bits;
				int32			bytesPerRow;
				int32			columns;
				int32			rows;
				uint32			alphaFill;
				float			left;	// the part drawn, in the bitmap's pixels
				float			top;
				float			width;
				float			height;
			};
			void			_DrawBitmapUnits(const BitmapSource& from, IntRect destination,
								IntRect clip);
	static	void			_DrawGlyph(void* context, const GlyphImage& glyph,
								int32 penX, int32 penY);

			uint8*			fBits;
			int32			fWidth;
			int32			fHeight;
			int32			fBytesPerRow;
			int32			fScale;
			BPoint			fOrigin;
			IntRect			fInlineClip[kInlineClipRects];
			std::vector<IntRect> fClipOverflow;
			int32			fClipCount;
			rgb_color		fHigh;
			rgb_color		fLow;
			drawing_mode	fMode;
			float			fPenSize;
			std::vector<State> fSaved;
			std::vector<IntRect> fDeferred;	// target pixels still to get fDeferredColor
			uint32			fDeferredColor = 0;
};

}	// namespace BPrivate

#endif	// _PRIVATE_PAINTER_H

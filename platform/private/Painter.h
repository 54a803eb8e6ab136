#ifndef _PRIVATE_PAINTER_H
#define _PRIVATE_PAINTER_H

#include <GraphicsDefs.h>
#include <Rect.h>

#include <vector>

class BBitmap;
class BFont;

namespace BPrivate {

// An inclusive rectangle of whole pixels in the target's coordinates.
struct IntRect {
	int32 left;
	int32 top;
	int32 right;
	int32 bottom;
};

// Software drawing into a B_RGBA32 pixel buffer (bytes B, G, R, A). Coordinates passed in are
// view coordinates; the origin maps them to target pixels. Everything is clipped to the clip
// rectangles and to the target.
//
// Rules: a fill covers the pixels from the rounded left/top to the rounded right/bottom,
// inclusive. B_OP_COPY writes the colour (alpha included); B_OP_OVER writes only where the
// source is not fully transparent; B_OP_ALPHA blends straight (non-premultiplied) alpha:
// dst = src * a + dst * (1 - a) per colour channel, keeping the destination's alpha.
class Painter {
public:
							Painter(uint8* bits, int32 width, int32 height, int32 bytesPerRow);

			void			SetOrigin(BPoint origin);
			void			SetClipping(const std::vector<IntRect>& rects);
			void			ClearClipping();	// the whole target

			void			SetHighColor(rgb_color color);
			void			SetLowColor(rgb_color color);
			void			SetDrawingMode(drawing_mode mode);
			void			SetPenSize(float size);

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

			// Scales source (bitmap coordinates) onto exactly the pixels of destination.
			void			DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination);

			// Draws UTF-8 text with the left end of its baseline at baseline, in the high
			// colour, antialiased. Returns the advance in pixels.
			float			DrawString(const char* text, int32 length, BPoint baseline,
								const BFont& font);

private:
			uint8*			fBits;
			int32			fWidth;
			int32			fHeight;
			int32			fBytesPerRow;
			BPoint			fOrigin;
			std::vector<IntRect> fClip;
			rgb_color		fHigh;
			rgb_color		fLow;
			drawing_mode	fMode;
			float			fPenSize;
};

}	// namespace BPrivate

#endif	// _PRIVATE_PAINTER_H

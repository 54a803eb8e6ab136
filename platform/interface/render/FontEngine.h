#ifndef _PRIVATE_FONT_ENGINE_H
#define _PRIVATE_FONT_ENGINE_H

#include <Font.h>

namespace BPrivate {

// The generic families a font may ask for instead of a named one.
enum {
	FONT_GENERIC_SANS = 0,
	FONT_GENERIC_MONO = 1
};

// One coverage image of a glyph, placed relative to the pen position on the baseline:
// grey, or (for sub-pixel rendering) a red, a green and a blue coverage per pixel.
struct GlyphImage {
	const uint8*	coverage;	// rows of width x channels bytes, 0 = empty, 255 = full
	int32			width;
	int32			rows;
	int32			pitch;
	int32			left;		// from the pen to the first column
	int32			top;		// from the baseline up to the first row
	int32			channels;	// 1, or 3 in red, green, blue order
};

// Called for every visible glyph with its image and the pixel where its pen lands.
typedef void (*GlyphSink)(void* context, const GlyphImage& glyph, int32 penX, int32 penY);

class FontAccess {
public:
	static	FontFace*		Face(const BFont& font) { return font._Face(); }
	static constexpr const BFont* SystemFont(int index) { return &BFont::sSystemFonts[index]; }
};

// Looks a face up through fontconfig (once per request; later calls are a table look-up).
// family null means the generic one; style null means the one the face bits ask for.
// Null if nothing could be loaded.
FontFace*	ResolveFace(uint8 generic, const char* family, const char* style, uint16 face);

// The real family and style names of a face.
void		GetFaceNames(FontFace* face, font_family* family, font_style* style);
uint16		FaceBitsForStyle(const char* style);
bool		IsFixedFace(FontFace* face);

void		GetFaceHeight(FontFace* face, float size, font_height* height);

// Lays the UTF-8 text out from (x, y) on the baseline and returns the advance: the pen
// starts on the pixel nearest to x and moves by each glyph's advance in whole pixels, so the
// advance is a whole number and measuring agrees with drawing to the pixel. With a sink,
// every glyph's image is handed to it (under the font lock; the image is only valid during
// the call). At a scale above 1 the layout stays that of the size given, while the images
// are made at scale times the size and placed at scale times their pen positions.
float		LayoutString(FontFace* face, float size, const char* text, int32 length,
				float x, float y, GlyphSink sink, void* context, int32 scale = 1);

}	// namespace BPrivate

#endif	// _PRIVATE_FONT_ENGINE_H

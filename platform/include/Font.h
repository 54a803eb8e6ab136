#ifndef _FONT_H
#define _FONT_H

#include <SupportDefs.h>

#include <atomic>

class BString;

namespace BPrivate {
class FontFace;
class FontAccess;
}

#define B_FONT_FAMILY_LENGTH 63
#define B_FONT_STYLE_LENGTH 63
typedef char font_family[B_FONT_FAMILY_LENGTH + 1];
typedef char font_style[B_FONT_STYLE_LENGTH + 1];

// Face bits
enum {
	B_ITALIC_FACE		= 0x0001,
	B_UNDERSCORE_FACE	= 0x0002,
	B_NEGATIVE_FACE		= 0x0004,
	B_OUTLINED_FACE		= 0x0008,
	B_STRIKEOUT_FACE	= 0x0010,
	B_BOLD_FACE			= 0x0020,
	B_REGULAR_FACE		= 0x0040,
	B_CONDENSED_FACE	= 0x0080,
	B_LIGHT_FACE		= 0x0100,
	B_HEAVY_FACE		= 0x0200
};

// Which parts of a font SetFont() should take
enum {
	B_FONT_FAMILY_AND_STYLE	= 0x00000001,
	B_FONT_SIZE				= 0x00000002,
	B_FONT_SHEAR			= 0x00000004,
	B_FONT_ROTATION			= 0x00000008,
	B_FONT_SPACING			= 0x00000010,
	B_FONT_ENCODING			= 0x00000020,
	B_FONT_FACE				= 0x00000040,
	B_FONT_FLAGS			= 0x00000080,
	B_FONT_ALL				= 0x000000FF
};

// Spacing modes
enum {
	B_CHAR_SPACING		= 0,
	B_STRING_SPACING	= 1,
	B_BITMAP_SPACING	= 2,
	B_FIXED_SPACING		= 3
};

// Encodings; only UTF-8 is supported
enum {
	B_UNICODE_UTF8 = 0
};

// Flags
enum {
	B_DISABLE_ANTIALIASING	= 0x00000001,
	B_FORCE_ANTIALIASING	= 0x00000002
};

// Truncation modes for TruncateString()
enum {
	B_TRUNCATE_END		= 0,
	B_TRUNCATE_BEGINNING = 1,
	B_TRUNCATE_MIDDLE	= 2,
	B_TRUNCATE_SMART	= 3
};

struct font_height {
	float	ascent;
	float	descent;
	float	leading;
};

// A font request: family and style (or face bits) and size. The face file behind it is looked
// up on first use, so fonts are cheap to create and copy. One point is one pixel.
class BFont {
public:
							BFont();	// the plain font
							BFont(const BFont& font);
							BFont(const BFont* font);

			status_t		SetFamilyAndStyle(const char* family, const char* style);
			void			GetFamilyAndStyle(font_family* family, font_style* style) const;

			void			SetSize(float size);
			float			Size() const;
			void			SetFace(uint16 face);
			uint16			Face() const;

			void			SetShear(float shear);
			float			Shear() const;
			void			SetRotation(float rotation);
			float			Rotation() const;
			void			SetSpacing(uint8 spacing);
			uint8			Spacing() const;
			void			SetEncoding(uint8 encoding);
			uint8			Encoding() const;
			void			SetFlags(uint32 flags);
			uint32			Flags() const;

			float			StringWidth(const char* string) const;
			float			StringWidth(const char* string, int32 length) const;
			void			GetStringWidths(const char* stringArray[],
								const int32 lengthArray[], int32 numStrings,
								float widthArray[]) const;
			void			GetHeight(font_height* height) const;

			// Shortens inOut so that it fits into width, marking the cut with an ellipsis.
			void			TruncateString(BString* inOut, uint32 mode, float width) const;

			bool			IsFixed() const;

			BFont&			operator=(const BFont& font);
			bool			operator==(const BFont& font) const;
			bool			operator!=(const BFont& font) const;

			void			PrintToStream() const;

private:
	friend class BPrivate::FontAccess;

	// The system fonts; constant-initialised so they are usable from any static constructor.
	constexpr				BFont(uint8 generic, uint16 face, float size)
								:
								fFamily{}, fStyle{}, fGeneric(generic), fSize(size), fFace(face),
								fShear(90.0f), fRotation(0.0f), fSpacing(B_BITMAP_SPACING),
								fEncoding(B_UNICODE_UTF8), fFlags(0), fResolved(nullptr)
							{
							}

			BPrivate::FontFace* _Face() const;
			void			_CopyFrom(const BFont& font);

			// Empty family means the system default of fGeneric; empty style means the one
			// fFace asks for.
			font_family		fFamily;
			font_style		fStyle;
			uint8			fGeneric;
			float			fSize;
			uint16			fFace;
			float			fShear;
			float			fRotation;
			uint8			fSpacing;
			uint8			fEncoding;
			uint32			fFlags;
	mutable std::atomic<BPrivate::FontFace*> fResolved;

	static	BFont			sSystemFonts[3];	// plain, bold, fixed
};

extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;

#endif	// _FONT_H

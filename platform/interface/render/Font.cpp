/*
 * Holds a font request (generic, family, style, face bits, size and drawing attributes) and
 * answers naming and measuring queries by resolving it to a FontFace. The lookup is lazy: _Face()
 * resolves when fResolved is null and caches the pointer there, and copies take the cached pointer
 * along. Code that changes an input of the lookup must store a new face or clear the cache, or
 * later queries would use the old face. Truncation is built on the same width measurement that
 * callers use.
 */
#include <Font.h>

#include "FontEngine.h"
#include <Utf8.h>

#include <String.h>

#include <cstdio>
#include <cstring>
#include <vector>

using namespace BPrivate;

namespace {

const char* kEllipsis = "\xe2\x80\xa6";

// Copies at most capacity - 1 bytes and always terminates, so capacity must be at least 1. A null
// source gives an empty string.
void
CopyName(char* target, const char* source, size_t capacity)
{
	size_t length = source != nullptr ? strnlen(source, capacity - 1) : 0;
	if (length > 0)
		memcpy(target, source, length);
	target[length] = '\0';
}

}	// namespace

// constinit makes these exist before any dynamic initialization runs, so a global BFont in another
// source file can already read entry 0 in its constructor. The order must match the indexes used
// for the three pointers below.
constinit BFont BFont::sSystemFonts[3] = {
	BFont(FONT_GENERIC_SANS, B_REGULAR_FACE, 12.0f),
	BFont(FONT_GENERIC_SANS, B_BOLD_FACE, 12.0f),
	BFont(FONT_GENERIC_MONO, B_REGULAR_FACE, 12.0f)
};

constinit const BFont* be_plain_font = FontAccess::SystemFont(0);
constinit const BFont* be_bold_font = FontAccess::SystemFont(1);
constinit const BFont* be_fixed_font = FontAccess::SystemFont(2);


BFont::BFont()
	:
	BFont(FONT_GENERIC_SANS, B_REGULAR_FACE, 12.0f)
{
	// Takes over the plain font's face if that has been resolved already, saving a lookup. If it
	// is still null, _Face() resolves this font on demand.
	fResolved.store(sSystemFonts[0].fResolved.load(std::memory_order_acquire),
		std::memory_order_relaxed);
}


BFont::BFont(const BFont& font)
	:
	BFont()
{
	_CopyFrom(font);
}


BFont::BFont(const BFont* font)
	:
	BFont()
{
	// A null pointer leaves the default font set up by the delegated constructor.
	if (font != nullptr)
		_CopyFrom(*font);
}


BFont&
BFont::operator=(const BFont& font)
{
	if (this != &font)
		_CopyFrom(font);
	return *this;
}


void
BFont::_CopyFrom(const BFont& font)
{
	memcpy(fFamily, font.fFamily, sizeof(fFamily));
	memcpy(fStyle, font.fStyle, sizeof(fStyle));
	fGeneric = font.fGeneric;
	fSize = font.fSize;
	fFace = font.fFace;
	fShear = font.fShear;
	fRotation = font.fRotation;
	fSpacing = font.fSpacing;
	fEncoding = font.fEncoding;
	fFlags = font.fFlags;
	// Copying the cache with the request keeps the two in step; a null is copied as well, dropping
	// any face this font held before.
	fResolved.store(font.fResolved.load(std::memory_order_acquire), std::memory_order_release);
}


// Const, yet it fills the cache, which is why fResolved is atomic: two threads may both see null
// and both resolve, and the last store stays. A failed lookup isn't cached, so the next call tries
// again.
FontFace*
BFont::_Face() const
{
	FontFace* face = fResolved.load(std::memory_order_acquire);
	if (face != nullptr)
		return face;
	face = ResolveFace(fGeneric, fFamily, fStyle, fFace);
	if (face != nullptr)
		fResolved.store(face, std::memory_order_release);
	return face;
}


status_t
BFont::SetFamilyAndStyle(const char* family, const char* style)
{
	if ((family == nullptr || family[0] == '\0') && (style == nullptr || style[0] == '\0'))
		return B_BAD_VALUE;
	// Without a family the current one stays; without a style the face bits choose.
	const char* wantedFamily = family != nullptr && family[0] != '\0' ? family : fFamily;
	const char* wantedStyle = style != nullptr && style[0] != '\0' ? style : nullptr;
	// Resolved before any field is written, so an unknown name leaves the font as it was.
	FontFace* face = ResolveFace(fGeneric, wantedFamily, wantedStyle, fFace);
	if (face == nullptr)
		return B_NAME_NOT_FOUND;

	font_family realFamily;
	font_style realStyle;
	GetFaceNames(face, &realFamily, &realStyle);
	if (family != nullptr && family[0] != '\0')
		CopyName(fFamily, realFamily, sizeof(fFamily));
	// The face's own names are stored rather than the caller's spelling, and the face bits follow
	// the style. With a null family and style "Bold", fFamily stays while fStyle and fFace change.
	if (wantedStyle != nullptr) {
		CopyName(fStyle, realStyle, sizeof(fStyle));
		fFace = FaceBitsForStyle(realStyle);
	}
	fResolved.store(face, std::memory_order_release);
	return B_OK;
}


void
BFont::GetFamilyAndStyle(font_family* family, font_style* style) const
{
	FontFace* face = _Face();
	if (face != nullptr) {
		GetFaceNames(face, family, style);
		return;
	}
	// Without a face, the requested names are reported instead, and either output may be null.
	if (family != nullptr)
		CopyName(*family, fFamily, sizeof(font_family));
	if (style != nullptr)
		CopyName(*style, fStyle, sizeof(font_style));
}


void
BFont::SetSize(float size)
{
	// NaN and negative sizes measure and draw nothing.
	fSize = size > 0 ? size : 0;
}


float
BFont::Size() const
{
	return fSize;
}


void
BFont::SetFace(uint16 face)
{
	if (face == 0)
		face = B_REGULAR_FACE;
	// Equal bits change nothing only while no style name is set. A named style takes part in the
	// lookup, so it must be cleared below even when the bits match.
	if (face == fFace && fStyle[0] == '\0')
		return;
	fFace = face;
	fStyle[0] = '\0';
	fResolved.store(nullptr, std::memory_order_release);
}


uint16
BFont::Face() const
{
	return fFace;
}


// None of the attributes from here to the flags is passed to ResolveFace(), so their setters leave
// the cached face alone.
void BFont::SetShear(float shear) { fShear = shear; }
float BFont::Shear() const { return fShear; }
void BFont::SetRotation(float rotation) { fRotation = rotation; }
float BFont::Rotation() const { return fRotation; }
void BFont::SetSpacing(uint8 spacing) { fSpacing = spacing; }
uint8 BFont::Spacing() const { return fSpacing; }
void BFont::SetEncoding(uint8 encoding) { fEncoding = encoding; }
uint8 BFont::Encoding() const { return fEncoding; }
void BFont::SetFlags(uint32 flags) { fFlags = flags; }
uint32 BFont::Flags() const { return fFlags; }


float
BFont::StringWidth(const char* string) const
{
	return StringWidth(string, -1);
}


float
BFont::StringWidth(const char* string, int32 length) const
{
	if (string == nullptr || !(fSize > 0))
		return 0;
	return LayoutString(_Face(), fSize, string, length, 0, 0, nullptr, nullptr);
}


void
BFont::GetStringWidths(const char* stringArray[], const int32 lengthArray[], int32 numStrings,
	float widthArray[]) const
{
	if (stringArray == nullptr || widthArray == nullptr)
		return;
	// A null lengthArray passes -1 for each string, as the one-argument StringWidth() does; a null
	// string yields 0.
	for (int32 i = 0; i < numStrings; i++)
		widthArray[i] = StringWidth(stringArray[i], lengthArray != nullptr ? lengthArray[i] : -1);
}


void
BFont::GetHeight(font_height* height) const
{
	GetFaceHeight(_Face(), fSize, height);
}


bool
BFont::IsFixed() const
{
	return IsFixedFace(_Face());
}


// Shortens the text to the most characters that fit in width together with an ellipsis. If not
// even the ellipsis fits, the result is empty. The text pointer refers to the caller's string, so
// that is replaced only after the search.
void
BFont::TruncateString(BString* inOut, uint32 mode, float width) const
{
	if (inOut == nullptr || StringWidth(inOut->String()) <= width)
		return;

	// Character boundaries, so a cut never splits a UTF-8 sequence.
	const char* text = inOut->String();
	const char* end = text + inOut->Length();
	std::vector<int32> bounds;
	for (const char* cursor = text; cursor < end; Utf8::Decode(cursor, end))
		bounds.push_back(static_cast<int32>(cursor - text));
	// The closing offset gives bounds one entry more than there are characters, so bounds[chars -
	// tail] is valid for an empty tail. "aé" gives 0, 1, 3 and chars = 2.
	bounds.push_back(inOut->Length());
	int32 chars = static_cast<int32>(bounds.size()) - 1;

	// Keep head characters from the front and tail characters from the back.
	auto build = [&](int32 head, int32 tail) {
		BString result;
		result.Append(text, bounds[head]);
		result += kEllipsis;
		result.Append(text + bounds[chars - tail], bounds[chars] - bounds[chars - tail]);
		return result;
	};

	// Any mode other than end or beginning cuts in the middle, with the odd character going to the
	// front: 5 kept means 3 head and 2 tail.
	auto candidate = [&](int32 kept) {
		int32 head = mode == B_TRUNCATE_END ? kept
			: mode == B_TRUNCATE_BEGINNING ? 0 : (kept + 1) / 2;
		return build(head, kept - head);
	};
	// Widths grow with the characters kept, so search for the most that fit.
	BString best;
	// The full text is known not to fit, so the search stops at chars - 1. With 8 characters of
	// which 3 fit, kept runs 3 (fits), 5, 4 and ends with 3.
	int32 low = 0, high = chars - 1;
	while (low <= high) {
		int32 kept = low + (high - low) / 2;
		BString attempt = candidate(kept);
		if (StringWidth(attempt.String()) <= width) {
			best = attempt;
			low = kept + 1;
		} else
			high = kept - 1;
	}
	*inOut = best;
}


bool
BFont::operator==(const BFont& font) const
{
	if (fSize != font.fSize || fShear != font.fShear || fRotation != font.fRotation
		|| fSpacing != font.fSpacing || fEncoding != font.fEncoding || fFlags != font.fFlags)
		return false;
	if (fGeneric == font.fGeneric && fFace == font.fFace
		&& strcmp(fFamily, font.fFamily) == 0 && strcmp(fStyle, font.fStyle) == 0)
		return true;
	// Different requests may still name the same face.
	FontFace* face = _Face();
	// Two requests that both fail to resolve aren't equal, hence the null test.
	return face != nullptr && face == font._Face();
}


bool
BFont::operator!=(const BFont& font) const
{
	return !(*this == font);
}


void
BFont::PrintToStream() const
{
	font_family family;
	font_style style;
	GetFamilyAndStyle(&family, &style);
	printf("BFont(\"%s\", \"%s\", %.1f pt, face 0x%x)\n", family, style, fSize, fFace);
}

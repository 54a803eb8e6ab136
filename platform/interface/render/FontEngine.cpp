/*
 * Finds font faces, measures them and lays out strings, with fontconfig choosing the files and
 * FreeType loading and rendering them. ResolveFace turns a request into a shared FontFace, and
 * callers pass that pointer back to ask for names, heights or layout. LayoutString walks the text,
 * takes each glyph from a cache and hands the images to a sink. One process-wide engine holds the
 * libraries, the faces and the caches, and its lock is held while a face is resolved or a string
 * is laid out. Functions whose names end in "Locked" expect the caller to hold that lock.
 */
#include "FontEngine.h"

#include <Utf8.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_LCD_FILTER_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <strings.h>
#include <unordered_map>
#include <vector>

namespace BPrivate {

// One loaded font file and face index, shared by all requests that lead to it. Once ResolveFace
// has handed it out, only currentSize and FreeType's own state behind ft change, and those need
// the engine's lock.
class FontFace {
public:
	FT_Face					ft = nullptr;
	int32					id = 0;
	std::string				family;
	std::string				style;
	bool					fixed = false;
	bool					kerning = false;
	// The size last set on ft, in 1/64 pixel. No real size is -1, so the first glyph always sets
	// one.
	FT_F26Dot6				currentSize = -1;

	// Metrics in font units, for unrounded ascent and descent at any size.
	float					unitsPerEm = 0;
	float					ascender = 0;
	// Positive below the baseline, the opposite sign to FreeType's own value.
	float					descender = 0;
	float					lineHeight = 0;

	// How the desktop wants this font drawn, as fontconfig answers for it (Xft resources
	// and desktop settings feed that answer).
	int32					loadFlags = FT_LOAD_TARGET_LIGHT;
	// Has to suit loadFlags; these defaults hold for a face that was loaded through the fallback
	// path and never got fontconfig's settings.
	FT_Render_Mode			renderMode = FT_RENDER_MODE_LIGHT;
	FT_LcdFilter			lcdFilter = FT_LCD_FILTER_DEFAULT;
	bool					bgr = false;	// sub-pixels in blue, green, red order
};

}	// namespace BPrivate

using namespace BPrivate;

namespace {

const char* kFallbackDir = "/usr/share/fonts/truetype/dejavu/";

// Sizes beyond this are drawn at this size; no text on a screen comes close.
const float kMaxPixelSize = 1000.0f;

// Keeps the cache from growing without bound when many sizes are used.
const size_t kMaxCachedGlyphs = 8192;

// A cached glyph at one size. Coverage holds rows of width * channels bytes with no padding, and
// stays empty when there is nothing to draw, as for a space.
struct Glyph {
	bool					loaded = false;
	int32					advance = 0;	// whole pixels
	// Says that an image was asked for, not that one exists: it is also true for blank glyphs and
	// failed renders, so those are not tried again.
	bool					hasImage = false;
	int32					width = 0;
	int32					rows = 0;
	int32					left = 0;
	// Pixels from the baseline up to the top row, while left counts from the pen to the first
	// column.
	int32					top = 0;
	int32					channels = 1;	// 3: red, green and blue coverage of each pixel
	std::vector<uint8>		coverage;
};

// Everything FreeType and fontconfig touch sits behind one lock: several window threads
// measure and draw text at once.
struct Engine {
	std::mutex				lock;
	bool					triedInit = false;
	FT_Library				library = nullptr;
	bool					fontconfig = false;
	// Answers of ResolveFace by request key, null ones included, so a request that found nothing
	// is not searched for again.
	std::unordered_map<std::string, FontFace*> requests;
	// Faces by "path#index", null for files that could not be used. Several requests may share one
	// entry.
	std::unordered_map<std::string, FontFace*> files;
	// The owner of the faces. Nothing is ever removed, so the raw pointers in both maps and in
	// callers' hands stay valid, and ids stay unique.
	std::vector<std::unique_ptr<FontFace>> faces;
	std::unordered_map<uint64, Glyph> glyphs;
};

// Never destroyed: window threads may still draw text while the process exits.
Engine&
TheEngine()
{
	static Engine* sEngine = new Engine;
	return *sEngine;
}

void
InitLocked(Engine& engine)
{
	// Runs the setup once, even if it fails. Without FreeType the library stays null and no face
	// loads; without fontconfig only the fallback files can be found.
	if (engine.triedInit)
		return;
	engine.triedInit = true;
	if (FT_Init_FreeType(&engine.library) != 0)
		engine.library = nullptr;
	engine.fontconfig = FcInit() == FcTrue;
}

// Returns the face for a file, loading it at most once. Failures are stored as null, so an
// unusable file is opened only the first time.
FontFace*
LoadFileLocked(Engine& engine, const std::string& path, int index)
{
	if (engine.library == nullptr || path.empty())
		return nullptr;
	std::string key = path + "#" + std::to_string(index);
	auto found = engine.files.find(key);
	if (found != engine.files.end())
		return found->second;

	FT_Face ft = nullptr;
	if (FT_New_Face(engine.library, path.c_str(), index, &ft) != 0 || ft == nullptr) {
		engine.files[key] = nullptr;
		return nullptr;
	}
	// Only outline fonts give the unrounded metrics and any size we need.
	if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0) {
		FT_Done_Face(ft);
		engine.files[key] = nullptr;
		return nullptr;
	}
	// LayoutString looks glyphs up by Unicode code point, so the Unicode character map has to be
	// the current one.
	FT_Select_Charmap(ft, FT_ENCODING_UNICODE);

	auto face = std::make_unique<FontFace>();
	face->ft = ft;
	// Ids start at 1 and follow the order of loading; GlyphLocked builds them into its cache keys.
	face->id = static_cast<int32>(engine.faces.size()) + 1;
	face->family = ft->family_name != nullptr ? ft->family_name : "";
	face->style = ft->style_name != nullptr ? ft->style_name : "";
	face->fixed = FT_IS_FIXED_WIDTH(ft);
	face->kerning = FT_HAS_KERNING(ft);
	face->unitsPerEm = ft->units_per_EM;
	face->ascender = ft->ascender;
	face->descender = -static_cast<float>(ft->descender);
	face->lineHeight = ft->height;

	FontFace* result = face.get();
	engine.faces.push_back(std::move(face));
	engine.files[key] = result;
	return result;
}

// Goes through every value of the property, since a font can list several family or style names,
// and compares without regard to ASCII case.
bool
PatternHasString(FcPattern* pattern, const char* object, const char* wanted)
{
	FcChar8* value = nullptr;
	for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; i++) {
		if (value != nullptr && strcasecmp(reinterpret_cast<const char*>(value), wanted) == 0)
			return true;
	}
	return false;
}

// Load and render modes as the toolkits make them of fontconfig's answer: no hinting, the
// light (vertical only) hinting of "hintslight", or full hinting; antialiased or not; and
// sub-pixel rendering in the screen's order with the LCD filter asked for.
void
ApplyRenderSettings(FcPattern* match, FontFace* face)
{
	// These values stand when the pattern lacks a property, because fontconfig writes to the
	// variable only on a match.
	FcBool antialias = FcTrue;
	FcBool hinting = FcTrue;
	FcBool autohint = FcFalse;
	int hintStyle = FC_HINT_SLIGHT;
	int rgba = FC_RGBA_UNKNOWN;
	int lcdFilter = FC_LCD_DEFAULT;
	FcPatternGetBool(match, FC_ANTIALIAS, 0, &antialias);
	FcPatternGetBool(match, FC_HINTING, 0, &hinting);
	FcPatternGetBool(match, FC_AUTOHINT, 0, &autohint);
	FcPatternGetInteger(match, FC_HINT_STYLE, 0, &hintStyle);
	FcPatternGetInteger(match, FC_RGBA, 0, &rgba);
	FcPatternGetInteger(match, FC_LCD_FILTER, 0, &lcdFilter);

	bool hinted = hinting && hintStyle != FC_HINT_NONE;
	bool horizontal = rgba == FC_RGBA_RGB || rgba == FC_RGBA_BGR;
	bool vertical = rgba == FC_RGBA_VRGB || rgba == FC_RGBA_VBGR;
	int32 flags = 0;
	FT_Render_Mode mode;
	if (!antialias) {
		flags = hinted ? FT_LOAD_TARGET_MONO : FT_LOAD_NO_HINTING;
		mode = FT_RENDER_MODE_MONO;
	} else {
		if (!hinted)
			flags = FT_LOAD_NO_HINTING;
		else if (hintStyle == FC_HINT_SLIGHT)
			flags = FT_LOAD_TARGET_LIGHT;
		else if (horizontal)
			flags = FT_LOAD_TARGET_LCD;
		else if (vertical)
			flags = FT_LOAD_TARGET_LCD_V;
		else
			flags = FT_LOAD_TARGET_NORMAL;
		// The sub-pixel order wins over the hint style here, though not in the load flags: slight
		// hinting on an RGB screen loads with the light target but renders in LCD mode.
		mode = horizontal ? FT_RENDER_MODE_LCD : vertical ? FT_RENDER_MODE_LCD_V
			: hinted && hintStyle == FC_HINT_SLIGHT ? FT_RENDER_MODE_LIGHT
			: FT_RENDER_MODE_NORMAL;
	}
	if (hinted && autohint)
		flags |= FT_LOAD_FORCE_AUTOHINT;
	face->loadFlags = flags;
	face->renderMode = mode;
	face->bgr = rgba == FC_RGBA_BGR || rgba == FC_RGBA_VBGR;
	face->lcdFilter = lcdFilter == FC_LCD_NONE ? FT_LCD_FILTER_NONE
		: lcdFilter == FC_LCD_LIGHT ? FT_LCD_FILTER_LIGHT
		: lcdFilter == FC_LCD_LEGACY ? FT_LCD_FILTER_LEGACY : FT_LCD_FILTER_DEFAULT;
}

// Asks fontconfig for the best match; for a named family (and style) only an exact match
// counts, since fontconfig always returns something.
FontFace*
MatchLocked(Engine& engine, uint8 generic, const char* family, const char* style, uint16 bits)
{
	if (!engine.fontconfig)
		return nullptr;
	FcPattern* pattern = FcPatternCreate();
	if (pattern == nullptr)
		return nullptr;
	// The generic family counts only when no family is named, which is why ResolveFace leaves it
	// out of the key for named ones.
	const char* familyName = family != nullptr ? family
		: generic == FONT_GENERIC_MONO ? "monospace" : "sans-serif";
	FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyName));
	if (style != nullptr) {
		FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style));
	} else {
		// A named style replaces the face bits altogether. Among the bits heavy wins over bold,
		// and bold over light.
		int weight = FC_WEIGHT_REGULAR;
		if ((bits & B_HEAVY_FACE) != 0)
			weight = FC_WEIGHT_HEAVY;
		else if ((bits & B_BOLD_FACE) != 0)
			weight = FC_WEIGHT_BOLD;
		else if ((bits & B_LIGHT_FACE) != 0)
			weight = FC_WEIGHT_LIGHT;
		FcPatternAddInteger(pattern, FC_WEIGHT, weight);
		FcPatternAddInteger(pattern, FC_SLANT,
			(bits & B_ITALIC_FACE) != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
		if ((bits & B_CONDENSED_FACE) != 0)
			FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_CONDENSED);
	}
	FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
	// Fontconfig needs both substitutions before a match: the first applies the user's rules, the
	// second fills in what is still unset.
	FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
	FcDefaultSubstitute(pattern);

	FcResult result = FcResultNoMatch;
	FcPattern* match = FcFontMatch(nullptr, pattern, &result);
	FcPatternDestroy(pattern);
	if (match == nullptr)
		return nullptr;

	FontFace* face = nullptr;
	bool accepted = true;
	if (family != nullptr && !PatternHasString(match, FC_FAMILY, family))
		accepted = false;
	if (style != nullptr && !PatternHasString(match, FC_STYLE, style))
		accepted = false;
	FcChar8* file = nullptr;
	int index = 0;
	if (accepted && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch
		&& file != nullptr) {
		FcPatternGetInteger(match, FC_INDEX, 0, &index);
		// Must be asked before loading, which adds the entry. Only the request that first loads a
		// file sets its render settings; glyphs already cached under the face's id would not
		// follow a later change.
		bool known = engine.files.count(std::string(reinterpret_cast<const char*>(file))
			+ "#" + std::to_string(index)) != 0;
		face = LoadFileLocked(engine, reinterpret_cast<const char*>(file), index);
		if (face != nullptr && !known)
			ApplyRenderSettings(match, face);
	}
	// The file name belongs to the match, so the match can go only after the face is loaded and
	// its settings are read.
	FcPatternDestroy(match);
	return face;
}

// Tries fixed paths without fontconfig: first the styled file, then the plain one, then plain
// sans. Bold italic mono starts with DejaVuSansMono-BoldOblique.ttf. Returns null if none loads.
FontFace*
FallbackLocked(Engine& engine, uint8 generic, uint16 bits)
{
	bool bold = (bits & (B_BOLD_FACE | B_HEAVY_FACE)) != 0;
	bool italic = (bits & B_ITALIC_FACE) != 0;
	std::string base = std::string(kFallbackDir)
		+ (generic == FONT_GENERIC_MONO ? "DejaVuSansMono" : "DejaVuSans");
	std::string variant = bold && italic ? "-BoldOblique" : bold ? "-Bold"
		: italic ? "-Oblique" : "";
	FontFace* face = LoadFileLocked(engine, base + variant + ".ttf", 0);
	if (face == nullptr)
		face = LoadFileLocked(engine, base + ".ttf", 0);
	if (face == nullptr && generic != FONT_GENERIC_SANS)
		face = LoadFileLocked(engine, std::string(kFallbackDir) + "DejaVuSans.ttf", 0);
	return face;
}

FT_F26Dot6
ToFixedSize(float size)
{
	// Written this way round so that NaN also gives 0, which callers take as nothing to measure or
	// draw.
	if (!(size > 0))
		return 0;
	if (size > kMaxPixelSize)
		size = kMaxPixelSize;
	// In 1/64 pixel: 12.5 becomes 800. The largest result is 64000, which fits the 24 bits
	// GlyphLocked gives the size in its key.
	return static_cast<FT_F26Dot6>(std::lround(size * 64.0f));
}

// Returns the cached glyph, loading it when needed, and never null. A failure leaves a glyph
// without an image, and with no advance if loading itself failed.
const Glyph*
GlyphLocked(Engine& engine, FontFace* face, FT_F26Dot6 size, FT_UInt index, bool wantImage)
{
	uint64 key = (static_cast<uint64>(face->id & 0xffff) << 48)
		| (static_cast<uint64>(size & 0xffffff) << 24) | (index & 0xffffff);
	Glyph& glyph = engine.glyphs[key];
	// A glyph that was only measured is loaded again when its image is first wanted; one that was
	// loaded for drawing also serves measuring.
	if (glyph.loaded && (!wantImage || glyph.hasImage))
		return &glyph;
	glyph.loaded = true;
	glyph.hasImage = wantImage;

	if (face->currentSize != size) {
		// At 72 dpi a point is a pixel, so size counts 1/64 pixels; a width of 0 means the same as
		// the height.
		if (FT_Set_Char_Size(face->ft, 0, size, 72, 72) != 0)
			return &glyph;
		face->currentSize = size;
	}
	if (FT_Load_Glyph(face->ft, index, face->loadFlags) != 0)
		return &glyph;
	FT_GlyphSlot slot = face->ft->glyph;
	// Whole pixels, rounded once per glyph (hinted, the font's own rounding): the pen stays
	// on the pixel grid, so every glyph image is drawn as rendered and the same letters are
	// always the same distance apart.
	glyph.advance = static_cast<int32>((slot->advance.x + 32) >> 6);
	if (!wantImage)
		return &glyph;

	bool lcd = face->renderMode == FT_RENDER_MODE_LCD
		|| face->renderMode == FT_RENDER_MODE_LCD_V;
	// The filter belongs to the library, not to the face, so another face may have changed it
	// since the last render.
	if (lcd)
		FT_Library_SetLcdFilter(engine.library, face->lcdFilter);
	if (FT_Render_Glyph(slot, face->renderMode) != 0)
		return &glyph;
	const FT_Bitmap& bitmap = slot->bitmap;
	if (bitmap.buffer == nullptr || bitmap.width == 0 || bitmap.rows == 0)
		return &glyph;
	bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
	bool across = bitmap.pixel_mode == FT_PIXEL_MODE_LCD;
	bool down = bitmap.pixel_mode == FT_PIXEL_MODE_LCD_V;
	if (!mono && !across && !down && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
		return &glyph;

	glyph.channels = across || down ? 3 : 1;
	// FreeType counts sub-pixels along the tripled direction: an LCD bitmap 30 wide covers 10
	// pixels.
	glyph.width = static_cast<int32>(across ? bitmap.width / 3 : bitmap.width);
	glyph.rows = static_cast<int32>(down ? bitmap.rows / 3 : bitmap.rows);
	glyph.left = slot->bitmap_left;
	glyph.top = slot->bitmap_top;
	// The pixels have to be copied, since the face's single glyph slot is overwritten by the next
	// load.
	glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows * glyph.channels);
	// Scales the gray levels to 0 to 255; with the usual 256 levels the values stay as they are.
	int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
	for (int32 y = 0; y < glyph.rows; y++) {
		uint8* target = glyph.coverage.data()
			+ static_cast<size_t>(y) * glyph.width * glyph.channels;
		if (glyph.channels == 3) {
			// Red, green, blue whatever the screen's order.
			for (int32 x = 0; x < glyph.width; x++) {
				for (int32 c = 0; c < 3; c++) {
					// On a blue-first screen red is the last sub-pixel, so channel 0 reads
					// sub-pixel 2.
					int32 sub = face->bgr ? 2 - c : c;
					const uint8* source = across
						? bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch + x * 3 + sub
						: bitmap.buffer + static_cast<ptrdiff_t>(y * 3 + sub) * bitmap.pitch + x;
					target[x * 3 + c] = *source;
				}
			}
			continue;
		}
		const uint8* source = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
		for (int32 x = 0; x < glyph.width; x++) {
			// Mono bitmaps pack eight pixels to a byte, leftmost in the highest bit: pixel 10 is
			// in byte 1 under mask 0x20.
			if (mono)
				target[x] = (source[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
			else
				target[x] = static_cast<uint8>(source[x] * 255 / levels);
		}
	}
	return &glyph;
}

}	// namespace

namespace BPrivate {

// Returns the shared face for a request, or null. Empty names count as not given. Only a request
// with neither family nor style falls back to the fixed files, so a caller that names one has to
// expect null.
FontFace*
ResolveFace(uint8 generic, const char* family, const char* style, uint16 bits)
{
	if (family != nullptr && family[0] == '\0')
		family = nullptr;
	if (style != nullptr && style[0] == '\0')
		style = nullptr;
	const uint16 kStyleBits = B_ITALIC_FACE | B_BOLD_FACE | B_CONDENSED_FACE | B_LIGHT_FACE
		| B_HEAVY_FACE;
	// The key holds just what affects the answer, and the prefixes keep names and numbers apart:
	// family "Foo" with style "Bold" gives "f:Foo|s:Bold".
	std::string key = family != nullptr ? std::string("f:") + family
		: "g:" + std::to_string(generic);
	key += style != nullptr ? std::string("|s:") + style
		: "|b:" + std::to_string(bits & kStyleBits);

	Engine& engine = TheEngine();
	std::lock_guard<std::mutex> guard(engine.lock);
	auto found = engine.requests.find(key);
	if (found != engine.requests.end())
		return found->second;

	InitLocked(engine);
	FontFace* face = MatchLocked(engine, generic, family, style, bits & kStyleBits);
	if (face == nullptr && family == nullptr && style == nullptr)
		face = FallbackLocked(engine, generic, bits);
	engine.requests[key] = face;
	return face;
}

static void
CopyName(char* target, const std::string& source, size_t capacity)
{
	// Leaves room for the terminator and cuts longer names. Capacity must be at least 1, or the
	// subtraction wraps around.
	size_t length = std::min(source.size(), capacity - 1);
	memcpy(target, source.data(), length);
	target[length] = '\0';
}


void
GetFaceNames(FontFace* face, font_family* family, font_style* style)
{
	if (family != nullptr)
		CopyName(*family, face != nullptr ? face->family : std::string(), sizeof(font_family));
	if (style != nullptr)
		CopyName(*style, face != nullptr ? face->style : std::string(), sizeof(font_style));
}

// Looks for words anywhere in the name, ignoring case, so "Bold Oblique" gives bold and italic,
// and "Semibold" counts as bold. The regular bit is returned only when nothing else is found.
uint16
FaceBitsForStyle(const char* style)
{
	if (style == nullptr)
		return B_REGULAR_FACE;
	std::string lower(style);
	for (char& c : lower)
		c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
	uint16 bits = 0;
	if (lower.find("bold") != std::string::npos)
		bits |= B_BOLD_FACE;
	if (lower.find("italic") != std::string::npos || lower.find("oblique") != std::string::npos)
		bits |= B_ITALIC_FACE;
	if (lower.find("condensed") != std::string::npos)
		bits |= B_CONDENSED_FACE;
	if (lower.find("light") != std::string::npos)
		bits |= B_LIGHT_FACE;
	if (lower.find("heavy") != std::string::npos || lower.find("black") != std::string::npos)
		bits |= B_HEAVY_FACE;
	return bits != 0 ? bits : static_cast<uint16>(B_REGULAR_FACE);
}

bool
IsFixedFace(FontFace* face)
{
	return face != nullptr && face->fixed;
}

void
GetFaceHeight(FontFace* face, float size, font_height* height)
{
	if (height == nullptr)
		return;
	// Set first, so that a null face or a zero size still gives defined values.
	height->ascent = height->descent = height->leading = 0;
	FT_F26Dot6 fixedSize = ToFixedSize(size);
	if (face == nullptr || fixedSize == 0)
		return;
	// The face's metrics never change after loading, so no lock is needed here.
	float scale = static_cast<float>(fixedSize) / 64.0f / face->unitsPerEm;
	height->ascent = face->ascender * scale;
	height->descent = face->descender * scale;
	float gap = face->lineHeight - face->ascender - face->descender;
	// With 1000 units per em, ascender 800, descender 200 and line height 1100, size 20 gives
	// ascent 16, descent 4 and leading 2. A line height below ascent plus descent gives no
	// leading.
	height->leading = gap > 0 ? gap * scale : 0;
}

// Measures the text and, given a sink, draws it in the same pass, so both agree on the width.
// Positions always come from the unscaled size; pixelScale only enlarges the images and the
// coordinates passed on.
float
LayoutString(FontFace* face, float size, const char* text, int32 length, float x, float y,
	GlyphSink sink, void* context, int32 pixelScale)
{
	FT_F26Dot6 fixedSize = ToFixedSize(size);
	pixelScale = std::max<int32>(pixelScale, 1);
	FT_F26Dot6 imageSize = pixelScale == 1 ? fixedSize : ToFixedSize(size * pixelScale);
	if (face == nullptr || text == nullptr || fixedSize == 0 || length == 0)
		return 0;
	// A negative length means the text ends at its NUL; a positive one is an upper limit, and an
	// earlier NUL still ends the text.
	size_t byteCount = length < 0 ? strlen(text) : strnlen(text, static_cast<size_t>(length));

	Engine& engine = TheEngine();
	std::lock_guard<std::mutex> guard(engine.lock);
	// Only here, with no glyph handed out, may the cache be emptied.
	if (engine.glyphs.size() > kMaxCachedGlyphs)
		engine.glyphs.clear();

	float scale = static_cast<float>(fixedSize) / 64.0f / face->unitsPerEm;
	// The pen starts on the pixel nearest to x and moves in whole pixels.
	int32 start = static_cast<int32>(std::floor(x + 0.5f));
	int32 pen = start;
	// Floor also rounds negative positions to the nearest pixel: -1.2 gives -1, where a plain cast
	// of -0.7 would give 0.
	int32 baseline = static_cast<int32>(std::floor(y + 0.5f));
	FT_UInt previous = 0;
	const char* cursor = text;
	const char* end = text + byteCount;
	while (cursor < end) {
		// Decode has to move the cursor on, as nothing else in the loop does, not even the branch
		// for control characters.
		uint32 code = Utf8::Decode(cursor, end);
		if (code < 0x20 || code == 0x7f) {
			// Control characters take no space and draw nothing, and the glyphs on either side of
			// them are not kerned together.
			previous = 0;
			continue;
		}
		FT_UInt index = FT_Get_Char_Index(face->ft, code);
		if (face->kerning && previous != 0 && index != 0) {
			// In font units, so the face's current size does not matter; rounded as the
			// advances are.
			FT_Vector delta = {0, 0};
			// A delta of -150 units at 1000 units per em and size 20 moves the pen back 3 pixels.
			if (FT_Get_Kerning(face->ft, previous, index, FT_KERNING_UNSCALED, &delta) == 0)
				pen += static_cast<int32>(std::lround(static_cast<float>(delta.x) * scale));
		}
		const Glyph* glyph = GlyphLocked(engine, face, fixedSize, index,
			sink != nullptr && pixelScale == 1);
		// The cache's elements stay where they are while others are added.
		const Glyph* image = glyph;
		if (sink != nullptr && pixelScale != 1)
			image = GlyphLocked(engine, face, imageSize, index, true);
		// The sink runs with the engine's lock held, so it must not call ResolveFace or
		// LayoutString. The view points into the cache, which a later call may empty, so the sink
		// must not keep it.
		if (sink != nullptr && !image->coverage.empty()) {
			GlyphImage view = {image->coverage.data(), image->width, image->rows,
				image->width * image->channels, image->left, image->top, image->channels};
			// Where the layout puts the glyph, on the pixel grid of the larger image.
			sink(context, view, pen * pixelScale, baseline * pixelScale);
		}
		// Always the advance of the unscaled glyph, even when the image came from the larger size.
		pen += glyph->advance;
		previous = index;
	}
	return static_cast<float>(pen - start);
}

}	// namespace BPrivate

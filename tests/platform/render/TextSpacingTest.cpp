// Letter spacing, read from the drawn pixels: each letter sits where the font's own advances
// (and kerning) put it, to the nearest pixel, so the same letters are always the same
// distance apart; and the width the font measures is the width the text takes when drawn.
#include "Canvas.h"

#include <Font.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

const rgb_color kWhite = make_color(255, 255, 255, 255);
const rgb_color kBlack = make_color(0, 0, 0, 255);
const int32 kLeft = 20;		// the pen's start, in units
const int32 kBaseline = 40;

// The font file behind a BFont, read with FreeType on its own: the font's own advances.
class FontFile {
public:
	explicit FontFile(const BFont& font)
	{
		font_family family;
		font_style style;
		font.GetFamilyAndStyle(&family, &style);
		FcPattern* pattern = FcPatternCreate();
		FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
		FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style));
		FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
		FcDefaultSubstitute(pattern);
		FcResult result;
		FcPattern* match = FcFontMatch(nullptr, pattern, &result);
		FcPatternDestroy(pattern);
		FcChar8* file = nullptr;
		int index = 0;
		if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
			FcPatternGetInteger(match, FC_INDEX, 0, &index);
			if (FT_Init_FreeType(&fLibrary) == 0)
				FT_New_Face(fLibrary, reinterpret_cast<const char*>(file), index, &fFace);
		}
		if (match != nullptr)
			FcPatternDestroy(match);
	}

	~FontFile()
	{
		if (fFace != nullptr)
			FT_Done_Face(fFace);
		if (fLibrary != nullptr)
			FT_Done_FreeType(fLibrary);
	}

	bool IsValid() const { return fFace != nullptr; }

	// The unhinted advance at the size, in pixels.
	double Advance(char c, float size)
	{
		FT_UInt index = FT_Get_Char_Index(fFace, static_cast<unsigned char>(c));
		FT_Fixed advance = 0;
		FT_Set_Char_Size(fFace, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72);
		FT_Load_Glyph(fFace, index, FT_LOAD_NO_HINTING);
		advance = fFace->glyph->linearHoriAdvance;
		return advance / 65536.0;
	}

	double Kerning(char left, char right, float size)
	{
		if (!FT_HAS_KERNING(fFace))
			return 0;
		FT_Vector delta = {0, 0};
		FT_Get_Kerning(fFace, FT_Get_Char_Index(fFace, static_cast<unsigned char>(left)),
			FT_Get_Char_Index(fFace, static_cast<unsigned char>(right)), FT_KERNING_UNSCALED,
			&delta);
		return delta.x * size / fFace->units_per_EM;
	}

private:
	FT_Library	fLibrary = nullptr;
	FT_Face		fFace = nullptr;
};

// The leftmost column in which the two canvases differ, or -1.
int32
FirstDifferentColumn(const Canvas& a, const Canvas& b)
{
	for (int32 x = 0; x < a.Width(); x++) {
		for (int32 y = 0; y < a.Height(); y++) {
			if (a.At(x, y) != b.At(x, y))
				return x;
		}
	}
	return -1;
}

// Where, in pixels, the pen stood for the last character of the text: the left edge of its
// ink, less the distance from the pen to the ink that the character has drawn alone.
int32
PenOfLast(const std::string& text, const BFont& font, int32 scale)
{
	int32 width = 700 * scale;
	int32 height = 60 * scale;
	Canvas with(width, height, kWhite);
	Canvas without(width, height, kWhite);
	Canvas alone(width, height, kWhite);
	Canvas blank(width, height, kWhite);
	auto draw = [&](Canvas& canvas, const std::string& what) {
		BPrivate::Painter painter(canvas.Bits(), width, height,
			canvas.Bitmap().BytesPerRow(), scale);
		painter.SetHighColor(kBlack);
		painter.DrawString(what.c_str(), static_cast<int32>(what.size()),
			BPoint(kLeft, kBaseline), font);
	};
	draw(with, text);
	draw(without, text.substr(0, text.size() - 1));
	draw(alone, text.substr(text.size() - 1));
	int32 inkInText = FirstDifferentColumn(with, without);
	int32 inkAlone = FirstDifferentColumn(alone, blank);
	if (inkInText < 0 || inkAlone < 0)
		return -1;
	return inkInText - (inkAlone - kLeft * scale);
}

struct SpacingCase {
	const char*	text;
	float		size;
};

const SpacingCase kCases[] = {
	{"You have made a new best time!", 12},
	{"Please enter your name.", 12},
	{"Custom Level Settings", 12},
	{"minimum illumination", 12},
	{"AVAWAY To. Yo", 12},
	{"Click to resume", 9},
	{"Beginner Intermediate", 15},
	{"PAUSED", 28},
};

}	// namespace


TEST(TextSpacing, LettersSitWhereTheFontsAdvancesPutThemAndWidthsAreDrawnWidths)
{
	for (int32 scale : {1, 2}) {
		for (const SpacingCase& c : kCases) {
			BFont font(be_plain_font);
			font.SetSize(c.size);
			FontFile file(font);
			ASSERT_TRUE(file.IsValid());
			std::string text(c.text);
			SCOPED_TRACE(text + " at " + std::to_string(c.size) + ", scale "
				+ std::to_string(scale));

			// From one letter to the next: the font's advances of the characters between
			// them (spaces included) and their kerning, each rounded once.
			int32 lastPen = -1;
			double ideal = 0;
			double slack = 0;
			for (size_t i = 0; i < text.size(); i++) {
				if (i > 0) {
					ideal += file.Advance(text[i - 1], c.size)
						+ file.Kerning(text[i - 1], text[i], c.size);
					slack += file.Kerning(text[i - 1], text[i], c.size) != 0 ? 1.0 : 0.5;
				}
				if (text[i] == ' ')
					continue;
				int32 pen = PenOfLast(text.substr(0, i + 1), font, scale);
				ASSERT_GE(pen, 0) << "letter " << i;
				if (lastPen >= 0) {
					// Half a pixel per rounding, and a 64th for how FreeType scales.
					EXPECT_LE(std::fabs((pen - lastPen) - ideal * scale),
						(slack + 1.0 / 64) * scale)
						<< "from letter " << i - 1 << " to " << text[i] << ": "
						<< pen - lastPen << " pixels for " << ideal * scale;
				}
				lastPen = pen;
				ideal = 0;
				slack = 0;
			}

			// Measured is drawn: a bar drawn after the text stands where StringWidth says
			// the text ends, and drawing returns that width.
			float width = font.StringWidth(c.text);
			EXPECT_EQ(width, std::floor(width));
			double kern = file.Kerning(text.back(), '|', c.size);
			int32 bar = PenOfLast(text + "|", font, scale);
			EXPECT_EQ(bar - kLeft * scale, (width + std::lround(kern)) * scale);
			Canvas canvas(700 * scale, 60 * scale, kWhite);
			BPrivate::Painter painter(canvas.Bits(), canvas.Width(), canvas.Height(),
				canvas.Bitmap().BytesPerRow(), scale);
			EXPECT_EQ(painter.DrawString(c.text, -1, BPoint(kLeft, kBaseline), font), width);
		}
	}
}

/*
 * Measures and switches the system fonts and checks how their sizes, faces, metrics, widths and
 * truncation relate. Many expectations compare one measurement with another, such as a bold width
 * with a plain one, so they hold whichever family is installed; fixed ascent and descent figures
 * apply to a single family. The shared system fonts are only read through their pointers, and
 * changes are made to local BFont objects, so no test depends on another having run first.
 */
#include <Font.h>
#include <String.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Returning std::string copies the name out of the local buffer, which ends with the call.
// GetFamilyAndStyle fills both names, so a style buffer is passed here too.
std::string
FamilyOf(const BFont& font)
{
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	return family;
}

std::string
StyleOf(const BFont& font)
{
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	return style;
}


TEST(Font, SystemFontsAreTwelvePointPlainAndBold)
{
	EXPECT_EQ(be_plain_font->Size(), 12.0f);
	EXPECT_EQ(be_bold_font->Size(), 12.0f);
	EXPECT_EQ(be_fixed_font->Size(), 12.0f);
	EXPECT_TRUE((be_bold_font->Face() & B_BOLD_FACE) != 0);
	EXPECT_TRUE((be_plain_font->Face() & B_BOLD_FACE) == 0);
	EXPECT_FALSE(FamilyOf(*be_plain_font).empty());
	EXPECT_EQ(FamilyOf(*be_bold_font), FamilyOf(*be_plain_font));
	EXPECT_NE(StyleOf(*be_bold_font), StyleOf(*be_plain_font));
	// A style name alone could differ while the same face is used, so the bold face must also
	// measure wider.
	EXPECT_GT(be_bold_font->StringWidth("Click to resume"),
		be_plain_font->StringWidth("Click to resume"));
}


TEST(Font, PlainFontMetricsAreUnroundedAndNearDejaVuSans)
{
	font_height height;
	be_plain_font->GetHeight(&height);
	// The figures below belong to one family, so with another one the rest of the test is skipped,
	// kerning included. The tolerance of 0.01 also catches rounding: an ascent of 11 instead of
	// 11.14 would fail.
	if (FamilyOf(*be_plain_font) != "DejaVu Sans")
		GTEST_SKIP() << "the plain font here is " << FamilyOf(*be_plain_font);
	EXPECT_NEAR(height.ascent, 11.14, 0.01);
	EXPECT_NEAR(height.descent, 2.83, 0.01);
	EXPECT_NEAR(height.leading, 0.0, 0.01);
	// DejaVu Sans kerns this pair.
	EXPECT_LT(be_plain_font->StringWidth("AV"),
		be_plain_font->StringWidth("A") + be_plain_font->StringWidth("V") - 0.25f);
}


TEST(Font, MetricsScaleWithTheSize)
{
	BFont large(be_plain_font);
	large.SetSize(28.0f);
	font_height small, big;
	be_plain_font->GetHeight(&small);
	large.GetHeight(&big);
	// The multiplication comes first and is done in floating point; writing 28 / 12 on its own
	// would give the integer 2. An ascent of 11.14 should become about 25.99.
	EXPECT_NEAR(big.ascent, small.ascent * 28 / 12, 0.02);
	EXPECT_NEAR(big.descent, small.descent * 28 / 12, 0.02);

	float w12 = be_plain_font->StringWidth("PAUSED");
	float w28 = large.StringWidth("PAUSED");
	EXPECT_GT(w12, 20);
	EXPECT_GT(w28, w12);
	// The tolerance is wide because advances are rounded to whole pixels at each size, so the
	// ratio only comes near 2.33.
	EXPECT_NEAR(w28 / w12, 28.0 / 12.0, 0.1);
}


TEST(Font, WidthsAddUpAndRespectTheLength)
{
	const BFont& font = *be_plain_font;
	float whole = font.StringWidth("Best times");
	EXPECT_GT(whole, 0);
	// The length may cut the string, but one past the end stops at the terminator, and -1 means
	// the whole string.
	EXPECT_FLOAT_EQ(font.StringWidth("Best times", 4), font.StringWidth("Best"));
	EXPECT_FLOAT_EQ(font.StringWidth("Best times", 1000), whole);
	EXPECT_FLOAT_EQ(font.StringWidth("Best times", -1), whole);
	EXPECT_EQ(font.StringWidth("Best times", 0), 0);
	EXPECT_EQ(font.StringWidth(""), 0);
	EXPECT_EQ(font.StringWidth(nullptr), 0);
	EXPECT_EQ(font.StringWidth(nullptr, 5), 0);
	// Whole pixels, as the text is drawn: the pen moves by each glyph's rounded advance.
	EXPECT_EQ(whole, std::floor(whole));

	const char* strings[3] = {"Beginner", "Expert", ""};
	// A length of 3 cuts "Expert" to "Exp". The widths start at -1, so an entry that was not
	// written cannot pass for the zero of the empty string.
	int32 lengths[3] = {8, 3, 0};
	float widths[3] = {-1, -1, -1};
	font.GetStringWidths(strings, lengths, 3, widths);
	EXPECT_FLOAT_EQ(widths[0], font.StringWidth("Beginner"));
	EXPECT_FLOAT_EQ(widths[1], font.StringWidth("Exp"));
	EXPECT_EQ(widths[2], 0);
}


TEST(Font, ZeroAndBrokenSizesMeasureNothing)
{
	for (float size : {0.0f, -3.0f, std::nanf("")}) {
		BFont font;
		font.SetSize(size);
		EXPECT_EQ(font.StringWidth("PAUSED"), 0) << size;
		// Starting from ones shows that GetHeight really writes the zeros.
		font_height height = {1, 1, 1};
		font.GetHeight(&height);
		EXPECT_EQ(height.ascent, 0) << size;
		EXPECT_EQ(height.descent, 0) << size;
	}
	BFont huge;
	// An enormous size is not a broken one: its width must stay finite and still exceed the width
	// at 12 points.
	huge.SetSize(1e9f);
	EXPECT_TRUE(std::isfinite(huge.StringWidth("W")));
	EXPECT_GT(huge.StringWidth("W"), be_plain_font->StringWidth("W"));
}


TEST(Font, MalformedUtf8IsMeasuredWithoutHarm)
{
	const char* inputs[] = {
		"\xff\xfe",				// never valid
		"ab\xc3",				// cut after a lead byte
		"\xe2\x82",				// cut three-byte sequence
		"\xc0\xaf",				// overlong slash
		"\xed\xa0\x80",			// a surrogate
		"\xf4\x90\x80\x80",		// beyond U+10FFFF
		"\x80\x80\x80",			// continuation bytes only
	};
	// Which width malformed bytes get is left open; it only has to be finite and not negative.
	for (const char* input : inputs) {
		float width = be_plain_font->StringWidth(input);
		EXPECT_TRUE(std::isfinite(width)) << input;
		EXPECT_GE(width, 0) << input;
	}
	// A valid multibyte character measures like itself whatever follows the cut.
	EXPECT_FLOAT_EQ(be_plain_font->StringWidth("\xc3\xa9x", 2),
		be_plain_font->StringWidth("\xc3\xa9"));
	// Without this, the comparison above would also pass if both widths were zero.
	EXPECT_GT(be_plain_font->StringWidth("\xc3\xa9"), 0);
	// Control characters take no room.
	EXPECT_FLOAT_EQ(be_plain_font->StringWidth("a\tb\n"), be_plain_font->StringWidth("ab"));
}


TEST(Font, DefaultCopyAndAssignmentKeepEveryProperty)
{
	BFont plain;
	EXPECT_TRUE(plain == *be_plain_font);
	EXPECT_FALSE(plain != *be_plain_font);

	// The copied font differs from the plain one in face, size, shear and flags. The assigned font
	// starts out plain, so a property lost in assignment would show.
	BFont font(be_bold_font);
	font.SetSize(17.5f);
	font.SetShear(80);
	font.SetFlags(B_DISABLE_ANTIALIASING);
	BFont copy(font);
	BFont assigned;
	assigned = font;
	for (const BFont* f : {&copy, &assigned}) {
		EXPECT_TRUE(*f == font);
		EXPECT_EQ(f->Size(), 17.5f);
		EXPECT_EQ(f->Face(), font.Face());
		EXPECT_EQ(f->Shear(), 80.0f);
		EXPECT_EQ(f->Flags(), static_cast<uint32>(B_DISABLE_ANTIALIASING));
		EXPECT_FLOAT_EQ(f->StringWidth("Talvane"), font.StringWidth("Talvane"));
	}
	// Size counts in the comparison, and changing the copy leaves its source alone.
	copy.SetSize(12);
	EXPECT_FALSE(copy == font);
	BFont fromNull(static_cast<const BFont*>(nullptr));
	EXPECT_TRUE(fromNull == *be_plain_font);
}


TEST(Font, SetFaceSwitchesBetweenRegularAndBold)
{
	BFont font;
	font.SetFace(B_BOLD_FACE);
	EXPECT_EQ(font.Face(), B_BOLD_FACE);
	EXPECT_EQ(StyleOf(font), StyleOf(*be_bold_font));
	EXPECT_FLOAT_EQ(font.StringWidth("Sonar"), be_bold_font->StringWidth("Sonar"));
	// Reaching bold through SetFace gives a font equal to the system one, not just one of the same
	// width.
	EXPECT_TRUE(font == *be_bold_font);

	font.SetFace(B_REGULAR_FACE);
	EXPECT_FLOAT_EQ(font.StringWidth("Sonar"), be_plain_font->StringWidth("Sonar"));
}


TEST(Font, SetFamilyAndStyleFindsRealFacesAndRefusesOthers)
{
	std::string family = FamilyOf(*be_plain_font);
	BFont font;
	ASSERT_EQ(font.SetFamilyAndStyle(family.c_str(), StyleOf(*be_bold_font).c_str()), B_OK);
	EXPECT_TRUE((font.Face() & B_BOLD_FACE) != 0);
	EXPECT_FLOAT_EQ(font.StringWidth("Custom"), be_bold_font->StringWidth("Custom"));
	EXPECT_TRUE(font == *be_bold_font);

	// A refused call must leave the font as it was, even when the family exists and only the style
	// is unknown. Two null names are refused as well.
	BFont before(font);
	EXPECT_NE(font.SetFamilyAndStyle("No Such Family Talvane", "Regular"), B_OK);
	EXPECT_NE(font.SetFamilyAndStyle(family.c_str(), "No Such Style"), B_OK);
	EXPECT_NE(font.SetFamilyAndStyle(nullptr, nullptr), B_OK);
	EXPECT_TRUE(font == before);
	EXPECT_EQ(FamilyOf(font), family);

	// Only the style: the family stays.
	ASSERT_EQ(font.SetFamilyAndStyle(nullptr, StyleOf(*be_plain_font).c_str()), B_OK);
	EXPECT_EQ(FamilyOf(font), family);
	EXPECT_FLOAT_EQ(font.StringWidth("Custom"), be_plain_font->StringWidth("Custom"));
}


TEST(Font, FixedFontHasEqualAdvances)
{
	EXPECT_TRUE(be_fixed_font->IsFixed());
	EXPECT_FALSE(be_plain_font->IsFixed());
	EXPECT_FLOAT_EQ(be_fixed_font->StringWidth("iiii"), be_fixed_font->StringWidth("MMMM"));
	EXPECT_LT(be_plain_font->StringWidth("iiii"), be_plain_font->StringWidth("MMMM"));
}


TEST(Font, TruncateStringFitsTheWidthAndMarksTheCut)
{
	const char* kEllipsis = "\xe2\x80\xa6";
	const std::string text = "Anonymous player with a long name";
	// The limit has room for 12 of the 33 characters, so each mode has to cut.
	float limit = be_plain_font->StringWidth("Anonymous pl");

	struct Case {
		uint32 mode;
		bool keepsFront;
		bool keepsBack;
	};
	for (Case c : {Case{B_TRUNCATE_END, true, false}, Case{B_TRUNCATE_BEGINNING, false, true},
			Case{B_TRUNCATE_MIDDLE, true, true}}) {
		BString s(text.c_str());
		be_plain_font->TruncateString(&s, c.mode, limit);
		std::string result = s.String();
		EXPECT_LE(be_plain_font->StringWidth(s.String()), limit) << result;
		EXPECT_NE(result.find(kEllipsis), std::string::npos) << result;
		// The ellipsis takes three bytes, so more than three bytes of the text must survive beside
		// it.
		EXPECT_GT(result.size(), strlen(kEllipsis) + 3) << result;
		// The text starts with 'A' and ends with 'e', so the outer bytes tell which end was kept.
		EXPECT_EQ(result.front() == 'A', c.keepsFront) << result;
		EXPECT_EQ(result.back() == 'e', c.keepsBack) << result;
	}

	BString fits("Short");
	be_plain_font->TruncateString(&fits, B_TRUNCATE_END, 1000);
	EXPECT_STREQ(fits.String(), "Short");

	BString nothing(text.c_str());
	// Not even the ellipsis fits into one pixel, so the string becomes empty.
	be_plain_font->TruncateString(&nothing, B_TRUNCATE_END, 1);
	EXPECT_STREQ(nothing.String(), "");

	// Never cut inside a character.
	BString accents("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
	// The limit is exactly the width of the expected result, so a string that just fits is
	// accepted. Each accented letter takes two bytes, and a cut between them would leave a broken
	// character.
	be_plain_font->TruncateString(&accents, B_TRUNCATE_END,
		be_plain_font->StringWidth("\xc3\xa9\xc3\xa9\xc3\xa9\xe2\x80\xa6"));
	EXPECT_STREQ(accents.String(), "\xc3\xa9\xc3\xa9\xc3\xa9\xe2\x80\xa6");
}

}	// namespace

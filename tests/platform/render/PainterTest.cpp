/*
 * Draws through a painter into small canvases and reads the pixels back. A test usually makes a
 * canvas, sets colours, mode, pen, clip or origin on its painter, draws, and compares the pixels
 * with what they should hold. Those settings stay in force until changed, so they come before the
 * drawing call and carry over to later calls on the same canvas. Shapes with hard edges are
 * checked pixel by pixel, while ellipses are checked partly by ranges and symmetry because their
 * edge pixels are blended. The last test builds painters directly, without a canvas.
 */
#include "Canvas.h"

#include <Font.h>

#include <cmath>
#include <limits>
#include <vector>

using BPrivate::IntRect;

namespace {

// A canvas made without a colour is expected to start out in this one, so it has to match the
// default background of Canvas. The ink differs from it in red, green and blue.
const rgb_color kBack = make_color(10, 20, 30, 255);
const rgb_color kInk = make_color(200, 150, 100, 255);

// The name becomes the end of the test's name, so it must be unique within the suite and hold only
// characters that googletest accepts.
struct RectCase {
	const char*	name;
	BRect		rect;
	IntRect		expected;	// invalid when nothing may be drawn
};

class FillRectCoverage : public testing::TestWithParam<RectCase> {};

TEST_P(FillRectCoverage, CoversExactlyTheRoundedInclusiveRectangle)
{
	Canvas canvas(16, 12);
	canvas.Painter().SetHighColor(kInk);
	canvas.Painter().FillRect(GetParam().rect, B_SOLID_HIGH);
	ExpectExactly(canvas, GetParam().expected, kInk, kBack);
}

// Stands for an edge that is not a number; the case using it expects the left edge to count as 0.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Edges are rounded first and both ends are included: 1.4, 2.6, 4.5 and 6.49 become 1, 3, 5 and 6,
// which covers five columns and four rows. The result is then cut to the 16 by 12 target, so huge
// edges end at 15 and 11. Rounding can also empty a rectangle: 3.6 and 3.4 become 4 and 3, the
// left edge passes the right one, and nothing is drawn.
INSTANTIATE_TEST_SUITE_P(Painter, FillRectCoverage, testing::Values(
	RectCase{"Whole", BRect(2, 3, 5, 7), {2, 3, 5, 7}},
	RectCase{"SinglePixel", BRect(4, 4, 4, 4), {4, 4, 4, 4}},
	RectCase{"FractionalEdgesRound", BRect(1.4f, 2.6f, 4.5f, 6.49f), {1, 3, 5, 6}},
	RectCase{"HalvesRoundUp", BRect(0.5f, 0.5f, 0.5f, 0.5f), {1, 1, 1, 1}},
	RectCase{"NegativeHalvesRoundUp", BRect(-1.5f, -0.5f, 1.2f, 1.5f), {0, 0, 1, 2}},
	RectCase{"CutByTheTarget", BRect(-5, -5, 2, 2), {0, 0, 2, 2}},
	RectCase{"HugeCoversTarget", BRect(-1e30f, -1e30f, 1e30f, 1e30f), {0, 0, 15, 11}},
	RectCase{"Inverted", BRect(5, 5, 4, 9), {0, 0, -1, -1}},
	RectCase{"RoundsToInverted", BRect(3.6f, 2, 3.4f, 4), {0, 0, -1, -1}},
	RectCase{"OutsideTarget", BRect(20, 20, 30, 30), {0, 0, -1, -1}},
	RectCase{"NotANumber", BRect(kNaN, 2, 5, 5), {0, 2, 5, 5}}),
	[](const testing::TestParamInfo<RectCase>& c) { return std::string(c.param.name); });


// A stroked rectangle covers the band of the pen's width inside its edges, each pixel once
// (a translucent pen blends each the same); one too small for a hole is filled.
struct StrokeCase {
	const char*	name;
	int32		width, height;	// of the canvas
	IntRect		rect;
	float		penSize;
	bool		translucent;	// a half-transparent white in B_OP_ALPHA, else kInk
};

class StrokeRectCoverage : public testing::TestWithParam<StrokeCase> {};

TEST_P(StrokeRectCoverage, CoversTheBandInsideTheEdgesOnce)
{
	const StrokeCase& c = GetParam();
	Canvas canvas(c.width, c.height);
	if (c.translucent) {
		canvas.Painter().SetHighColor(make_color(255, 255, 255, 128));
		canvas.Painter().SetDrawingMode(B_OP_ALPHA);
	} else
		canvas.Painter().SetHighColor(kInk);
	canvas.Painter().SetPenSize(c.penSize);
	canvas.Painter().StrokeRect(BRect(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom),
		B_SOLID_HIGH);
	// The blended colour is taken from the top left corner of the band instead of being worked
	// out. A pixel blended a different number of times from that corner would have another colour
	// and fail below.
	rgb_color ink = c.translucent ? canvas.At(c.rect.left, c.rect.top) : kInk;
	// If nothing were drawn, the translucent reference would be the background itself and the loop
	// would pass, so that is ruled out first.
	EXPECT_NE(ink, kBack);
	int32 band = static_cast<int32>(c.penSize);
	for (int32 y = 0; y < c.height; y++) {
		for (int32 x = 0; x < c.width; x++) {
			bool inside = x >= c.rect.left && x <= c.rect.right && y >= c.rect.top
				&& y <= c.rect.bottom;
			// With a pen of 2 and edges at 1 and 10, the columns 1, 2, 9 and 10 belong to the band
			// and 3 to 8 can be the hole. With a pen of 1 and edges at 3 and 4, both columns are
			// edges, so the rectangle comes out filled.
			bool edge = inside && (x < c.rect.left + band || x > c.rect.right - band
				|| y < c.rect.top + band || y > c.rect.bottom - band);
			ASSERT_EQ(canvas.At(x, y), edge ? ink : kBack) << x << ", " << y;
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Painter, StrokeRectCoverage, testing::Values(
	StrokeCase{"DrawsOnlyTheEdgePixels", 12, 10, {2, 1, 8, 6}, 1, false},
	StrokeCase{"WideGrowsInwardsAndBlendsEachPixelOnce", 12, 12, {1, 1, 10, 10}, 2, true},
	StrokeCase{"TooSmallForAHoleIsFilled", 8, 8, {3, 1, 4, 6}, 1, false}),
	[](const testing::TestParamInfo<StrokeCase>& c) { return std::string(c.param.name); });


struct AlphaCase {
	rgb_color	source;
	rgb_color	destination;
};

class AlphaBlend : public testing::TestWithParam<AlphaCase> {};

TEST_P(AlphaBlend, BlendsStraightAlphaAndKeepsTheDestinationAlpha)
{
	const AlphaCase& c = GetParam();
	Canvas canvas(4, 4, c.destination);
	canvas.Painter().SetDrawingMode(B_OP_ALPHA);
	canvas.Painter().SetHighColor(c.source);
	canvas.Painter().FillRect(BRect(1, 1, 2, 2), B_SOLID_HIGH);

	// The source colour is not premultiplied, so it is weighted here. For 64 with alpha 72 over
	// 192 this gives 64 * 0.282 + 192 * 0.718, about 155.9; the tolerance of 1 accepts rounding
	// either way.
	double a = c.source.alpha / 255.0;
	auto expected = [a](uint8 s, uint8 d) { return s * a + d * (1 - a); };
	rgb_color got = canvas.At(1, 2);
	EXPECT_NEAR(got.red, expected(c.source.red, c.destination.red), 1.0);
	EXPECT_NEAR(got.green, expected(c.source.green, c.destination.green), 1.0);
	EXPECT_NEAR(got.blue, expected(c.source.blue, c.destination.blue), 1.0);
	// The alpha must match exactly, also where the destination is itself translucent, as with 40
	// or 9.
	EXPECT_EQ(got.alpha, c.destination.alpha);
	EXPECT_EQ(canvas.At(0, 0), c.destination);
}

// The last two cases are the ends of the range: alpha 0 has to leave the destination colour and
// alpha 255 has to give the source colour.
INSTANTIATE_TEST_SUITE_P(Painter, AlphaBlend, testing::Values(
	// The dimming of a finished game over a light tile and over black.
	AlphaCase{{64, 64, 64, 72}, {192, 192, 192, 255}},
	AlphaCase{{64, 64, 64, 72}, {0, 0, 0, 255}},
	AlphaCase{{64, 64, 64, 72}, {255, 255, 255, 255}},
	// The cheat tint over a mine sprite, and a half-transparent destination.
	AlphaCase{{255, 0, 0, 64}, {30, 200, 90, 255}},
	AlphaCase{{10, 250, 128, 200}, {240, 5, 77, 40}},
	AlphaCase{{1, 2, 3, 0}, {50, 60, 70, 255}},
	AlphaCase{{1, 2, 3, 255}, {50, 60, 70, 9}}));


TEST(Painter, OverSkipsAFullyTransparentColour)
{
	Canvas canvas(4, 4);
	canvas.Painter().SetDrawingMode(B_OP_OVER);
	canvas.Painter().SetHighColor(B_TRANSPARENT_COLOR);
	canvas.Painter().FillRect(BRect(0, 0, 3, 3), B_SOLID_HIGH);
	EXPECT_EQ(canvas.CountNot(kBack), 0);

	// An alpha of 1 is enough to be drawn, and this mode does not blend: the colour is written as
	// it is, with its alpha.
	canvas.Painter().SetHighColor(make_color(9, 8, 7, 1));
	canvas.Painter().FillRect(BRect(0, 0, 3, 3), B_SOLID_HIGH);
	EXPECT_EQ(canvas.At(3, 3), make_color(9, 8, 7, 1));
}


// A solid pattern in B_OP_COPY writes its colour as it is, alpha and all.
struct SolidCase {
	const char*	name;
	pattern		fill;
	rgb_color	expected;	// the high colour is (1, 2, 3, 4), the low one (5, 6, 7, 255)
};

class SolidFill : public testing::TestWithParam<SolidCase> {};

TEST_P(SolidFill, WritesThePatternsColour)
{
	Canvas canvas(4, 4);
	canvas.Painter().SetHighColor(make_color(1, 2, 3, 4));
	canvas.Painter().SetLowColor(make_color(5, 6, 7, 255));
	canvas.Painter().FillRect(BRect(0, 0, 3, 3), GetParam().fill);
	EXPECT_EQ(canvas.At(2, 2), GetParam().expected);
	// The fill covers the whole 4 by 4 canvas, so no pixel may hold another colour.
	EXPECT_EQ(canvas.CountNot(GetParam().expected), 0);
}

INSTANTIATE_TEST_SUITE_P(Painter, SolidFill, testing::Values(
	SolidCase{"CopyWritesTheColourWithItsAlpha", B_SOLID_HIGH, {1, 2, 3, 4}},
	SolidCase{"SolidLowPatternUsesTheLowColour", B_SOLID_LOW, {5, 6, 7, 255}}),
	[](const testing::TestParamInfo<SolidCase>& c) { return std::string(c.param.name); });


TEST(Painter, MixedPatternAlternatesAndOverLeavesTheLowPixels)
{
	const rgb_color low = make_color(5, 6, 7, 255);
	for (drawing_mode mode : {B_OP_COPY, B_OP_OVER}) {
		Canvas canvas(8, 8);
		canvas.Painter().SetDrawingMode(mode);
		canvas.Painter().SetHighColor(kInk);
		canvas.Painter().SetLowColor(low);
		canvas.Painter().FillRect(BRect(0, 0, 7, 7), B_MIXED_COLORS);
		for (int32 y = 0; y < 8; y++) {
			for (int32 x = 0; x < 8; x++) {
				// The pattern is a checkerboard that starts with the high colour at (0, 0). The
				// odd pixels get the low colour in copy mode and keep the background in over mode.
				bool high = (x + y) % 2 == 0;
				rgb_color want = high ? kInk : mode == B_OP_COPY ? low : kBack;
				ASSERT_EQ(canvas.At(x, y), want) << "mode " << mode << " at " << x << ", " << y;
			}
		}
	}
}


TEST(Painter, InvertTwiceRestoresAndEraseDrawsTheLowColour)
{
	Canvas canvas(6, 6);
	canvas.Set(2, 2, make_color(1, 100, 250, 77));
	canvas.Painter().SetDrawingMode(B_OP_INVERT);
	canvas.Painter().FillRect(BRect(1, 1, 3, 3), B_SOLID_HIGH);
	// Each colour channel becomes 255 minus itself, so 1, 100 and 250 turn into 254, 155 and 5,
	// while the alpha of 77 stays. The result depends on the destination alone, which is why no
	// high colour is set and a second pass restores the pixel.
	EXPECT_EQ(canvas.At(2, 2), make_color(254, 155, 5, 77));
	canvas.Painter().FillRect(BRect(1, 1, 3, 3), B_SOLID_HIGH);
	EXPECT_EQ(canvas.At(2, 2), make_color(1, 100, 250, 77));
	EXPECT_EQ(canvas.At(1, 1), kBack);

	canvas.Painter().SetDrawingMode(B_OP_ERASE);
	canvas.Painter().SetLowColor(make_color(40, 41, 42, 255));
	// The pattern is the high one, yet erase mode paints its pixels in the low colour.
	canvas.Painter().FillRect(BRect(4, 4, 5, 5), B_SOLID_HIGH);
	EXPECT_EQ(canvas.At(5, 5), make_color(40, 41, 42, 255));
}


TEST(Painter, ArithmeticModesWorkPerChannelAndKeepTheDestinationAlpha)
{
	const rgb_color dst = make_color(200, 40, 100, 90);
	const rgb_color src = make_color(100, 60, 100, 255);
	struct ModeCase {
		drawing_mode	mode;
		rgb_color		expected;
	};
	// Red, green and blue are worked out separately and kept within 0 to 255: 200 + 100 stops at
	// 255, and 40 - 60 stops at 0. Blend takes the average, so 200 and 100 give 150. The alpha
	// stays at the destination's 90 although the source has 255.
	const ModeCase cases[] = {
		{B_OP_ADD, make_color(255, 100, 200, 90)},
		{B_OP_SUBTRACT, make_color(100, 0, 0, 90)},
		{B_OP_BLEND, make_color(150, 50, 100, 90)},
		{B_OP_MIN, make_color(100, 40, 100, 90)},
		{B_OP_MAX, make_color(200, 60, 100, 90)},
	};
	for (const ModeCase& c : cases) {
		Canvas canvas(2, 1, dst);
		canvas.Painter().SetDrawingMode(c.mode);
		canvas.Painter().SetHighColor(src);
		canvas.Painter().FillRect(BRect(0, 0, 0, 0), B_SOLID_HIGH);
		EXPECT_EQ(canvas.At(0, 0), c.expected) << "mode " << c.mode;
		EXPECT_EQ(canvas.At(1, 0), dst) << "mode " << c.mode;
	}

	// Select swaps the high and low colours and leaves every other colour.
	Canvas canvas(3, 1);
	canvas.Set(0, 0, kInk);
	canvas.Set(1, 0, make_color(5, 6, 7, 255));
	canvas.Painter().SetDrawingMode(B_OP_SELECT);
	canvas.Painter().SetHighColor(kInk);
	canvas.Painter().SetLowColor(make_color(5, 6, 7, 255));
	// One fill covers a high, a low and an unrelated pixel, so all three outcomes show at once.
	canvas.Painter().FillRect(BRect(0, 0, 2, 0), B_SOLID_HIGH);
	EXPECT_EQ(canvas.At(0, 0), make_color(5, 6, 7, 255));
	EXPECT_EQ(canvas.At(1, 0), kInk);
	EXPECT_EQ(canvas.At(2, 0), kBack);
}


TEST(Painter, ClipsToSeveralRectangles)
{
	Canvas canvas(20, 20);
	// The fill starts at (2, 2), so only part of the first rectangle is painted. The third one
	// reaches past the 20 by 20 canvas and has to be cut to it.
	std::vector<IntRect> clip = {{0, 0, 4, 4}, {10, 12, 14, 15}, {18, 18, 30, 30}};
	canvas.Painter().SetClipping(clip);
	canvas.Painter().SetHighColor(kInk);
	canvas.Painter().FillRect(BRect(2, 2, 19, 19), B_SOLID_HIGH);
	for (int32 y = 0; y < 20; y++) {
		for (int32 x = 0; x < 20; x++) {
			bool in = (x >= 2 && x <= 4 && y >= 2 && y <= 4)
				|| (x >= 10 && x <= 14 && y >= 12 && y <= 15) || (x >= 18 && y >= 18);
			ASSERT_EQ(canvas.At(x, y), in ? kInk : kBack) << x << ", " << y;
		}
	}
}


TEST(Painter, ManyClipRectanglesAllCount)
{
	// More rectangles than fit in the painter's own storage.
	Canvas canvas(40, 3);
	std::vector<IntRect> clip;
	// Twenty rectangles of one pixel each, on the even columns of the middle row.
	for (int32 x = 0; x < 40; x += 2)
		clip.push_back({x, 1, x, 1});
	canvas.Painter().SetClipping(clip);
	canvas.Painter().SetHighColor(kInk);
	canvas.Painter().FillRect(BRect(0, 0, 39, 2), B_SOLID_HIGH);
	// The line runs along the clipped row and must leave the odd columns alone, just as the fill
	// did.
	canvas.Painter().StrokeLine(BPoint(0, 1), BPoint(39, 1), B_SOLID_HIGH);
	for (int32 x = 0; x < 40; x++) {
		EXPECT_EQ(canvas.At(x, 1), x % 2 == 0 ? kInk : kBack) << x;
		EXPECT_EQ(canvas.At(x, 0), kBack);
	}
}


TEST(Painter, EmptyClipDrawsNothingAndClearingRestoresTheTarget)
{
	Canvas canvas(8, 8);
	// An empty list means that nothing is visible, which is different from having no clip at all.
	canvas.Painter().SetClipping(std::vector<IntRect>());
	canvas.Painter().SetHighColor(kInk);
	canvas.Painter().FillRect(BRect(0, 0, 7, 7), B_SOLID_HIGH);
	canvas.Painter().FillEllipse(BRect(0, 0, 7, 7), B_SOLID_HIGH);
	canvas.Painter().StrokeLine(BPoint(0, 0), BPoint(7, 7), B_SOLID_HIGH);
	EXPECT_EQ(canvas.CountNot(kBack), 0);

	// Without a clip the whole target is open again. The ink set earlier still applies, so the
	// fill changes all 8 * 8 = 64 pixels.
	canvas.Painter().ClearClipping();
	canvas.Painter().FillRect(BRect(0, 0, 7, 7), B_SOLID_HIGH);
	EXPECT_EQ(canvas.CountNot(kBack), 64);
}


TEST(Painter, OriginMapsViewCoordinatesToTargetPixels)
{
	Canvas canvas(30, 20);
	// The origin is added to each coordinate: (0, 0) to (3, 2) lands on (10, 5) to (13, 7).
	canvas.Painter().SetOrigin(BPoint(10, 5));
	canvas.Painter().SetHighColor(kInk);
	canvas.Painter().FillRect(BRect(0, 0, 3, 2), B_SOLID_HIGH);
	ExpectExactly(canvas, {10, 5, 13, 7}, kInk, kBack);

	// The clip stays in target pixels.
	IntRect clip = {0, 0, 11, 19};
	canvas.Painter().SetClipping(&clip, 1);
	canvas.Painter().SetHighColor(make_color(1, 1, 1, 255));
	// With the origin added this rectangle spans the whole canvas, and the clip leaves columns 0
	// to 11 of it. Columns 12 and 13 still hold ink from the first fill, which is why the changed
	// area ends at 13.
	canvas.Painter().FillRect(BRect(-10, -5, 19, 14), B_SOLID_HIGH);
	IntRect changed = canvas.ChangedBounds(kBack);
	EXPECT_EQ(changed.right, 13);
	EXPECT_EQ(canvas.At(11, 0), make_color(1, 1, 1, 255));
	EXPECT_EQ(canvas.At(12, 5), kInk);
	EXPECT_EQ(canvas.At(12, 0), kBack);
}


TEST(Painter, RestoreBringsBackTheWholeSavedStateAndSavesNest)
{
	const rgb_color kOther = make_color(200, 100, 0, 255);
	const rgb_color kLow = make_color(0, 90, 180, 255);
	Canvas canvas(40, 20);
	BPrivate::Painter& painter = canvas.Painter();
	// Saved: origin (2, 1), a clip of more rectangles than the painter keeps inline, ink,
	// a low colour, copy mode and a one-pixel pen.
	std::vector<IntRect> clip;
	for (int32 x = 0; x < 20; x++)
		clip.push_back({x, 0, x, 9});
	painter.SetOrigin(BPoint(2, 1));
	painter.SetClipping(clip);
	painter.SetHighColor(kInk);
	painter.SetLowColor(kLow);
	painter.Save();

	// The second state differs from the saved one in origin, clip, both colours, mode and pen, so
	// anything that Restore forgets shows up in the drawing below.
	painter.SetOrigin(BPoint(25, 12));
	std::vector<IntRect> corner;
	for (int32 x = 20; x < 32; x++)
		corner.push_back({x, 10, x, 19});
	painter.SetClipping(corner);
	painter.SetHighColor(kOther);
	painter.SetLowColor(kOther);
	painter.SetDrawingMode(B_OP_INVERT);
	painter.SetPenSize(4);
	painter.Save();
	painter.SetDrawingMode(B_OP_COPY);
	painter.SetOrigin(BPoint(0, 0));
	painter.Restore();
	// The inner save brought back the second state: origin (25, 12), invert mode.
	painter.FillRect(BRect(0, 0, 1, 1), B_SOLID_HIGH);
	// Invert mode turns 10, 20 and 30 into 245, 235 and 225 and keeps the alpha. The filled pixels
	// lie within the second clip, columns 20 to 31 and rows 10 to 19.
	rgb_color inverted = make_color(255 - kBack.red, 255 - kBack.green, 255 - kBack.blue,
		kBack.alpha);
	EXPECT_EQ(canvas.At(25, 12), inverted);
	EXPECT_EQ(canvas.At(26, 13), inverted);

	painter.Restore();
	// A one-pixel pen again, at origin (2, 1).
	canvas.Clear(kBack);
	// From origin (2, 1) the line runs from (2, 7) to (12, 7). If the four-pixel pen were still
	// set, it would cover more than one row.
	painter.StrokeLine(BPoint(0, 6), BPoint(10, 6), B_SOLID_HIGH);
	ExpectExactly(canvas, {2, 7, 12, 7}, kInk, kBack);

	// The clip (all twenty columns of it), the ink and copy mode; the low colour.
	canvas.Clear(kBack);
	// The rectangle reaches from (2, 1) to the far corner of the canvas, so its right and bottom
	// limits of 19 and 9 come from the restored clip.
	painter.FillRect(BRect(0, 0, 37, 18), B_SOLID_HIGH);
	painter.StrokeLine(BPoint(0, 12), BPoint(30, 12), B_SOLID_HIGH);	// below the clip
	ExpectExactly(canvas, {2, 1, 19, 9}, kInk, kBack);
	// This covers columns 2 to 5 of row 3, so column 6 keeps the ink.
	painter.FillRect(BRect(0, 2, 3, 2), B_SOLID_LOW);
	EXPECT_EQ(canvas.At(2, 3), kLow);
	EXPECT_EQ(canvas.At(5, 3), kLow);
	EXPECT_EQ(canvas.At(6, 3), kInk);

	// Nothing saved is left: an unmatched Restore changes nothing.
	painter.Restore();
	canvas.Clear(kBack);
	painter.FillRect(BRect(0, 0, 37, 18), B_SOLID_HIGH);
	ExpectExactly(canvas, {2, 1, 19, 9}, kInk, kBack);
}


TEST(Painter, StrokeLineCoversBothEndPoints)
{
	struct LineCase {
		BPoint from, to;
		std::vector<std::pair<int, int>> pixels;
	};
	// Both directions of a line give the same pixels, and a line from a point to itself is one
	// pixel. Fractional ends are rounded: (0.4, 1.6) to (2.4, 1.6) runs from (0, 2) to (2, 2).
	std::vector<LineCase> cases = {
		{{1, 2}, {4, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
		{{4, 2}, {1, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
		{{3, 0}, {3, 3}, {{3, 0}, {3, 1}, {3, 2}, {3, 3}}},
		{{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
		{{5, 0}, {2, 3}, {{5, 0}, {4, 1}, {3, 2}, {2, 3}}},
		{{2, 2}, {2, 2}, {{2, 2}}},
		{{0.4f, 1.6f}, {2.4f, 1.6f}, {{0, 2}, {1, 2}, {2, 2}}},
	};
	for (const LineCase& c : cases) {
		Canvas canvas(7, 5);
		canvas.Painter().SetHighColor(kInk);
		canvas.Painter().StrokeLine(c.from, c.to, B_SOLID_HIGH);
		// The pixels listed for a case are distinct, so the right count together with each listed
		// pixel being ink leaves no room for a stray one.
		EXPECT_EQ(canvas.CountNot(kBack), static_cast<int32>(c.pixels.size()))
			<< c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
		for (auto [x, y] : c.pixels)
			EXPECT_EQ(canvas.At(x, y), kInk) << x << ", " << y;
	}
}


TEST(Painter, SlopedLineTouchesEveryColumnOnce)
{
	Canvas canvas(20, 10);
	canvas.Painter().SetHighColor(kInk);
	// The line falls 7 rows over 19 columns, so it is flatter than a diagonal: one pixel in each
	// column, and a step of at most one row to the next.
	canvas.Painter().StrokeLine(BPoint(0, 0), BPoint(19, 7), B_SOLID_HIGH);
	int32 previous = 0;
	for (int32 x = 0; x < 20; x++) {
		int32 hits = 0, row = -1;
		for (int32 y = 0; y < 10; y++) {
			if (canvas.At(x, y) == kInk) {
				hits++;
				row = y;
			}
		}
		ASSERT_EQ(hits, 1) << "column " << x;
		EXPECT_GE(row, previous);
		EXPECT_LE(row - previous, 1);
		previous = row;
	}
	// The last column must arrive exactly at the end point's row.
	EXPECT_EQ(previous, 7);
}


TEST(Painter, ThickLinesFollowThePenSize)
{
	Canvas canvas(12, 12);
	canvas.Painter().SetHighColor(kInk);
	canvas.Painter().SetPenSize(3);
	canvas.Painter().StrokeLine(BPoint(2, 5), BPoint(9, 5), B_SOLID_HIGH);
	// A pen of 3 on row 5 reaches one row to each side, rows 4 to 6. The ends are not lengthened
	// and stay at columns 2 and 9.
	ExpectExactly(canvas, {2, 4, 9, 6}, kInk, kBack);

	Canvas slanted(16, 16);
	slanted.Painter().SetHighColor(kInk);
	slanted.Painter().SetPenSize(4);
	slanted.Painter().StrokeLine(BPoint(2, 2), BPoint(13, 13), B_SOLID_HIGH);
	// About length x width, and centred on the diagonal.
	int32 count = slanted.CountNot(kBack);
	// The length is 11 * 1.41, about 15.5, so a width of 4 gives about 62 pixels. The bounds allow
	// roughly 50 to 77, since the slanted edges cut through pixels.
	EXPECT_GT(count, 11 * 1.41 * 4 * 0.8);
	EXPECT_LT(count, 11 * 1.41 * 4 * 1.25);
	for (int32 i = 2; i <= 13; i++)
		EXPECT_EQ(slanted.At(i, i), kInk) << i;
	EXPECT_EQ(slanted.At(13, 2), kBack);
}


TEST(Painter, FarAwayLineEndsDrawOnlyTheVisiblePart)
{
	Canvas canvas(10, 10);
	canvas.Painter().SetHighColor(kInk);
	// The ends lie a billion pixels away, so the line has to be cut to the canvas and must still
	// cover row 4 from edge to edge.
	canvas.Painter().StrokeLine(BPoint(-1e9f, 4), BPoint(1e9f, 4), B_SOLID_HIGH);
	ExpectExactly(canvas, {0, 4, 9, 4}, kInk, kBack);
	// This line lies wholly to the left of the canvas, so the pixels must stay as the first line
	// left them.
	canvas.Painter().StrokeLine(BPoint(-1e9f, -1e9f), BPoint(-1e9f, 1e9f), B_SOLID_HIGH);
	ExpectExactly(canvas, {0, 4, 9, 4}, kInk, kBack);
}


TEST(Painter, FillTriangleCoversItsCornersAndNothingBeyondTheEdges)
{
	Canvas canvas(12, 12);
	canvas.Painter().SetHighColor(kInk);
	canvas.Painter().FillTriangle(BPoint(1, 1), BPoint(10, 1), BPoint(1, 10), B_SOLID_HIGH);
	for (int32 y = 0; y < 12; y++) {
		for (int32 x = 0; x < 12; x++) {
			// The slanted edge joins (10, 1) and (1, 10), where the two distances from the
			// right-angled corner add up to 9. Pixels on that edge are included in full ink, with
			// no blending.
			bool in = x >= 1 && y >= 1 && (x - 1) + (y - 1) <= 9;
			ASSERT_EQ(canvas.At(x, y), in ? kInk : kBack) << x << ", " << y;
		}
	}
}


TEST(Painter, DegenerateTriangleIsALine)
{
	Canvas canvas(10, 5);
	canvas.Painter().SetHighColor(kInk);
	// The third corner lies between the other two, so the line has to span the outermost corners,
	// columns 1 to 8, and not stop at the last point given.
	canvas.Painter().FillTriangle(BPoint(1, 2), BPoint(8, 2), BPoint(4, 2), B_SOLID_HIGH);
	ExpectExactly(canvas, {1, 2, 8, 2}, kInk, kBack);
}


TEST(Painter, FilledEllipseStaysInItsRectangleAndIsSymmetric)
{
	Canvas canvas(24, 16);
	canvas.Painter().SetHighColor(kInk);
	canvas.Painter().FillEllipse(BRect(2, 1, 21, 12), B_SOLID_HIGH);
	IntRect changed = canvas.ChangedBounds(kBack);
	EXPECT_EQ(changed.left, 2);
	EXPECT_EQ(changed.top, 1);
	EXPECT_EQ(changed.right, 21);
	EXPECT_EQ(changed.bottom, 12);
	EXPECT_EQ(canvas.At(11, 6), kInk);
	// The widest rows sit just off the centre, so their end pixels are nearly covered.
	EXPECT_GT(canvas.At(2, 6).red, 180);
	// Red is 10 in the background and 200 in the ink, so a value above 180 means that about nine
	// tenths of the pixel is covered.
	EXPECT_GT(canvas.At(2, 7).red, 180);
	EXPECT_EQ(canvas.At(2, 1), kBack);
	EXPECT_EQ(canvas.At(21, 12), kBack);
	for (int32 y = 1; y <= 12; y++) {
		for (int32 x = 2; x <= 21; x++) {
			// The mirrored column is 2 + 21 - x and the mirrored row is 1 + 12 - y, taken from the
			// rectangle's inclusive edges.
			ASSERT_EQ(canvas.At(x, y), canvas.At(23 - x, y)) << x << ", " << y;
			ASSERT_EQ(canvas.At(x, y), canvas.At(x, 13 - y)) << x << ", " << y;
		}
	}
	// An edge pixel is blended, not just on or off.
	bool partial = false;
	for (int32 x = 2; x <= 21; x++)
		partial |= canvas.At(x, 1) != kBack && canvas.At(x, 1) != kInk;
	EXPECT_TRUE(partial);
}


TEST(Painter, EllipseAreaMatchesTheMaths)
{
	Canvas canvas(64, 48, make_color(0, 0, 0, 255));
	canvas.Painter().SetHighColor(make_color(255, 255, 255, 255));
	canvas.Painter().FillEllipse(BRect(4, 4, 59, 43), B_SOLID_HIGH);
	// With white on black, red / 255 is the covered share of a pixel, and the sum of the shares is
	// the area. The rectangle is 56 by 40 pixels because both edges count, so the half axes are 28
	// and 20 and the area is about 1759, give or take one percent.
	double area = 0;
	for (int32 y = 0; y < 48; y++) {
		for (int32 x = 0; x < 64; x++)
			area += canvas.At(x, y).red / 255.0;
	}
	EXPECT_NEAR(area, M_PI * 28 * 20, M_PI * 28 * 20 * 0.01);
}


TEST(Painter, StrokedEllipseIsARingOfThePenWidth)
{
	Canvas canvas(30, 30);
	canvas.Painter().SetHighColor(kInk);
	canvas.Painter().SetPenSize(2);
	canvas.Painter().StrokeEllipse(BRect(0, 0, 29, 29), B_SOLID_HIGH);
	EXPECT_EQ(canvas.At(15, 15), kBack);
	EXPECT_GT(canvas.At(0, 15).red, 180);
	// The ring grows inwards from the rectangle: with a pen of 2 it takes up columns 0 and 1 at
	// mid-height, and column 3 is already in the hole.
	EXPECT_EQ(canvas.At(1, 15), kInk);
	EXPECT_EQ(canvas.At(3, 15), kBack);
	EXPECT_GT(canvas.At(15, 29).red, 180);
	EXPECT_EQ(canvas.At(0, 0), kBack);
}


TEST(Painter, RoundRectWithoutRadiusIsARect)
{
	Canvas filled(12, 12);
	filled.Painter().SetHighColor(kInk);
	filled.Painter().FillRoundRect(BRect(2, 3, 9, 8), 0, 0, B_SOLID_HIGH);
	ExpectExactly(filled, {2, 3, 9, 8}, kInk, kBack);

	Canvas stroked(12, 12);
	stroked.Painter().SetHighColor(kInk);
	stroked.Painter().StrokeRoundRect(BRect(2, 3, 9, 8), 0, 0, B_SOLID_HIGH);
	Canvas reference(12, 12);
	reference.Painter().SetHighColor(kInk);
	reference.Painter().StrokeRect(BRect(2, 3, 9, 8), B_SOLID_HIGH);
	// The plain rectangle stroke serves as the reference, so the two calls have to agree on every
	// pixel.
	for (int32 y = 0; y < 12; y++) {
		for (int32 x = 0; x < 12; x++)
			ASSERT_EQ(stroked.At(x, y), reference.At(x, y)) << x << ", " << y;
	}
}


TEST(Painter, RoundRectCutsItsCornersOnly)
{
	Canvas canvas(20, 14);
	canvas.Painter().SetHighColor(kInk);
	// Only the corner pixels may be cut off. The middle of the top and left edges lies outside the
	// radii of 5 and 4 and must be full ink, not blended.
	canvas.Painter().FillRoundRect(BRect(0, 0, 19, 13), 5, 4, B_SOLID_HIGH);
	EXPECT_EQ(canvas.At(0, 0), kBack);
	EXPECT_EQ(canvas.At(19, 13), kBack);
	EXPECT_EQ(canvas.At(10, 0), kInk);
	EXPECT_EQ(canvas.At(0, 7), kInk);
	EXPECT_EQ(canvas.At(10, 7), kInk);
}


TEST(Painter, AntialiasedShapesInAlphaModeKeepTheDestinationAlpha)
{
	// The alpha of 77 differs from the source's 200, so a source alpha written to any pixel would
	// be noticed. The two shapes overlap near the edges, where pixels may be blended twice.
	Canvas canvas(16, 16, make_color(10, 20, 30, 77));
	canvas.Painter().SetDrawingMode(B_OP_ALPHA);
	canvas.Painter().SetHighColor(make_color(255, 255, 255, 200));
	canvas.Painter().FillEllipse(BRect(0, 0, 15, 15), B_SOLID_HIGH);
	canvas.Painter().StrokeRoundRect(BRect(0, 0, 15, 15), 4, 4, B_SOLID_HIGH);
	for (int32 y = 0; y < 16; y++) {
		for (int32 x = 0; x < 16; x++)
			ASSERT_EQ(canvas.At(x, y).alpha, 77) << x << ", " << y;
	}
	// The alpha check would also pass on an untouched canvas. This shows that something was drawn:
	// the centre should reach about 202.
	EXPECT_GT(canvas.At(8, 8).red, 150);
}


TEST(Painter, BrokenTargetsDrawNothingAndDoNotCrash)
{
	BPrivate::Painter none(nullptr, 10, 10, 40);
	none.FillRect(BRect(0, 0, 9, 9), B_SOLID_HIGH);
	none.FillEllipse(BRect(0, 0, 9, 9), B_SOLID_HIGH);
	none.StrokeLine(BPoint(0, 0), BPoint(9, 9), B_SOLID_HIGH);
	// The text is not drawn, but its width is still returned, so a caller that advances by the
	// result keeps working.
	EXPECT_EQ(none.DrawString("x", 1, BPoint(0, 9), BFont()), BFont().StringWidth("x"));

	// A row stride too small for the width would write past each row.
	std::vector<uint32> pixels(16, 0);
	// Four pixels of four bytes need 16 bytes for each row, and the stride gives only 8, so the
	// painter must refuse to draw. The buffer holds the full 64 bytes, so a painter that drew
	// anyway would change the zeros and fail the check without running past the end.
	BPrivate::Painter narrow(reinterpret_cast<uint8*>(pixels.data()), 4, 4, 8);
	narrow.SetHighColor(kInk);
	narrow.FillRect(BRect(0, 0, 3, 3), B_SOLID_HIGH);
	for (uint32 pixel : pixels)
		EXPECT_EQ(pixel, 0u);
}

}	// namespace

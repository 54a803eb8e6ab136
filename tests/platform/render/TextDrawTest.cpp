/*
 * Draws short texts into small canvases and checks the pixels against the font's own metrics,
 * against blending arithmetic, or against a second canvas that must look the same. All canvases
 * start out in one grey, so a pixel that is no longer grey counts as ink. Comparisons that a blank
 * canvas would also satisfy are paired with a check that ink is there. The last test repeats its
 * drawing on several threads, with pixels drawn beforehand on a single thread as the reference.
 */
#include "Canvas.h"

#include <Font.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

using BPrivate::IntRect;

namespace {

// Mid grey leaves room in both directions: drawing blue on it lowers red and green by up to 128
// and raises blue by up to 127.
const rgb_color kGrey = make_color(128, 128, 128, 255);
const rgb_color kBlue = make_color(0, 0, 255, 255);

// Resizes a copy, so the shared system fonts keep their size for the other tests and threads.
BFont
FontOfSize(const BFont* base, float size)
{
	BFont font(base);
	font.SetSize(size);
	return font;
}


TEST(TextDraw, AdvanceMatchesStringWidth)
{
	struct Case {
		const char* text;
		BFont font;
	};
	Case cases[] = {
		{"PAUSED", FontOfSize(be_plain_font, 28)},
		{"Click to resume", *be_plain_font},
		{"New best time!", *be_bold_font},
		{"AVAWAY To.", FontOfSize(be_plain_font, 19.5f)},
		{"\xc3\x85ngstr\xc3\xb6m", *be_plain_font},
		{"999", *be_fixed_font},
	};
	for (const Case& c : cases) {
		Canvas canvas(400, 60, kGrey);
		// The length is in bytes, not characters: the fifth text has 8 characters in 10 bytes. The
		// start at x = 3 must not be part of the returned advance.
		float advance = canvas.Painter().DrawString(c.text, strlen(c.text), BPoint(3, 40), c.font);
		EXPECT_FLOAT_EQ(advance, c.font.StringWidth(c.text)) << c.text;
		// The advance could be right even if nothing was drawn.
		EXPECT_GT(canvas.CountNot(kGrey), 0) << c.text;
	}
}


TEST(TextDraw, InkLiesBetweenAscentAndDescentAroundTheBaseline)
{
	for (float size : {12.0f, 28.0f}) {
		BFont font = FontOfSize(be_plain_font, size);
		font_height height;
		font.GetHeight(&height);
		const char* text = "PAUSED gjpqy";
		Canvas canvas(300, 80, kGrey);
		canvas.Painter().SetHighColor(kBlue);
		const float x = 10.0f, baseline = 50.0f;
		canvas.Painter().DrawString(text, -1, BPoint(x, baseline), font);
		IntRect ink = canvas.ChangedBounds(kGrey);
		// An empty rectangle has left beyond right. The test stops here in that case, because the
		// edge comparisons below would mean nothing.
		ASSERT_LE(ink.left, ink.right) << "no ink at " << size;
		// Ink is counted in whole pixel rows, so the limits are rounded outwards. With an ascent
		// of 25.9 the limit is 50 - 25.9 = 24.1, and row 24 may still hold ink.
		EXPECT_GE(ink.top, std::floor(baseline - height.ascent)) << size;
		EXPECT_LE(ink.bottom, std::ceil(baseline + height.descent)) << size;
		// Capitals reach well above the baseline, the descenders below it.
		EXPECT_LT(ink.top, baseline - height.ascent * 0.6f) << size;
		EXPECT_GE(ink.bottom, baseline + 1) << size;
		// One pixel of slack on each side, as antialiased outlines can reach slightly past the
		// start point or the advance.
		EXPECT_GE(ink.left, x - 1) << size;
		EXPECT_LE(ink.right, x + font.StringWidth(text) + 1) << size;
	}
}


TEST(TextDraw, TextIsBlendedInTheHighColourInEveryMode)
{
	// With an opaque high colour the three modes must give the same kind of result, so one set of
	// checks serves them all.
	for (drawing_mode mode : {B_OP_COPY, B_OP_OVER, B_OP_ALPHA}) {
		Canvas canvas(120, 40, kGrey);
		canvas.Painter().SetDrawingMode(mode);
		canvas.Painter().SetHighColor(kBlue);
		canvas.Painter().DrawString("PAUSED", 6, BPoint(4, 30), FontOfSize(be_plain_font, 28));
		int32 solid = 0, blended = 0;
		for (int32 y = 0; y < 40; y++) {
			for (int32 x = 0; x < 120; x++) {
				rgb_color c = canvas.At(x, y);
				if (c == kGrey)
					continue;
				// On the line from grey to blue: red and green fall together, blue rises.
				ASSERT_EQ(c.red, c.green) << "mode " << mode;
				ASSERT_GE(c.blue, 128);
				ASSERT_LE(c.red, 128);
				// At half coverage red is 64 and blue 191 or 192, which makes the two distances 64
				// and 63 or 64. The tolerance of 2 covers this rounding and the unequal ranges of
				// 127 and 128.
				ASSERT_NEAR(c.blue - 128, 128 - c.red, 2);
				ASSERT_EQ(c.alpha, 255);
				if (c == kBlue)
					solid++;
				else
					blended++;
			}
		}
		// Solid pixels show that full coverage reaches the exact high colour, blended ones that
		// the edges are not simply switched on or off.
		EXPECT_GT(solid, 50) << "mode " << mode;
		EXPECT_GT(blended, 10) << "antialiased edges, mode " << mode;
	}
}


TEST(TextDraw, TranslucentHighColourScalesTheCoverageInAlphaMode)
{
	Canvas opaque(120, 40, kGrey), faint(120, 40, kGrey), invisible(120, 40, kGrey);
	BFont font = FontOfSize(be_bold_font, 24);
	opaque.Painter().SetHighColor(kBlue);
	faint.Painter().SetDrawingMode(B_OP_ALPHA);
	faint.Painter().SetHighColor(make_color(0, 0, 255, 128));
	invisible.Painter().SetDrawingMode(B_OP_ALPHA);
	invisible.Painter().SetHighColor(make_color(0, 0, 255, 0));
	for (Canvas* c : {&opaque, &faint, &invisible})
		c->Painter().DrawString("Win", 3, BPoint(2, 30), font);
	EXPECT_EQ(invisible.CountNot(kGrey), 0);
	for (int32 y = 0; y < 40; y++) {
		for (int32 x = 0; x < 120; x++) {
			// Only pixels the opaque text covers fully are compared, since at the edges coverage
			// and alpha both weaken the colour.
			if (opaque.At(x, y) == kBlue) {
				// Alpha 128 over grey gives 128 + 127 * 128 / 255, about 191.75, hence 192.
				ASSERT_NEAR(faint.At(x, y).blue, 192, 1) << x << ", " << y;
			}
		}
	}
}


TEST(TextDraw, TextIsClippedAndFollowsTheOrigin)
{
	BFont font = FontOfSize(be_plain_font, 20);
	Canvas reference(100, 40, kGrey);
	reference.Painter().DrawString("Timer", 5, BPoint(15, 28), font);

	Canvas moved(100, 40, kGrey);
	moved.Painter().SetOrigin(BPoint(10, 8));
	// The right edge is inclusive: column 30 shows text, column 31 stays grey. The clip is not
	// shifted by the origin, or ink could appear up to column 40.
	IntRect clip = {0, 0, 30, 39};
	moved.Painter().SetClipping(&clip, 1);
	// Origin (10, 8) plus (5, 20) is (15, 28), the place where the reference was drawn.
	moved.Painter().DrawString("Timer", 5, BPoint(5, 20), font);
	for (int32 y = 0; y < 40; y++) {
		for (int32 x = 0; x < 100; x++)
			ASSERT_EQ(moved.At(x, y), x <= 30 ? reference.At(x, y) : kGrey) << x << ", " << y;
	}
	EXPECT_GT(moved.CountNot(kGrey), 0);
}


TEST(TextDraw, GlyphsAtTheTargetEdgesAreCut)
{
	Canvas canvas(20, 10, kGrey);
	BFont font = FontOfSize(be_plain_font, 40);
	// Starts left of the canvas with its baseline at 12, below the last row 9, so the glyphs are
	// cut on several sides.
	canvas.Painter().DrawString("Wg", 2, BPoint(-15, 12), font);
	// These two lie far outside and must draw nothing and do no harm. A coordinate of -1e9 still
	// fits a 32-bit integer, but no longer does once scaled to fractions of a pixel.
	canvas.Painter().DrawString("Wg", 2, BPoint(10, 1e6f), font);
	canvas.Painter().DrawString("Wg", 2, BPoint(-1e9f, -1e9f), font);
	EXPECT_GT(canvas.CountNot(kGrey), 0);
}


TEST(TextDraw, GlyphsStayRightAfterTheCacheIsRefilled)
{
	const char* text = "The quick brown fox jumps over the lazy dog 0123456789";
	BFont font = FontOfSize(be_plain_font, 15);
	Canvas before(500, 30, kGrey);
	before.Painter().DrawString(text, -1, BPoint(2, 20), font);

	// Far more glyphs than the cache keeps.
	for (int size = 0; size < 240; size++)
		FontOfSize(be_bold_font, 5.0f + size * 0.25f).StringWidth(text);
	// Drawing is varied as well as measuring. The sizes run from 6 to 65 and pass 15 itself at
	// step 9, after which 50 other sizes follow before the text is drawn again.
	Canvas churn(500, 30, kGrey);
	for (int size = 0; size < 60; size++)
		churn.Painter().DrawString(text, -1, BPoint(2, 20), FontOfSize(be_plain_font, 6.0f + size));

	Canvas after(500, 30, kGrey);
	after.Painter().DrawString(text, -1, BPoint(2, 20), font);
	for (int32 y = 0; y < 30; y++) {
		for (int32 x = 0; x < 500; x++)
			ASSERT_EQ(after.At(x, y), before.At(x, y)) << x << ", " << y;
	}
	EXPECT_GT(after.CountNot(kGrey), 100);
}


// Several window threads measure and draw text at once; each must get the same pixels as
// when drawing alone.
TEST(TextDraw, ManyThreadsDrawAndMeasureAtOnce)
{
	const int kThreads = 8;
	const char* texts[] = {"PAUSED", "Click to resume", "Beginner", "Best times", "012345"};
	const float sizes[] = {9, 12, 17, 28, 33.5f};

	// Used for the reference and in the threads, so both draw identically. Text and size share an
	// index but the face alternates: 0 and 5 both draw "PAUSED" at size 9, one plain and one bold.
	auto render = [&](int which, Canvas& canvas) {
		BFont font = FontOfSize(which % 2 == 0 ? be_plain_font : be_bold_font,
			sizes[which % 5]);
		canvas.Painter().SetHighColor(kBlue);
		return canvas.Painter().DrawString(texts[which % 5], -1, BPoint(2, 45), font);
	};

	// Filled before the first thread starts and only read afterwards, so the threads can share it
	// without a lock.
	std::vector<std::unique_ptr<Canvas>> expected;
	for (int i = 0; i < kThreads; i++) {
		expected.push_back(std::make_unique<Canvas>(260, 60, kGrey));
		render(i, *expected.back());
	}

	// Each thread writes only its own element, and the main thread reads them after joining.
	std::vector<int> mismatches(kThreads, 0);
	std::vector<std::thread> threads;
	for (int i = 0; i < kThreads; i++) {
		// The index is captured by value because the loop goes on changing it. The rest is
		// captured by reference and outlives the threads, which are joined below.
		threads.emplace_back([&, i] {
			for (int round = 0; round < 20; round++) {
				Canvas canvas(260, 60, kGrey);
				float advance = render(i, canvas);
				BFont font = FontOfSize(i % 2 == 0 ? be_plain_font : be_bold_font,
					sizes[i % 5] + round);
				// The width is not needed. The call makes the threads work with other sizes, up to
				// 19 above their own, between drawing and checking.
				font.StringWidth("measured in between");
				if (advance != FontOfSize(i % 2 == 0 ? be_plain_font : be_bold_font,
						sizes[i % 5]).StringWidth(texts[i % 5]))
					mismatches[i]++;
				for (int32 y = 0; y < 60; y++) {
					for (int32 x = 0; x < 260; x++)
						mismatches[i] += canvas.At(x, y) != expected[i]->At(x, y);
				}
			}
		});
	}
	for (std::thread& t : threads)
		t.join();
	for (int i = 0; i < kThreads; i++)
		EXPECT_EQ(mismatches[i], 0) << "thread " << i;
}

}	// namespace

/*
 * Checks that drawing at a larger scale keeps the layout of scale 1. Each entry in a table of
 * drawings runs on a target at scale 1 and again at scales 2, 3 and 4, and each large pixel is
 * compared with the unit it belongs to. Text has a test of its own: its advance and place must
 * match, but its shapes must be finer than enlarged pixels.
 */
#include <gtest/gtest.h>

#include <Bitmap.h>
#include <Font.h>
#include <Painter.h>

#include <functional>
#include <vector>

using BPrivate::IntRect;
using BPrivate::Painter;

namespace {

const int32 kWidth = 40;
const int32 kHeight = 30;

// A target of kWidth x kHeight units at some scale, cleared to one colour.
struct Target {
	// pixels must stay declared before painter, which is built on its buffer, and must not be
	// resized afterwards, as that could move the buffer.
	int32				scale;
	std::vector<uint32>	pixels;
	Painter				painter;

	// Sizes are in pixels and the row length in bytes: at scale 4 the target is 160 x 120 with 640
	// bytes a row.
	explicit Target(int32 s)
		:
		scale(s),
		pixels(static_cast<size_t>(kWidth * s) * kHeight * s, 0xff102030),
		painter(reinterpret_cast<uint8*>(pixels.data()), kWidth * s, kHeight * s,
			kWidth * s * 4, s)
	{
	}

	// Takes pixels, not units, so a row is kWidth * scale long.
	uint32 At(int32 x, int32 y) const { return pixels[static_cast<size_t>(y) * kWidth * scale + x]; }
};

// A small bitmap of distinct pixels, some of them transparent.
BBitmap*
MakeSprite()
{
	// The caller owns the bitmap, which is 5 x 4 pixels.
	BBitmap* sprite = new BBitmap(BRect(0, 0, 4, 3), B_RGBA32);
	uint32* bits = static_cast<uint32*>(sprite->Bits());
	// In whole pixels, because bits is indexed by uint32.
	int32 stride = sprite->BytesPerRow() / 4;
	for (int32 y = 0; y < 4; y++) {
		for (int32 x = 0; x < 5; x++) {
			// Clears alpha on seven of the twenty pixels, such as (0, 0) and (2, 1); their colour
			// stays set, so a mode that copies them shows it.
			uint32 alpha = (x + y) % 3 == 0 ? 0 : 0xff;
			// Pixel (1, 1) becomes 0xff323c40: opaque, red 50, green 60 and a fixed blue.
			bits[y * stride + x] = (alpha << 24) | static_cast<uint32>(x * 50 << 16)
				| static_cast<uint32>(y * 60 << 8) | 0x40;
		}
	}
	return sprite;
}

// Each drawing gets a fresh painter, so it may change clipping, origin, pen or mode without
// putting them back.
struct Drawing {
	const char*	name;
	std::function<void(Painter&, const BBitmap*)> draw;
};

const pattern kChecker = {{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};

const Drawing kDrawings[] = {
	{"fill with fractional edges", [](Painter& p, const BBitmap*) {
		p.SetHighColor(make_color(200, 10, 10));
		// Edges must round in units: 2.4 becomes 2, which is pixel 4 at scale 2. Rounding after
		// scaling would turn 4.8 into 5.
		p.FillRect(BRect(2.4f, 3.6f, 17.5f, 9.2f), B_SOLID_HIGH);
	}},
	{"fill through the origin and a clip", [](Painter& p, const BBitmap*) {
		IntRect clips[2] = {{0, 0, 12, 29}, {20, 5, 39, 12}};
		p.SetClipping(clips, 2);
		p.SetOrigin(BPoint(3, -2));
		p.SetHighColor(make_color(0, 200, 0));
		// The origin moves the rectangle to 3 to 33 by -2 to 18, while the clips stay put. That
		// leaves 3 to 12 by 0 to 18 and 20 to 33 by 5 to 12.
		p.FillRect(BRect(0, 0, 30, 20), B_SOLID_HIGH);
	}},
	{"rectangle outlines of one and three units", [](Painter& p, const BBitmap*) {
		p.SetHighColor(make_color(250, 250, 0));
		p.StrokeRect(BRect(1, 1, 20, 12), B_SOLID_HIGH);
		p.SetPenSize(3);
		p.StrokeRect(BRect(22, 2, 38, 27), B_SOLID_HIGH);
	}},
	{"lines of every slope", [](Painter& p, const BBitmap*) {
		p.SetHighColor(make_color(255, 255, 255));
		p.StrokeLine(BPoint(0, 0), BPoint(39, 29), B_SOLID_HIGH);
		p.StrokeLine(BPoint(3, 25), BPoint(36, 20), B_SOLID_HIGH);
		p.StrokeLine(BPoint(5, 2), BPoint(5, 27), B_SOLID_HIGH);
		// Across the visible columns this line stays within 0.00004 of y = 14.5, right where
		// rounding changes rows, so a small loss of precision would pick another row.
		p.StrokeLine(BPoint(-500000, 14), BPoint(500000, 15), B_SOLID_HIGH);
		p.SetPenSize(2);
		p.StrokeLine(BPoint(10, 4), BPoint(30, 4), B_SOLID_HIGH);
		p.StrokeLine(BPoint(12, 8), BPoint(30, 26), B_SOLID_HIGH);
	}},
	{"triangles", [](Painter& p, const BBitmap*) {
		p.SetHighColor(make_color(0, 0, 0));
		p.FillTriangle(BPoint(2, 2), BPoint(20, 6), BPoint(8, 25), B_SOLID_HIGH);
		p.StrokeTriangle(BPoint(22, 3), BPoint(38, 28), BPoint(25, 20), B_SOLID_HIGH);
	}},
	{"a pattern stays on units in every drawing mode", [](Painter& p, const BBitmap*) {
		p.SetHighColor(make_color(255, 0, 255));
		p.SetLowColor(make_color(0, 255, 255));
		// One cell of the pattern is one unit, so at scale 3 it fills 3 x 3 pixels.
		p.FillRect(BRect(1, 1, 18, 28), kChecker);
		p.SetDrawingMode(B_OP_OVER);
		p.FillRect(BRect(20, 1, 38, 13), kChecker);
		p.SetDrawingMode(B_OP_INVERT);
		p.FillRect(BRect(20, 15, 38, 28), kChecker);
	}},
	{"translucent fill", [](Painter& p, const BBitmap*) {
		p.SetDrawingMode(B_OP_ALPHA);
		p.SetHighColor(make_color(255, 128, 0, 100));
		p.FillRect(BRect(5, 5, 30, 25), B_SOLID_HIGH);
	}},
	{"bitmaps at their size and enlarged", [](Painter& p, const BBitmap* sprite) {
		p.DrawBitmap(sprite, BPoint(1, 2));
		p.SetDrawingMode(B_OP_OVER);
		p.DrawBitmap(sprite, BPoint(8, 2));
		p.SetDrawingMode(B_OP_ALPHA);
		// From 5 x 4 to 15 x 12, exactly three times the size.
		p.DrawBitmap(sprite, sprite->Bounds(), BRect(15, 3, 29, 14));
		p.SetDrawingMode(B_OP_COPY);
		// Part of the sprite, 3 x 2 pixels, goes to 36 x 11 units. The height grows 5.5 times, so
		// source rows must be chosen per unit and not per pixel.
		p.DrawBitmap(sprite, BRect(1, 1, 3, 2), BRect(2, 18, 37, 28));
	}},
};

}	// namespace


// Whatever keeps to whole units (fills, lines, triangles, patterns, bitmaps) is, at scale s,
// exactly its drawing at scale 1 with every pixel made s x s.
TEST(PainterScale, EveryUnitDrawingIsTheOnePixelDrawingEnlarged)
{
	std::unique_ptr<BBitmap> sprite(MakeSprite());
	for (const Drawing& drawing : kDrawings) {
		SCOPED_TRACE(drawing.name);
		Target one(1);
		drawing.draw(one.painter, sprite.get());
		for (int32 scale : {2, 3, 4}) {
			SCOPED_TRACE(testing::Message() << "scale " << scale);
			// Fresh for each scale, so nothing of an earlier drawing or its state remains.
			Target big(scale);
			drawing.draw(big.painter, sprite.get());
			int32 mismatches = 0;
			for (int32 y = 0; y < kHeight * scale && mismatches < 5; y++) {
				for (int32 x = 0; x < kWidth * scale && mismatches < 5; x++) {
					// Whole division maps a pixel to its unit: at scale 3, pixel (7, 5) belongs to
					// unit (2, 1).
					if (big.At(x, y) != one.At(x / scale, y / scale)) {
						ADD_FAILURE() << "pixel " << x << ", " << y << " is " << std::hex
							<< big.At(x, y) << ", its unit " << one.At(x / scale, y / scale);
						mismatches++;
					}
				}
			}
		}
	}
}


// Text keeps the one-pixel layout (its advance and place), but its glyphs are made at the
// larger size: sharper than the one-pixel text enlarged.
TEST(PainterScale, TextKeepsItsLayoutAndIsRenderedAtTheLargerSize)
{
	BFont font(be_plain_font);
	font.SetSize(12);
	const char* text = "Best Times 0123";
	Target one(1);
	Target two(2);
	one.painter.SetHighColor(make_color(255, 255, 255));
	two.painter.SetHighColor(make_color(255, 255, 255));
	one.painter.SetOrigin(BPoint(1, 0));
	two.painter.SetOrigin(BPoint(1, 0));
	float advanceOne = one.painter.DrawString(text, -1, BPoint(2, 20), font);
	float advanceTwo = two.painter.DrawString(text, -1, BPoint(2, 20), font);
	// Without a visible advance the comparisons below would prove little.
	ASSERT_GT(advanceOne, 20);
	// The advance is in units, so doubling the scale must not double it.
	EXPECT_FLOAT_EQ(advanceTwo, advanceOne);
	EXPECT_FLOAT_EQ(advanceOne, font.StringWidth(text));

	// The ink's box, in units at scale 1 and in pixels at scale 2.
	auto inkBox = [](const Target& t) {
		// Starts beyond any pixel and inside out, so a target without ink returns right below
		// left.
		IntRect box = {1 << 20, 1 << 20, -1, -1};
		for (int32 y = 0; y < kHeight * t.scale; y++) {
			for (int32 x = 0; x < kWidth * t.scale; x++) {
				if (t.At(x, y) == 0xff102030)
					continue;
				box.left = std::min(box.left, x);
				box.top = std::min(box.top, y);
				box.right = std::max(box.right, x);
				box.bottom = std::max(box.bottom, y);
			}
		}
		return box;
	};
	IntRect small = inkBox(one);
	IntRect large = inkBox(two);
	ASSERT_GE(small.right, small.left);
	// Within two pixels of the enlarged box on every side (hinting moves edges a little).
	EXPECT_NEAR(large.left, small.left * 2, 2);
	EXPECT_NEAR(large.top, small.top * 2, 2);
	// Unit 30 covers pixels 60 and 61 at scale 2, so the far edge is twice the unit plus one.
	EXPECT_NEAR(large.right, small.right * 2 + 1, 2);
	EXPECT_NEAR(large.bottom, small.bottom * 2 + 1, 2);

	// Enlarged text would have every 2 x 2 block in one colour; real glyphs at 24 pixels
	// have edges inside the blocks.
	int32 splitBlocks = 0;
	// Steps from block to block; both sizes are even, so x + 1 and y + 1 stay inside.
	for (int32 y = 0; y < kHeight * 2; y += 2) {
		for (int32 x = 0; x < kWidth * 2; x += 2) {
			uint32 first = two.At(x, y);
			if (two.At(x + 1, y) != first || two.At(x, y + 1) != first
				|| two.At(x + 1, y + 1) != first)
				splitBlocks++;
		}
	}
	EXPECT_GT(splitBlocks, 20);
}

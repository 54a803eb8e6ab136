/*
 * Checks which source pixels Painter::DrawBitmap picks and how it scales, clips and blends them,
 * by drawing on a small Canvas and reading the pixels back. MakeSprite stores each pixel's own
 * coordinates in its colour, so a drawn pixel tells where it was sampled, and ExpectSampled works
 * out the same position independently. Rectangles include their right and bottom edges throughout:
 * 0 to 23 is 24 pixels.
 */
#include "Canvas.h"

#include <cmath>
#include <memory>

using BPrivate::IntRect;

namespace {

// Has to equal the colour of a Canvas made without one, since a pixel that still holds it counts
// as untouched.
const rgb_color kBack = make_color(10, 20, 30, 255);

// Every pixel tells where it came from: red = x, green = y.
std::unique_ptr<BBitmap>
MakeSprite(int32 width, int32 height, color_space space = B_RGBA32, uint8 alpha = 255)
{
	auto bitmap = std::make_unique<BBitmap>(BRect(0, 0, width - 1, height - 1), space);
	uint8* bits = static_cast<uint8*>(bitmap->Bits());
	for (int32 y = 0; y < height; y++) {
		for (int32 x = 0; x < width; x++) {
			uint8* p = bits + y * bitmap->BytesPerRow() + x * 4;
			// The bytes of a pixel lie in the order blue, green, red, alpha. Blue is a constant
			// 99, which differs from the 30 in kBack, so a sprite pixel can't be mistaken for
			// background.
			p[0] = 99;
			p[1] = static_cast<uint8>(y);
			p[2] = static_cast<uint8>(x);
			p[3] = alpha;
		}
	}
	return bitmap;
}

// Checks that the destination rectangle shows the sprite sampled at each pixel's centre,
// and that nothing outside it changed.
void
ExpectSampled(const Canvas& canvas, IntRect dest, BRect source)
{
	double sw = source.Width() + 1, sh = source.Height() + 1;
	double dw = dest.right - dest.left + 1, dh = dest.bottom - dest.top + 1;
	for (int32 y = 0; y < canvas.Height(); y++) {
		for (int32 x = 0; x < canvas.Width(); x++) {
			rgb_color got = canvas.At(x, y);
			if (x < dest.left || x > dest.right || y < dest.top || y > dest.bottom) {
				// An ASSERT in a helper leaves only the helper: the first wrong pixel ends this
				// scan, but the calling test runs on.
				ASSERT_EQ(got, kBack) << "outside at " << x << ", " << y;
				continue;
			}
			// The half takes the sample at the pixel's centre. In the Shrink case 24 source pixels
			// cover 10, so x = 10 gives 0.5 * 2.4 = 1.2, column 1, and x = 19 gives 9.5 * 2.4 =
			// 22.8, column 22.
			int sx = static_cast<int>(std::floor(source.left + (x - dest.left + 0.5) * sw / dw));
			int sy = static_cast<int>(std::floor(source.top + (y - dest.top + 0.5) * sh / dh));
			ASSERT_EQ(got, make_color(sx, sy, 99, 255)) << "at " << x << ", " << y;
		}
	}
}

TEST(BitmapDraw, TileLandsOnExactlyItsRectangle)
{
	auto sprite = MakeSprite(24, 24);
	// The canvas is three tiles wide and the middle one is drawn, so a spill into column 23 or 48
	// would show.
	Canvas canvas(72, 30);
	canvas.Painter().DrawBitmap(sprite.get(), sprite->Bounds(), BRect(24, 0, 47, 23));
	ExpectSampled(canvas, {24, 0, 47, 23}, sprite->Bounds());
}

struct ScaleCase {
	// Becomes the end of the test's name, so it must be unique and hold only characters gtest
	// accepts there.
	const char*	name;
	BRect		source;
	BRect		destination;
	// The whole pixels the destination must cover once its edges are rounded: 0.6 becomes 1, 0.4
	// becomes 0, 24.4 becomes 24 and 23.5 becomes 24.
	IntRect		pixels;
};

class BitmapScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(BitmapScale, FillsExactlyTheDestinationWithCentreSamples)
{
	auto sprite = MakeSprite(24, 24);
	Canvas canvas(80, 60);
	canvas.Painter().DrawBitmap(sprite.get(), GetParam().source, GetParam().destination);
	ExpectSampled(canvas, GetParam().pixels, GetParam().source);
}

INSTANTIATE_TEST_SUITE_P(BitmapDraw, BitmapScale, testing::Values(
	// A theme with 32 x 20 tiles.
	ScaleCase{"Into32x20", BRect(0, 0, 23, 23), BRect(5, 3, 36, 22), {5, 3, 36, 22}},
	ScaleCase{"Double", BRect(0, 0, 23, 23), BRect(0, 0, 47, 47), {0, 0, 47, 47}},
	ScaleCase{"Triple", BRect(0, 0, 23, 23), BRect(1, 1, 72, 54), {1, 1, 72, 54}},
	ScaleCase{"Shrink", BRect(0, 0, 23, 23), BRect(10, 10, 19, 16), {10, 10, 19, 16}},
	ScaleCase{"SourcePart", BRect(8, 4, 15, 11), BRect(0, 0, 15, 15), {0, 0, 15, 15}},
	ScaleCase{"SourcePartUnscaled", BRect(8, 4, 15, 11), BRect(3, 2, 10, 9), {3, 2, 10, 9}},
	ScaleCase{"FractionalDestination", BRect(0, 0, 23, 23), BRect(0.6f, 0.4f, 24.4f, 23.5f),
		{1, 0, 24, 24}},
	ScaleCase{"OnePixel", BRect(0, 0, 23, 23), BRect(7, 7, 7, 7), {7, 7, 7, 7}}),
	[](const testing::TestParamInfo<ScaleCase>& c) { return std::string(c.param.name); });


TEST(BitmapDraw, ScaledDrawIsClippedAndOffsetByTheOrigin)
{
	auto sprite = MakeSprite(24, 24);
	Canvas canvas(40, 40);
	canvas.Painter().SetOrigin(BPoint(4, 6));
	// Clip rectangles are in canvas pixels and aren't moved by the origin set just before. The gap
	// between the two bands makes the draw resume far down the sprite.
	IntRect clip[2] = {{0, 0, 39, 9}, {0, 30, 39, 39}};
	canvas.Painter().SetClipping(clip, 2);
	canvas.Painter().DrawBitmap(sprite.get(), sprite->Bounds(), BRect(0, 0, 31, 31));
	// Target pixels (4..35, 6..37); only the clipped rows change.
	Canvas full(40, 40);
	// The reference has no clip or origin; its destination is shifted by hand instead. Comparing
	// with it shows that sampling doesn't restart at a clip edge: canvas row 30 is destination row
	// 24 and must read sprite row 18 (24.5 * 24 / 32 = 18.375).
	full.Painter().DrawBitmap(sprite.get(), sprite->Bounds(), BRect(4, 6, 35, 37));
	for (int32 y = 0; y < 40; y++) {
		for (int32 x = 0; x < 40; x++) {
			bool visible = y <= 9 || y >= 30;
			ASSERT_EQ(canvas.At(x, y), visible ? full.At(x, y) : kBack) << x << ", " << y;
		}
	}
}


TEST(BitmapDraw, UnscaledDrawAtAPoint)
{
	auto sprite = MakeSprite(5, 4);
	Canvas canvas(12, 12);
	canvas.Painter().DrawBitmap(sprite.get(), BPoint(3, 7));
	ExpectSampled(canvas, {3, 7, 7, 10}, sprite->Bounds());
}


TEST(BitmapDraw, OverSkipsOnlyFullyTransparentPixels)
{
	auto sprite = MakeSprite(4, 1);
	uint8* bits = static_cast<uint8*>(sprite->Bits());
	bits[0 * 4 + 3] = 0;
	bits[1 * 4 + 3] = 1;
	bits[2 * 4 + 3] = 128;
	Canvas canvas(4, 1);
	canvas.Painter().SetDrawingMode(B_OP_OVER);
	canvas.Painter().DrawBitmap(sprite.get(), BPoint(0, 0));
	EXPECT_EQ(canvas.At(0, 0), kBack);
	// Even an alpha of 1 makes the pixel count as present: it is written whole, with its own
	// alpha, and isn't mixed with the background.
	EXPECT_EQ(canvas.At(1, 0), make_color(1, 0, 99, 1));
	EXPECT_EQ(canvas.At(2, 0), make_color(2, 0, 99, 128));
	EXPECT_EQ(canvas.At(3, 0), make_color(3, 0, 99, 255));
}


TEST(BitmapDraw, AlphaBlendsEachPixelByItsOwnAlpha)
{
	auto sprite = MakeSprite(3, 1);
	uint8* bits = static_cast<uint8*>(sprite->Bits());
	const uint8 alphas[3] = {0, 128, 255};
	for (int i = 0; i < 3; i++) {
		bits[i * 4 + 0] = 200;
		bits[i * 4 + 1] = 100;
		bits[i * 4 + 2] = 0;
		bits[i * 4 + 3] = alphas[i];
	}
	// The canvas alpha of 90 matches none of the sprite's alphas, so a blend that wrote the
	// source's alpha would be noticed.
	Canvas canvas(3, 1, make_color(100, 100, 100, 90));
	canvas.Painter().SetDrawingMode(B_OP_ALPHA);
	// Scaled by one in each direction but through the scaling path.
	canvas.Painter().DrawBitmap(sprite.get(), BRect(0, 0, 2, 0), BRect(0, 0, 2, 0));
	EXPECT_EQ(canvas.At(0, 0), make_color(100, 100, 100, 90));
	// With alpha 128, red is (0 * 128 + 100 * 127) / 255, about 50, and blue is (200 * 128 + 100 *
	// 127) / 255, about 150. Green is 100 on both sides and stays so.
	rgb_color half = canvas.At(1, 0);
	EXPECT_NEAR(half.red, 50, 1);
	EXPECT_NEAR(half.green, 100, 1);
	EXPECT_NEAR(half.blue, 150, 1);
	EXPECT_EQ(half.alpha, 90);
	EXPECT_EQ(canvas.At(2, 0), make_color(0, 100, 200, 90));

	Canvas scaled(6, 2, make_color(100, 100, 100, 90));
	scaled.Painter().SetDrawingMode(B_OP_ALPHA);
	scaled.Painter().DrawBitmap(sprite.get(), BRect(0, 0, 2, 0), BRect(0, 0, 5, 1));
	// Three pixels are stretched over six, so x = 3 samples 3.5 * 3 / 6 = 1.75, the
	// half-transparent column 1. It must blend to exactly the colour of the unstretched draw.
	EXPECT_EQ(scaled.At(3, 1), half);
	EXPECT_EQ(scaled.At(0, 1), make_color(100, 100, 100, 90));
}


TEST(BitmapDraw, CopyCopiesAlphaAndRgb32CountsAsOpaque)
{
	auto translucent = MakeSprite(2, 2, B_RGBA32, 7);
	Canvas canvas(4, 4);
	// No drawing mode is set, so this also pins down that a new painter copies.
	canvas.Painter().DrawBitmap(translucent.get(), BPoint(0, 0));
	EXPECT_EQ(canvas.At(1, 1), make_color(1, 1, 99, 7));

	// The alpha bytes are 0, so a draw that honoured them in a B_RGB32 bitmap would leave nothing
	// visible in over or alpha mode.
	auto opaque = MakeSprite(2, 2, B_RGB32, 0);
	for (drawing_mode mode : {B_OP_COPY, B_OP_OVER, B_OP_ALPHA}) {
		Canvas target(4, 4, make_color(10, 20, 30, 40));
		target.Painter().SetDrawingMode(mode);
		target.Painter().DrawBitmap(opaque.get(), BPoint(1, 1));
		// Alpha mode keeps the destination's alpha; the others write an opaque pixel.
		EXPECT_EQ(target.At(2, 2), make_color(1, 1, 99, mode == B_OP_ALPHA ? 40 : 255))
			<< "mode " << mode;
	}
}


TEST(BitmapDraw, SourceOutsideTheBitmapRepeatsItsEdge)
{
	auto sprite = MakeSprite(4, 4);
	Canvas canvas(8, 8);
	// Source and destination are both 8 x 8, so x = 0 reads column 2, while x = 7 asks for column
	// 9 and is held at the last one, 3.
	canvas.Painter().DrawBitmap(sprite.get(), BRect(2, 2, 9, 9), BRect(0, 0, 7, 7));
	EXPECT_EQ(canvas.At(0, 0), make_color(2, 2, 99, 255));
	EXPECT_EQ(canvas.At(7, 7), make_color(3, 3, 99, 255));
	EXPECT_EQ(canvas.At(7, 0), make_color(3, 2, 99, 255));
}


TEST(BitmapDraw, FractionalBoundsReadOnlyThePixelsTheBitmapHas)
{
	// Bounds of 3.3 hold 4 x 4 pixels; reading a fifth column or row would run into the
	// next row and past the end of the bits.
	BBitmap sprite(BRect(0, 0, 3.3f, 3.3f), B_RGBA32);
	ASSERT_TRUE(sprite.IsValid());
	ASSERT_GE(sprite.BitsLength(), 4 * 4 * 4);
	// Rows of exactly 16 bytes have no padding, so a read of a fifth column would return the next
	// row's first pixel, with red 0 where 3 is expected.
	ASSERT_EQ(sprite.BytesPerRow(), 16);
	for (int32 y = 0; y < 4; y++) {
		for (int32 x = 0; x < 4; x++) {
			uint8* p = static_cast<uint8*>(sprite.Bits()) + y * sprite.BytesPerRow() + x * 4;
			p[0] = 99;
			p[1] = static_cast<uint8>(y);
			p[2] = static_cast<uint8>(x);
			p[3] = 255;
		}
	}
	Canvas canvas(8, 8);
	// The source runs to 5 on purpose, past the bounds: columns and rows 4 and 5 must repeat
	// number 3.
	canvas.Painter().DrawBitmap(&sprite, BRect(0, 0, 5, 5), BRect(0, 0, 5, 5));
	for (int32 y = 0; y < 6; y++) {
		for (int32 x = 0; x < 6; x++) {
			ASSERT_EQ(canvas.At(x, y), make_color(std::min(x, 3), std::min(y, 3), 99, 255))
				<< "at " << x << ", " << y;
		}
	}
}


TEST(BitmapDraw, BadBitmapsAndRectanglesDrawNothing)
{
	auto sprite = MakeSprite(4, 4);
	BBitmap unsupported(BRect(0, 0, 3, 3), B_CMAP8);
	Canvas canvas(8, 8);
	BPrivate::Painter& painter = canvas.Painter();
	painter.DrawBitmap(nullptr, BRect(0, 0, 3, 3), BRect(0, 0, 3, 3));
	painter.DrawBitmap(nullptr, BPoint(0, 0));
	painter.DrawBitmap(&unsupported, BRect(0, 0, 3, 3), BRect(0, 0, 3, 3));
	// Here and in the next call right is less than left and bottom less than top, first in the
	// source and then in the destination.
	painter.DrawBitmap(sprite.get(), BRect(3, 3, 2, 2), BRect(0, 0, 3, 3));
	painter.DrawBitmap(sprite.get(), BRect(0, 0, 3, 3), BRect(3, 3, 2, 2));
	painter.DrawBitmap(sprite.get(), BRect(0, 0, 3, 3), BRect(100, 100, 200, 200));
	// Ordered comparisons with NaN are false, so a test such as left > right alone wouldn't turn
	// this rectangle away.
	float nan = std::nanf("");
	painter.DrawBitmap(sprite.get(), BRect(nan, 0, 3, 3), BRect(0, 0, 3, 3));
	EXPECT_EQ(canvas.CountNot(kBack), 0);

	// Enormous destinations are clipped, not walked.
	painter.DrawBitmap(sprite.get(), sprite->Bounds(), BRect(-1e9f, -1e9f, 1e9f, 1e9f));
	// All 8 x 8 pixels must be drawn. The canvas lies about 1e9 pixels inside the destination, and
	// that offset times the source width of 4 no longer fits in an int32.
	EXPECT_EQ(canvas.CountNot(kBack), 64);
}

}	// namespace

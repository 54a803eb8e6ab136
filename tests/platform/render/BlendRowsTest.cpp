// The row blends that take four pixels at a time (and skip the arithmetic for opaque and
// fully transparent runs) against the per-pixel rule: straight alpha, rounded division by
// 255, the destination's alpha kept.

#include "Canvas.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using BPrivate::IntRect;
using BPrivate::Painter;

namespace {

uint8
Mix(uint32 source, uint32 destination, uint32 alpha)
{
	return static_cast<uint8>(std::lround((source * alpha + destination * (255 - alpha))
		/ 255.0));
}

rgb_color
Over(rgb_color source, rgb_color destination)
{
	return make_color(Mix(source.red, destination.red, source.alpha),
		Mix(source.green, destination.green, source.alpha),
		Mix(source.blue, destination.blue, source.alpha), destination.alpha);
}

// Every pixel of the background differs, alpha included, so a blend that read the wrong
// pixel or wrote the source's alpha shows.
rgb_color
Background(int32 x, int32 y)
{
	return make_color(static_cast<uint8>(x * 37 + y * 11), static_cast<uint8>(x * 5 + 200),
		static_cast<uint8>(y * 29 + x), static_cast<uint8>(60 + (x * 7 + y) % 190));
}

void
PaintBackground(Canvas& canvas)
{
	for (int32 y = 0; y < canvas.Height(); y++) {
		for (int32 x = 0; x < canvas.Width(); x++)
			canvas.Set(x, y, Background(x, y));
	}
}

enum SpriteKind {
	OPAQUE, TRANSLUCENT, TRANSPARENT, MIXED, OPAQUE_BUT_LAST, JUNK_ALPHA_RGB32
};

uint8
AlphaFor(SpriteKind kind, int32 x, int32 y, int32 width)
{
	static const uint8 kMixed[] = {0, 255, 1, 254, 127, 128, 255, 255, 255, 255, 0, 0, 0, 0,
		64, 200, 255};
	switch (kind) {
		case OPAQUE:
			return 255;
		case TRANSLUCENT:
			return static_cast<uint8>(1 + (x * 31 + y * 17) % 253);
		case TRANSPARENT:
			return 0;
		case MIXED:
			return kMixed[(x + y * 3) % sizeof(kMixed)];
		case OPAQUE_BUT_LAST:
			return x == width - 1 ? 100 : 255;
		case JUNK_ALPHA_RGB32:
			return static_cast<uint8>(x * 13 + y);
	}
	return 255;
}

std::unique_ptr<BBitmap>
MakeSprite(SpriteKind kind, int32 width, int32 height)
{
	color_space space = kind == JUNK_ALPHA_RGB32 ? B_RGB32 : B_RGBA32;
	auto bitmap = std::make_unique<BBitmap>(BRect(0, 0, width - 1, height - 1), space);
	for (int32 y = 0; y < height; y++) {
		for (int32 x = 0; x < width; x++) {
			uint8* p = static_cast<uint8*>(bitmap->Bits()) + y * bitmap->BytesPerRow() + x * 4;
			p[0] = static_cast<uint8>(x * 41 + 3);
			p[1] = static_cast<uint8>(y * 23 + 150);
			p[2] = static_cast<uint8>(x * y + 77);
			p[3] = AlphaFor(kind, x, y, width);
		}
	}
	return bitmap;
}

rgb_color
SpritePixel(const BBitmap& bitmap, int32 x, int32 y)
{
	rgb_color pixel = TestKit::PixelAt(&bitmap, x, y);
	if (bitmap.ColorSpace() == B_RGB32)
		pixel.alpha = 255;
	return pixel;
}

struct BlitCase {
	const char*	name;
	SpriteKind	kind;
	int32		width;
	int32		scale;
	bool		clipped;
};

class BlendedBlit : public testing::TestWithParam<BlitCase> {};

// Drawn unscaled at (2, 1) units; the clip, when there is one, starts one unit into the
// sprite and leaves out its last column, so the runs of four fall differently.
TEST_P(BlendedBlit, MatchesThePerPixelRule)
{
	const BlitCase& c = GetParam();
	const int32 height = 3;
	auto sprite = MakeSprite(c.kind, c.width, height);
	int32 unitsWide = c.width + 4;
	int32 unitsHigh = height + 2;
	Canvas canvas(unitsWide * c.scale, unitsHigh * c.scale);
	PaintBackground(canvas);
	Painter painter(canvas.Bits(), canvas.Width(), canvas.Height(),
		canvas.Bitmap().BytesPerRow(), c.scale);
	IntRect clip = {3, 1, std::max<int32>(3, c.width), 2};
	if (c.clipped)
		painter.SetClipping(&clip, 1);
	painter.SetDrawingMode(B_OP_ALPHA);
	painter.DrawBitmap(sprite.get(), BPoint(2, 1));

	for (int32 y = 0; y < canvas.Height(); y++) {
		for (int32 x = 0; x < canvas.Width(); x++) {
			int32 unitX = x / c.scale;
			int32 unitY = y / c.scale;
			bool inside = unitX >= 2 && unitX < 2 + c.width && unitY >= 1
				&& unitY < 1 + height;
			if (c.clipped) {
				inside = inside && unitX >= clip.left && unitX <= clip.right
					&& unitY >= clip.top && unitY <= clip.bottom;
			}
			rgb_color expected = Background(x, y);
			if (inside)
				expected = Over(SpritePixel(*sprite, unitX - 2, unitY - 1), expected);
			ASSERT_EQ(canvas.At(x, y), expected) << "at " << x << ", " << y;
		}
	}
}

INSTANTIATE_TEST_SUITE_P(BlendRows, BlendedBlit, testing::Values(
	BlitCase{"Opaque24", OPAQUE, 24, 1, false},
	BlitCase{"Opaque24Clipped", OPAQUE, 24, 1, true},
	BlitCase{"Opaque24Scale2", OPAQUE, 24, 2, false},
	BlitCase{"Translucent7", TRANSLUCENT, 7, 1, false},
	BlitCase{"Translucent27Clipped", TRANSLUCENT, 27, 1, true},
	BlitCase{"Translucent9Scale2Clipped", TRANSLUCENT, 9, 2, true},
	BlitCase{"Transparent8", TRANSPARENT, 8, 1, false},
	BlitCase{"Transparent5Clipped", TRANSPARENT, 5, 1, true},
	BlitCase{"Mixed17", MIXED, 17, 1, false},
	BlitCase{"Mixed17Clipped", MIXED, 17, 1, true},
	BlitCase{"Mixed17Scale2", MIXED, 17, 2, false},
	BlitCase{"Mixed17Scale2Clipped", MIXED, 17, 2, true},
	BlitCase{"OpaqueButLast4", OPAQUE_BUT_LAST, 4, 1, false},
	BlitCase{"OpaqueButLast12", OPAQUE_BUT_LAST, 12, 1, false},
	BlitCase{"OpaqueButLast12Clipped", OPAQUE_BUT_LAST, 12, 1, true},
	BlitCase{"OnePixel", MIXED, 1, 1, false},
	BlitCase{"Three", TRANSLUCENT, 3, 1, false},
	BlitCase{"Rgb32JunkAlpha10", JUNK_ALPHA_RGB32, 10, 1, false},
	BlitCase{"Rgb32JunkAlpha10Scale2Clipped", JUNK_ALPHA_RGB32, 10, 2, true}),
	[](const testing::TestParamInfo<BlitCase>& c) { return std::string(c.param.name); });


// A bitmap drawn while opaque and then given translucent pixels (and back) draws what it
// holds now: nothing about its pixels may be remembered between draws.
TEST(BlendRows, ABitmapsChangedBitsShowAtTheNextDraw)
{
	const int32 width = 12;
	auto sprite = MakeSprite(OPAQUE, width, 1);
	auto translucent = MakeSprite(MIXED, width, 1);
	auto expectDrawn = [&](const BBitmap& as) {
		Canvas canvas(width, 1);
		PaintBackground(canvas);
		canvas.Painter().SetDrawingMode(B_OP_ALPHA);
		canvas.Painter().DrawBitmap(sprite.get(), BPoint(0, 0));
		for (int32 x = 0; x < width; x++)
			ASSERT_EQ(canvas.At(x, 0), Over(SpritePixel(as, x, 0), Background(x, 0))) << x;
	};
	auto copyFrom = [&](const BBitmap& from) {
		memcpy(sprite->Bits(), from.Bits(), static_cast<size_t>(from.BitsLength()));
	};

	auto opaque = MakeSprite(OPAQUE, width, 1);
	expectDrawn(*opaque);
	copyFrom(*translucent);
	expectDrawn(*translucent);
	copyFrom(*opaque);
	expectDrawn(*opaque);
	sprite->SetBits(translucent->Bits(), translucent->BitsLength(), 0, B_RGBA32);
	expectDrawn(*translucent);
}


// The dimming over a finished board: one translucent colour over many pixels.
TEST(BlendRows, ATranslucentFillMatchesThePerPixelRuleForEveryAlpha)
{
	const int32 width = 11;	// two runs of four and a tail
	for (uint32 alpha = 0; alpha <= 255; alpha++) {
		rgb_color colour = make_color(64, 200, 9, static_cast<uint8>(alpha));
		Canvas canvas(width, 2);
		PaintBackground(canvas);
		canvas.Painter().SetDrawingMode(B_OP_ALPHA);
		canvas.Painter().SetHighColor(colour);
		canvas.Painter().FillRect(BRect(1, 0, width - 1, 1), B_SOLID_HIGH);
		for (int32 y = 0; y < 2; y++) {
			for (int32 x = 0; x < width; x++) {
				rgb_color expected = x == 0 ? Background(x, y) : Over(colour, Background(x, y));
				ASSERT_EQ(canvas.At(x, y), expected)
					<< "alpha " << alpha << " at " << x << ", " << y;
			}
		}
	}
}

}	// namespace

// A view colour laid lazily (DeferFill, then the view's drawing, then LayDeferredFill) gives
// exactly the pixels of the fill laid first, whatever the drawing does: copies that cover it
// in part or under other clipping, blends, patterns and shapes over what is still to come.

#include "Canvas.h"

#include <Font.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using BPrivate::IntRect;
using BPrivate::Painter;

namespace {

const rgb_color kFill = make_color(200, 190, 40, 255);

// Every pixel differs, so a fill laid where it should not be shows.
void
PaintBackground(Canvas& canvas)
{
	for (int32 y = 0; y < canvas.Height(); y++) {
		for (int32 x = 0; x < canvas.Width(); x++) {
			// The odd factors keep red and green distinct even after they wrap at 256: x = 30
			// gives 270, stored as 14. Alpha stays within 100 to 149, so it differs from the
			// fill's 255 too.
			canvas.Set(x, y, make_color(static_cast<uint8>(x * 9), static_cast<uint8>(y * 7),
				static_cast<uint8>(x + y), static_cast<uint8>(100 + x % 50)));
		}
	}
}

// Blue grows with the column and green with the row, so a shifted or wrongly cut copy shows. With
// six columns the translucent alpha runs from 60 to 110.
std::unique_ptr<BBitmap>
Sprite(int32 width, int32 height, bool translucent)
{
	auto bitmap = std::make_unique<BBitmap>(BRect(0, 0, width - 1, height - 1), B_RGBA32);
	for (int32 y = 0; y < height; y++) {
		for (int32 x = 0; x < width; x++) {
			uint8* p = static_cast<uint8*>(bitmap->Bits()) + y * bitmap->BytesPerRow() + x * 4;
			p[0] = static_cast<uint8>(x * 30);
			p[1] = static_cast<uint8>(y * 40);
			p[2] = 90;
			p[3] = translucent ? static_cast<uint8>(60 + x * 10) : 255;
		}
	}
	return bitmap;
}

// The 6 x 5 size matches the steps of the tiling below, which lays these edge to edge.
struct Sprites {
	std::unique_ptr<BBitmap> opaque = Sprite(6, 5, false);
	std::unique_ptr<BBitmap> translucent = Sprite(6, 5, true);
};

typedef std::function<void(Painter&, const Sprites&)> Steps;

// Leaves the painter in B_OP_COPY, so steps that want another mode must set it again afterwards.
void
Copy(Painter& painter, const BBitmap* sprite, float x, float y)
{
	painter.SetDrawingMode(B_OP_COPY);
	painter.DrawBitmap(sprite, BPoint(x, y));
}

// The steps run twice, once on each painter, so they must draw the same thing both times and keep
// no state of their own.
struct DeferCase {
	const char*				name;
	int32					scale;
	std::vector<IntRect>	clip;	// units
	Steps					steps;
};

class DeferredFill : public testing::TestWithParam<DeferCase> {};

// Runs the same steps on two equal backgrounds, one with the fill laid first and one with it
// deferred, then compares the canvases pixel by pixel. At scale 2 each canvas is 48 x 48 pixels.
TEST_P(DeferredFill, LooksAsTheFillLaidFirst)
{
	const DeferCase& c = GetParam();
	const int32 units = 24;
	Sprites sprites;
	Canvas eager(units * c.scale, units * c.scale);
	Canvas deferred(units * c.scale, units * c.scale);
	PaintBackground(eager);
	PaintBackground(deferred);
	// The canvases' own painters are built without a scale, so separate ones are put on the same
	// bits.
	Painter first(eager.Bits(), eager.Width(), eager.Height(), eager.Bitmap().BytesPerRow(),
		c.scale);
	Painter lazy(deferred.Bits(), deferred.Width(), deferred.Height(),
		deferred.Bitmap().BytesPerRow(), c.scale);
	// Leaves a border of background on all sides, where a fill reaching too far would show.
	const BRect area(2, 1, 20, 21);

	first.SetClipping(c.clip);
	first.SetDrawingMode(B_OP_COPY);
	first.SetHighColor(kFill);
	first.FillRect(area, B_SOLID_HIGH);
	// Drops the fill's colour, which the deferred painter never had as its high colour, so that
	// the steps cannot pick it up on one side only.
	first.SetHighColor(make_color(0, 0, 0));
	c.steps(first, sprites);

	lazy.SetClipping(c.clip);
	// Deferred under the same clipping the eager fill was drawn with; the steps may change the
	// clipping later.
	lazy.DeferFill(area, kFill);
	c.steps(lazy, sprites);
	// Whatever the steps did not cover is still missing until this call, so it must come before
	// the comparison.
	lazy.LayDeferredFill();

	int32 wrong = 0;
	for (int32 y = 0; y < eager.Height(); y++) {
		for (int32 x = 0; x < eager.Width(); x++) {
			// The increment runs only for a differing pixel, so wrong counts them all while just
			// the first five are printed.
			if (deferred.At(x, y) != eager.At(x, y) && wrong++ < 5) {
				ADD_FAILURE() << "(" << x << ", " << y << ") is " << deferred.At(x, y)
					<< ", not " << eager.At(x, y);
			}
		}
	}
	EXPECT_EQ(wrong, 0);
}

// The rows alternate 10101010 and 01010101, a checkerboard of single units.
const pattern kChecks = {{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};

const std::vector<IntRect> kWhole = {{0, 0, 23, 23}};
// The pieces do not overlap and leave gaps, such as rows 13 to 15 right of column 9. A tile at x =
// 8 spans columns 8 to 13 and so crosses from one piece into another.
const std::vector<IntRect> kPieces = {{0, 0, 9, 23}, {10, 3, 23, 12}, {14, 16, 23, 23}};

std::vector<DeferCase>
Cases()
{
	// Tiles start at x = 2, 8, 14, 20 and y = 1, 6, 11, 16, 21. Together they span 2 to 25 by 1 to
	// 25, which hides the whole deferred area and runs past it.
	Steps tiles = [](Painter& p, const Sprites& s) {
		for (float y = 1; y <= 21; y += 5) {
			for (float x = 2; x <= 20; x += 6)
				Copy(p, s.opaque.get(), x, y);
		}
	};
	// Captures tiles by value, because the steps outlive this function inside the returned cases.
	Steps tilesThenBlend = [tiles](Painter& p, const Sprites& s) {
		tiles(p, s);
		p.SetDrawingMode(B_OP_ALPHA);
		p.SetHighColor(make_color(0, 0, 200, 90));
		p.FillRect(BRect(0, 0, 23, 23), B_SOLID_HIGH);
	};
	// The copies cover only part of the area, so the blend and the shapes need fill pixels that
	// nothing has laid yet. The last copy lands on top of the ellipse.
	Steps someTilesThenShapes = [](Painter& p, const Sprites& s) {
		Copy(p, s.opaque.get(), 3, 3);
		Copy(p, s.translucent.get(), 12, 4);	// copied, its alpha too
		p.SetDrawingMode(B_OP_ALPHA);
		p.DrawBitmap(s.translucent.get(), BPoint(5, 14));
		p.SetDrawingMode(B_OP_OVER);
		p.SetHighColor(make_color(250, 0, 0));
		p.StrokeLine(BPoint(0, 23), BPoint(23, 0), B_SOLID_HIGH);
		p.FillEllipse(BRect(14, 14, 22, 21), kChecks);
		Copy(p, s.opaque.get(), 16, 15);
	};
	// Filled rectangles in copy mode replace what is below just as bitmaps do, even with the low
	// colour's alpha of 40. The inverted outline then depends on the final pixels under it.
	Steps copiedFills = [](Painter& p, const Sprites&) {
		p.SetDrawingMode(B_OP_COPY);
		p.SetHighColor(make_color(0, 120, 0));
		p.SetLowColor(make_color(0, 0, 0, 40));
		p.FillRect(BRect(4, 4, 12, 9), kChecks);
		p.FillRect(BRect(10, 8, 30, 30), B_SOLID_LOW);
		p.SetDrawingMode(B_OP_INVERT);
		p.StrokeRect(BRect(1, 1, 22, 22), B_SOLID_HIGH);
	};
	Steps otherClipping = [](Painter& p, const Sprites& s) {
		// A copy under narrower clipping (another view drawing meanwhile) covers only that.
		p.Save();
		// The sprite at (4, 4) spans 4 to 9 by 4 to 8, but only 5 to 8 by 5 to 7 is drawn: 12 of
		// its 30 pixels. Counting all 30 as covered would leave background where the fill belongs.
		IntRect narrow = {5, 5, 8, 7};
		p.SetClipping(&narrow, 1);
		Copy(p, s.opaque.get(), 4, 4);
		p.Restore();
		p.SetDrawingMode(B_OP_ALPHA);
		p.SetHighColor(make_color(255, 255, 255, 128));
		p.FillTriangle(BPoint(2, 2), BPoint(20, 4), BPoint(6, 20), B_SOLID_HIGH);
	};
	Steps nothing = [](Painter&, const Sprites&) {};
	// Each drawing call as the first after a copy, over copied and still unlaid pixels.
	auto after = [](std::function<void(Painter&, const Sprites&)> call) {
		// The sprite covers 6 to 11 by 6 to 10. The mode, colour and pen are set after the copy,
		// so the call comes first among the drawing that follows it.
		return Steps([call](Painter& p, const Sprites& s) {
			Copy(p, s.opaque.get(), 6, 6);
			p.SetDrawingMode(B_OP_OVER);
			p.SetHighColor(make_color(250, 0, 0));
			p.SetPenSize(2);
			call(p, s);
		});
	};
	// Surrounds the copied sprite on all sides, so a shape filling it meets both kinds of pixel.
	const BRect across(4, 4, 17, 15);
	return {
		{"ThenStrokeLine", 1, kWhole, after([](Painter& p, const Sprites&) {
			p.StrokeLine(BPoint(3, 3), BPoint(18, 16), B_SOLID_HIGH); })},
		{"ThenStrokeRect", 1, kWhole, after([across](Painter& p, const Sprites&) {
			p.StrokeRect(across, B_SOLID_HIGH); })},
		{"ThenFillEllipse", 1, kWhole, after([across](Painter& p, const Sprites&) {
			p.FillEllipse(across, B_SOLID_HIGH); })},
		{"ThenStrokeEllipse", 1, kWhole, after([across](Painter& p, const Sprites&) {
			p.StrokeEllipse(across, B_SOLID_HIGH); })},
		{"ThenFillRoundRect", 1, kWhole, after([across](Painter& p, const Sprites&) {
			p.FillRoundRect(across, 3, 3, B_SOLID_HIGH); })},
		{"ThenStrokeRoundRect", 1, kWhole, after([across](Painter& p, const Sprites&) {
			p.StrokeRoundRect(across, 3, 3, B_SOLID_HIGH); })},
		{"ThenFillTriangle", 1, kWhole, after([](Painter& p, const Sprites&) {
			p.FillTriangle(BPoint(3, 3), BPoint(18, 5), BPoint(8, 17), B_SOLID_HIGH); })},
		{"ThenStrokeTriangle", 1, kWhole, after([](Painter& p, const Sprites&) {
			p.StrokeTriangle(BPoint(3, 3), BPoint(18, 5), BPoint(8, 17), B_SOLID_HIGH); })},
		{"ThenFillRectOver", 1, kWhole, after([across](Painter& p, const Sprites&) {
			p.FillRect(across, kChecks); })},
		{"ThenDrawString", 1, kWhole, after([](Painter& p, const Sprites&) {
			p.DrawString("Wx", 2, BPoint(4, 16), *be_plain_font); })},
		{"ThenBitmapOver", 1, kWhole, after([](Painter& p, const Sprites& s) {
			p.DrawBitmap(s.translucent.get(), BRect(0, 0, 5, 4), BRect(4, 4, 17, 15)); })},
		{"Tiles", 1, kWhole, tiles},
		{"TilesInPieces", 1, kPieces, tiles},
		{"TilesScale2", 2, kPieces, tiles},
		{"TilesThenBlend", 1, kPieces, tilesThenBlend},
		{"SomeTilesThenShapes", 1, kWhole, someTilesThenShapes},
		{"SomeTilesThenShapesScale3", 3, kPieces, someTilesThenShapes},
		{"CopiedFills", 1, kPieces, copiedFills},
		{"OtherClipping", 1, kWhole, otherClipping},
		{"Nothing", 1, kPieces, nothing},
	};
}

// The case names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Drawing, DeferredFill, testing::ValuesIn(Cases()),
	[](const testing::TestParamInfo<DeferCase>& c) { return std::string(c.param.name); });


// Taking rectangles out of a set of rectangles leaves exactly the pixels outside them, with
// none counted twice.
TEST(CutOut, LeavesExactlyWhatLiesOutsideTheHoles)
{
	// The holes include one inside a part, single-row and single-pixel ones, some reaching past
	// the grid and one spanning two parts.
	const IntRect holes[] = {{3, 3, 6, 6}, {0, 0, 1, 30}, {5, 0, 40, 2}, {8, 8, 8, 8},
		{-5, 9, 50, 9}, {2, 12, 20, 40}, {10, 3, 11, 7}};
	// The parts are disjoint and lie within the 30 x 21 grid that the counts are indexed by.
	std::vector<IntRect> parts = {{0, 0, 19, 9}, {0, 10, 9, 14}, {25, 0, 29, 20}};
	std::vector<std::vector<int32>> covered(21, std::vector<int32>(30, 0));
	for (const IntRect& r : parts) {
		for (int32 y = r.top; y <= r.bottom; y++) {
			for (int32 x = r.left; x <= r.right; x++)
				covered[y][x] = 1;
		}
	}
	for (const IntRect& hole : holes) {
		// Each hole is cut from what the earlier ones left. The first takes 16 pixels from the 200
		// of the first part, and later holes meet the resulting pieces.
		BPrivate::CutOut(parts, hole);
		// Clamped because holes such as {-5, 9, 50, 9} reach beyond the grid.
		for (int32 y = std::max(hole.top, 0); y <= std::min(hole.bottom, 20); y++) {
			for (int32 x = std::max(hole.left, 0); x <= std::min(hole.right, 29); x++)
				covered[y][x] = 0;
		}
		std::vector<std::vector<int32>> counted(21, std::vector<int32>(30, 0));
		for (const IntRect& r : parts) {
			// An empty or inverted leftover would add nothing to the counts and go unnoticed, so
			// it is refused here.
			ASSERT_LE(r.left, r.right);
			ASSERT_LE(r.top, r.bottom);
			for (int32 y = r.top; y <= r.bottom; y++) {
				for (int32 x = r.left; x <= r.right; x++)
					counted[y][x]++;
			}
		}
		// Overlapping pieces give a count of 2 where 1 is expected, so this finds double cover as
		// well as lost or extra pixels.
		ASSERT_EQ(counted, covered) << "after the hole at " << hole.left << ", " << hole.top;
	}
}

}	// namespace

// What views draw reaches the display: fills, bitmaps, alpha, clipping, the order of
// parents and children, resizing modes and the timing of UpdateIfNeeded().
#include "WindowTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

using namespace WindowTest;

namespace {

const BRect kFrame(100, 100, 299, 199);	// 200 x 100 pixels

// Expects every pixel of a window to be inside or outside rect as its colour says.
void
ExpectRectExactly(BWindow* window, BRect rect, rgb_color inside, rgb_color outside)
{
	std::unique_ptr<BBitmap> grab = Grab(window);
	ASSERT_NE(grab, nullptr);
	BRect bounds = grab->Bounds();
	int32 wrong = 0;
	for (int32 y = 0; y <= bounds.bottom; y++) {
		for (int32 x = 0; x <= bounds.right; x++) {
			bool in = x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
			rgb_color expected = in ? inside : outside;
			rgb_color actual = PixelAt(grab.get(), x, y);
			// Each wrong pixel is counted but only the first five are reported, so that a window
			// that is wrong all over does not flood the output.
			if (actual != expected && wrong++ < 5) {
				ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << actual
					<< ", expected " << expected;
			}
		}
	}
	EXPECT_EQ(wrong, 0);
}


// Makes a bitmap of one colour, which the caller must delete.
BBitmap*
MakeBitmap(int32 width, int32 height, rgb_color color)
{
	// BRect edges are inclusive, so a width of 24 pixels means a right edge of 23.
	BBitmap* bitmap = new BBitmap(BRect(0, 0, width - 1, height - 1), B_RGBA32);
	uint8* bits = static_cast<uint8*>(bitmap->Bits());
	for (int32 y = 0; y < height; y++) {
		for (int32 x = 0; x < width; x++) {
			// Rows are found through BytesPerRow(), as a row may be longer than its pixels.
			// B_RGBA32 keeps the bytes in the order blue, green, red, alpha.
			uint8* p = bits + y * bitmap->BytesPerRow() + x * 4;
			p[0] = color.blue;
			p[1] = color.green;
			p[2] = color.red;
			p[3] = color.alpha;
		}
	}
	return bitmap;
}


// Gives each test a window filled by one white view that grows with it. Tests put their own views
// under fBack and then call Show(), which passes the window to fShown. The plain fWindow pointer
// stays usable until TearDown() resets the owner.
class DrawingTest : public testing::Test {
protected:
	void SetUp() override
	{
		App();
		fWindow = new Window(kFrame);
		fBack = new BView(fWindow->Bounds(), "back", B_FOLLOW_ALL, B_WILL_DRAW);
		fBack->SetViewColor(kWhite);
		fWindow->AddChild(fBack);
	}

	void TearDown() override { fShown.reset(); }

	void Show() { fShown = ShowWindow(fWindow); }

	Window* fWindow = nullptr;
	BView* fBack = nullptr;
	WindowPtr fShown;
};

}	// namespace


// The fill is in the view's coordinates. The view starts at the window's corner, so the covered
// area can be given in the same numbers.
struct FillCase {
	BRect fill;
	BRect covered;
};

class FillCoverageTest : public DrawingTest,
	public testing::WithParamInterface<FillCase> {};

TEST_P(FillCoverageTest, CoversTheInclusiveRectangle)
{
	FillView* view = new FillView(fWindow->Bounds(), "fill", kRed, B_FOLLOW_ALL);
	view->fill = GetParam().fill;
	fBack->AddChild(view);
	Show();
	ExpectRectExactly(fWindow, GetParam().covered, kRed, kWhite);
}

INSTANTIATE_TEST_SUITE_P(Rects, FillCoverageTest, testing::Values(
	FillCase{BRect(10, 10, 19, 14), BRect(10, 10, 19, 14)},
	FillCase{BRect(0, 0, 0, 0), BRect(0, 0, 0, 0)},
	FillCase{BRect(190, 90, 199, 99), BRect(190, 90, 199, 99)},
	// Past the window's edge: cut off there.
	FillCase{BRect(180, 80, 260, 140), BRect(180, 80, 199, 99)},
	// Fractional edges round to the nearest pixel.
	FillCase{BRect(10.4f, 20.6f, 29.6f, 30.4f), BRect(10, 21, 30, 30)}));


TEST_F(DrawingTest, BitmapLandsOnItsPixelsAndScalesOntoExactlyItsRectangle)
{
	std::unique_ptr<BBitmap> bitmap(MakeBitmap(24, 24, kBlue));
	struct BitmapView : BView {
		// The transparent view colour leaves the white view visible around the bitmap, so a pixel
		// outside the expected rectangle shows up. The view borrows the bitmap, which the test
		// keeps.
		BitmapView(BRect frame, BBitmap* b) : BView(frame, "bitmaps", B_FOLLOW_ALL,
			B_WILL_DRAW), bitmap(b) { SetViewColor(B_TRANSPARENT_COLOR); }
		void Draw(BRect) override
		{
			// Given a rectangle, the 24 x 24 bitmap is stretched to fill it; given a point, it is
			// drawn at its own size from there, so it covers x 24 to 47 and y 0 to 23.
			if (scaled)
				DrawBitmap(bitmap, BRect(50, 30, 81, 49));
			else
				DrawBitmap(bitmap, BPoint(24, 0));
		}
		BBitmap* bitmap;
		bool scaled = false;
	};
	BitmapView* view = new BitmapView(fWindow->Bounds(), bitmap.get());
	fBack->AddChild(view);
	Show();
	ExpectRectExactly(fWindow, BRect(24, 0, 47, 23), kBlue, kWhite);

	// The switch is made on the window's thread, which also runs Draw(). Invalidating the whole
	// view has the white repainted too, so nothing of the bitmap's first place may remain.
	fWindow->Call([&] {
		view->scaled = true;
		view->Invalidate();
	});
	// 32 x 20 pixels, nothing outside.
	ExpectRectExactly(fWindow, BRect(50, 30, 81, 49), kBlue, kWhite);
}


TEST_F(DrawingTest, AlphaModeBlendsTheHighColourOverWhatIsThere)
{
	// The last component is the alpha, 72 of 255, which counts only because of the drawing mode
	// set below.
	FillView* view = new FillView(BRect(0, 0, 49, 49), "alpha", make_color(64, 64, 64, 72));
	fBack->AddChild(view);
	view->SetDrawingMode(B_OP_ALPHA);
	Show();

	// 255 + (64 - 255) * 72 / 255 = 201.07
	rgb_color blended = PixelAt(fWindow, 20, 20);
	EXPECT_NEAR(blended.red, 201, 1);
	EXPECT_NEAR(blended.green, 201, 1);
	EXPECT_NEAR(blended.blue, 201, 1);
	// Drawing it again over itself blends again: the mode really is alpha, not copy.
	fWindow->Call([&] {
		view->Draw(view->Bounds());
	});
	rgb_color twice = PixelAt(fWindow, 20, 20);
	// The second pass starts from the blended 201: 137 * 72 / 255 is about 39, which leaves 162.
	// Copying would give 64 both times.
	EXPECT_NEAR(twice.red, 201 + (64 - 201) * 72 / 255.0, 1);
}


TEST_F(DrawingTest, DrawingIsClippedToTheInvalidatedRectangle)
{
	FillView* view = new FillView(fWindow->Bounds(), "fill", kBlue, B_FOLLOW_ALL);
	fBack->AddChild(view);
	Show();
	ExpectRectExactly(fWindow, fWindow->Bounds(), kBlue, kBlue);

	fWindow->Call([&] {
		view->color = kGreen;
		// The view still fills its whole bounds in Draw(), so it is the clipping that keeps green
		// out of the rest.
		view->Invalidate(BRect(30, 40, 59, 49));
	});
	ExpectRectExactly(fWindow, BRect(30, 40, 59, 49), kGreen, kBlue);
	// The window's thread writes lastUpdate while drawing, so it is read under the window's lock.
	// It shows that Draw() was given just the invalid rectangle.
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_EQ(view->lastUpdate, BRect(30, 40, 59, 49));
	fWindow->Unlock();
}


TEST_F(DrawingTest, DrawingIsClippedToTheView)
{
	FillView* child = new FillView(BRect(20, 10, 39, 29), "child", kRed);
	child->fill = BRect(-100, -100, 500, 500);	// far larger than the view
	fBack->AddChild(child);
	Show();
	ExpectRectExactly(fWindow, BRect(20, 10, 39, 29), kRed, kWhite);
}


TEST_F(DrawingTest, ChildInsideParentIsClippedToTheParentToo)
{
	BView* parent = new BView(BRect(10, 10, 59, 39), "parent", B_FOLLOW_NONE, B_WILL_DRAW);
	parent->SetViewColor(kBlue);
	FillView* child = new FillView(BRect(40, 20, 99, 99), "child", kRed);
	parent->AddChild(child);
	fBack->AddChild(parent);
	Show();
	// The child reaches (40, 20) in the parent = (50, 30) in the window, and stops at the
	// parent's edges (59, 39).
	std::unique_ptr<BBitmap> grab = Grab(fWindow);
	EXPECT_EQ(PixelAt(grab.get(), 50, 30), kRed);
	EXPECT_EQ(PixelAt(grab.get(), 59, 39), kRed);
	EXPECT_EQ(PixelAt(grab.get(), 60, 39), kWhite);
	EXPECT_EQ(PixelAt(grab.get(), 59, 40), kWhite);
	// One pixel left of the child the parent's own colour shows, so the child starts exactly where
	// it should.
	EXPECT_EQ(PixelAt(grab.get(), 49, 30), kBlue);
}


TEST_F(DrawingTest, ParentsArePaintedBeforeTheirChildren)
{
	std::vector<std::string> order;
	struct OrderView : BView {
		OrderView(BRect frame, const char* name, std::vector<std::string>* log, rgb_color c)
			: BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW), log(log), color(c)
		{ SetViewColor(B_TRANSPARENT_COLOR); }
		void Draw(BRect) override
		{
			log->push_back(Name());
			SetHighColor(color);
			FillRect(Bounds());
		}
		// Points to the test's list, which the three views share, so the names land in it in the
		// order of drawing.
		std::vector<std::string>* log;
		rgb_color color;
	};
	OrderView* parent = new OrderView(BRect(0, 0, 99, 99), "parent", &order, kRed);
	OrderView* child = new OrderView(BRect(10, 10, 29, 29), "child", &order, kGreen);
	// Frames are relative to the parent, so this one covers (15, 15) to (19, 19) in the window.
	// The pixels checked below lie in one view each: (5, 5), (12, 12) and (16, 16).
	OrderView* grandchild = new OrderView(BRect(5, 5, 9, 9), "grandchild", &order, kBlue);
	child->AddChild(grandchild);
	parent->AddChild(child);
	fBack->AddChild(parent);
	Show();

	ASSERT_GE(order.size(), 3u);
	// Only the first round of drawing is compared, since the window may draw more than once. The
	// check above keeps the range within the list.
	EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3),
		(std::vector<std::string>{"parent", "child", "grandchild"}));
	std::unique_ptr<BBitmap> grab = Grab(fWindow);
	EXPECT_EQ(PixelAt(grab.get(), 5, 5), kRed);
	EXPECT_EQ(PixelAt(grab.get(), 12, 12), kGreen);
	EXPECT_EQ(PixelAt(grab.get(), 16, 16), kBlue);
}


TEST_F(DrawingTest, ViewColourIsPaintedBeforeDrawAndTransparentLeavesTheParent)
{
	// Without B_WILL_DRAW no Draw() is needed: the view colour alone must fill the area.
	BView* colored = new BView(BRect(0, 0, 9, 9), "colored", B_FOLLOW_NONE, 0);
	colored->SetViewColor(kGreen);
	BView* clear = new BView(BRect(20, 0, 29, 9), "clear", B_FOLLOW_NONE, B_WILL_DRAW);
	clear->SetViewColor(B_TRANSPARENT_COLOR);
	BView* hidden = new BView(BRect(40, 0, 49, 9), "hidden", B_FOLLOW_NONE, B_WILL_DRAW);
	hidden->SetViewColor(kRed);
	hidden->Hide();
	fBack->AddChild(colored);
	fBack->AddChild(clear);
	fBack->AddChild(hidden);
	Show();
	std::unique_ptr<BBitmap> grab = Grab(fWindow);
	EXPECT_EQ(PixelAt(grab.get(), 5, 5), kGreen);
	EXPECT_EQ(PixelAt(grab.get(), 25, 5), kWhite);
	EXPECT_EQ(PixelAt(grab.get(), 45, 5), kWhite);

	// Showing and hiding must each repaint the area without an explicit Invalidate(): first in the
	// view's red, then in the white of the view behind it.
	fWindow->Call([&] { hidden->Show(); });
	EXPECT_EQ(PixelAt(fWindow, 45, 5), kRed);
	fWindow->Call([&] { hidden->Hide(); });
	EXPECT_EQ(PixelAt(fWindow, 45, 5), kWhite);
}


struct FollowCase {
	uint32 mode;
	BRect frame;		// in a 200 x 100 window
	BRect afterGrowth;	// after the window grew by 40 x 20
};

class ResizingModeTest : public DrawingTest,
	public testing::WithParamInterface<FollowCase> {};

TEST_P(ResizingModeTest, ChildFollowsItsParentsEdges)
{
	// The child sits in fBack, which follows all edges of the window, so growing the window grows
	// the child's parent by the same amount.
	FillView* child = new FillView(GetParam().frame, "child", kRed, GetParam().mode);
	fBack->AddChild(child);
	Show();
	fWindow->Call([&] { fWindow->ResizeBy(40, 20); });

	ASSERT_TRUE(fWindow->Lock());
	// The right and bottom edges go from 199 and 99 to 239 and 119.
	EXPECT_EQ(fWindow->Bounds(), BRect(0, 0, 239, 119));
	EXPECT_EQ(child->Frame(), GetParam().afterGrowth);
	fWindow->Unlock();
	ExpectRectExactly(fWindow, GetParam().afterGrowth, kRed, kWhite);
}

// With 40 x 20 pixels of growth, a child following the right edge moves by 40 (150 to 190), a
// centred one by half of the growth (80 to 100), and one following both sides keeps its left edge
// while its right one goes from 189 to 229.
INSTANTIATE_TEST_SUITE_P(Modes, ResizingModeTest, testing::Values(
	FollowCase{B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 10, 29, 29), BRect(10, 10, 29, 29)},
	FollowCase{B_FOLLOW_RIGHT | B_FOLLOW_TOP, BRect(150, 10, 179, 29),
		BRect(190, 10, 219, 29)},
	FollowCase{B_FOLLOW_H_CENTER | B_FOLLOW_TOP, BRect(80, 10, 119, 29),
		BRect(100, 10, 139, 29)},
	FollowCase{B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, BRect(10, 80, 189, 89),
		BRect(10, 100, 229, 109)},
	FollowCase{B_FOLLOW_LEFT | B_FOLLOW_V_CENTER, BRect(0, 40, 9, 59),
		BRect(0, 50, 9, 69)},
	FollowCase{B_FOLLOW_ALL, BRect(10, 10, 189, 89), BRect(10, 10, 229, 109)},
	FollowCase{B_FOLLOW_NONE, BRect(10, 10, 29, 29), BRect(10, 10, 29, 29)}));


TEST_F(DrawingTest, WindowResizeToGivesBoundsOfThatSizeAndABackingStoreToMatch)
{
	Show();
	// ResizeTo() takes extents, not pixel counts, so the window becomes 301 x 151 pixels and (300,
	// 150) is its last one.
	fWindow->Call([&] { fWindow->ResizeTo(300, 150); });
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_EQ(fWindow->Bounds(), BRect(0, 0, 300, 150));
	EXPECT_EQ(fWindow->Frame(), BRect(100, 100, 400, 250));
	EXPECT_EQ(fBack->Frame(), BRect(0, 0, 300, 150));
	fWindow->Unlock();
	std::unique_ptr<BBitmap> grab = Grab(fWindow);
	ASSERT_NE(grab, nullptr);
	EXPECT_EQ(grab->Bounds(), BRect(0, 0, 300, 150));
	EXPECT_EQ(PixelAt(grab.get(), 300, 150), kWhite);
}


TEST_F(DrawingTest, UpdateIfNeededPresentsBeforeTheHandlerReturns)
{
	FillView* view = new FillView(BRect(0, 0, 19, 19), "tile", kBlue);
	fBack->AddChild(view);
	Show();

	rgb_color withoutUpdate;
	rgb_color withUpdate;
	fWindow->Call([&] {
		view->color = kGreen;
		view->Invalidate();
		// Invalidate() just marks the area. The handler has not returned yet, so the display still
		// has the old blue. UpdateIfNeeded() then draws and presents before it returns, which the
		// second reading shows.
		withoutUpdate = PixelAt(fWindow, 5, 5);
		fWindow->UpdateIfNeeded();
		withUpdate = PixelAt(fWindow, 5, 5);
		EXPECT_FALSE(fWindow->NeedsUpdate());
	});
	EXPECT_EQ(withoutUpdate, kBlue);
	EXPECT_EQ(withUpdate, kGreen);
}


TEST_F(DrawingTest, UpdatesWaitWhileDisabled)
{
	FillView* view = new FillView(BRect(0, 0, 19, 19), "tile", kBlue);
	fBack->AddChild(view);
	Show();
	rgb_color whileDisabled;
	fWindow->Call([&] {
		fWindow->DisableUpdates();
		view->color = kGreen;
		view->Invalidate();
		// Has no effect while updates are disabled, but the invalid area is not forgotten: it is
		// repainted once they are enabled again.
		fWindow->UpdateIfNeeded();
		whileDisabled = PixelAt(fWindow, 5, 5);
		fWindow->EnableUpdates();
	});
	EXPECT_EQ(whileDisabled, kBlue);
	EXPECT_EQ(PixelAt(fWindow, 5, 5), kGreen);
}


TEST_F(DrawingTest, OwnDrawCalledOutsideAnUpdateIsPresented)
{
	FillView* view = new FillView(BRect(10, 10, 29, 29), "led", kBlue);
	fBack->AddChild(view);
	Show();

	// From the window's thread, as the game's displays repaint themselves.
	fWindow->Call([&] {
		view->color = kGreen;
		// Draw() is called directly, with no Invalidate(), so what it draws must reach the display
		// by itself.
		view->Draw(view->Bounds());
	});
	ExpectRectExactly(fWindow, BRect(10, 10, 29, 29), kGreen, kWhite);

	// From another thread holding the lock: presented at once, no message involved.
	ASSERT_TRUE(fWindow->Lock());
	view->color = kRed;
	view->fill = BRect(-5, -5, 100, 100);	// still clipped to the view
	view->Draw(view->Bounds());
	fWindow->Unlock();
	ExpectRectExactly(fWindow, BRect(10, 10, 29, 29), kRed, kWhite);
}


TEST_F(DrawingTest, StateSetInsideDrawReachesTheNextDrawingCall)
{
	struct StateView : BView {
		StateView(BRect frame) : BView(frame, "state", B_FOLLOW_NONE, B_WILL_DRAW)
			{ SetViewColor(B_TRANSPARENT_COLOR); }
		void Draw(BRect) override
		{
			SetHighColor(kRed);
			FillRect(BRect(0, 0, 9, 9));
			SetHighColor(kBlue);
			FillRect(BRect(10, 0, 19, 9));
			SetLowColor(kGreen);
			FillRect(BRect(20, 0, 29, 9), B_SOLID_LOW);
			// Inverting the white underneath gives black, which is the colour expected at (45, 15)
			// below.
			SetDrawingMode(B_OP_INVERT);
			FillRect(BRect(30, 0, 39, 9));
			// Back to copying, as the lines would otherwise invert what is under them and not come
			// out red.
			SetDrawingMode(B_OP_COPY);
			SetHighColor(kRed);
			SetPenSize(3);
			StrokeLine(BPoint(40, 5), BPoint(60, 5));
			SetPenSize(1);
			StrokeLine(BPoint(40, 20), BPoint(60, 20));
		}
	};
	fBack->AddChild(new StateView(BRect(10, 10, 109, 49)));
	Show();
	EXPECT_EQ(PixelAt(fWindow, 15, 15), kRed);
	EXPECT_EQ(PixelAt(fWindow, 25, 15), kBlue);
	EXPECT_EQ(PixelAt(fWindow, 35, 15), kGreen);
	EXPECT_EQ(PixelAt(fWindow, 45, 15), make_color(0, 0, 0));
	// Counts the red pixels down column 60, which crosses both lines in the middle. The view
	// starts at y 10, so the thick line lies around row 15 and the thin one at row 30; row 25
	// separates the two counts.
	int32 thick = 0;
	int32 thin = 0;
	for (int32 y = 10; y < 50; y++) {
		if (PixelAt(fWindow, 60, y) == kRed)
			(y < 25 ? thick : thin)++;
	}
	EXPECT_EQ(thick, 3);
	EXPECT_EQ(thin, 1);
}


TEST_F(DrawingTest, AViewDrawnInsideAnothersDrawLeavesThatViewsStateAlone)
{
	BView* other = new BView(BRect(150, 50, 169, 69), "other", B_FOLLOW_NONE, 0);
	// With a view colour of its own, this view would paint over the blue when its turn in the
	// update comes, as it is added after the outer one.
	other->SetViewColor(B_TRANSPARENT_COLOR);
	struct OuterView : BView {
		OuterView(BRect frame, BView* o) : BView(frame, "outer", B_FOLLOW_NONE, B_WILL_DRAW),
			other(o) { SetViewColor(B_TRANSPARENT_COLOR); }
		void Draw(BRect) override
		{
			SetHighColor(kRed);
			FillRect(BRect(0, 0, 9, 9));
			// Drawing in another view in the middle of this one's Draw() must switch colour,
			// origin and clipping, and switch them back for the next call here.
			other->SetHighColor(kBlue);
			other->FillRect(BRect(-100, -100, 100, 100));	// clipped to the other view
			// Still at this view's origin, in its colour.
			FillRect(BRect(10, 0, 19, 9));
		}
		BView* other;
	};
	fBack->AddChild(new OuterView(BRect(20, 20, 119, 69), other));
	fBack->AddChild(other);
	Show();

	std::unique_ptr<BBitmap> grab = Grab(fWindow);
	ASSERT_NE(grab, nullptr);
	BRect otherRect(150, 50, 169, 69);
	// The two fills lie side by side, each 10 x 10 pixels from the view's corner at (20, 20), so
	// together they cover x 20 to 39 and y 20 to 29.
	BRect outerFills(20, 20, 39, 29);
	int32 wrong = 0;
	for (int32 y = 0; y < 100; y++) {
		for (int32 x = 0; x < 200; x++) {
			rgb_color expected = otherRect.Contains(BPoint(x, y)) ? kBlue
				: outerFills.Contains(BPoint(x, y)) ? kRed : kWhite;
			if (PixelAt(grab.get(), x, y) != expected && wrong++ < 5)
				ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
		}
	}
	EXPECT_EQ(wrong, 0);
}


TEST_F(DrawingTest, DrawingOutsideAnUpdateFollowsMovesAndHidingBetweenCalls)
{
	FillView* view = new FillView(BRect(10, 10, 29, 29), "led", kBlue);
	fBack->AddChild(view);
	Show();

	// No repaint in between: only the view's own drawing reaches the screen.
	fWindow->Call([&] {
		// Keeps the window from repainting what MoveBy() and Hide() uncover, so that stale pixels
		// stay visible for the checks.
		fWindow->DisableUpdates();
		view->color = kGreen;
		view->Draw(view->Bounds());
		view->MoveBy(40, 0);
		view->Draw(view->Bounds());
	});
	// The first drawing stays at the old place and the second lands 40 pixels further right, at x
	// 50 to 69. Pixel 75 would be green only if the move were counted twice or the clipping were
	// off.
	EXPECT_EQ(PixelAt(fWindow, 15, 15), kGreen);
	EXPECT_EQ(PixelAt(fWindow, 55, 15), kGreen);
	EXPECT_EQ(PixelAt(fWindow, 75, 15), kWhite);

	fWindow->Call([&] {
		view->Draw(view->Bounds());
		view->color = kRed;
		view->Hide();
		// A hidden view's drawing must not reach the display, so the green of the call before
		// Hide() remains.
		view->Draw(view->Bounds());
	});
	EXPECT_EQ(PixelAt(fWindow, 55, 15), kGreen);

	// The repaint put off until now clears both places: the view has left the first one and is
	// hidden at the second.
	fWindow->Call([&] { fWindow->EnableUpdates(); });
	Idle();
	EXPECT_EQ(PixelAt(fWindow, 15, 15), kWhite);
	EXPECT_EQ(PixelAt(fWindow, 55, 15), kWhite);
}


TEST_F(DrawingTest, InvalidateFromAnotherThreadIsRepaintedByTheWindow)
{
	FillView* view = new FillView(BRect(0, 0, 19, 19), "tile", kBlue);
	fBack->AddChild(view);
	Show();
	ASSERT_TRUE(fWindow->Lock());
	view->color = kGreen;
	view->Invalidate();
	// The lock must be released before waiting, as the window's thread needs it to repaint.
	fWindow->Unlock();
	Idle();
	EXPECT_EQ(PixelAt(fWindow, 5, 5), kGreen);
}


TEST_F(DrawingTest, TextIsDrawnInTheHighColourOnItsBaseline)
{
	struct TextView : BView {
		TextView(BRect frame) : BView(frame, "text", B_FOLLOW_NONE, B_WILL_DRAW) {}
		void Draw(BRect) override
		{
			SetHighColor(0, 0, 0);
			DrawString("HHHH", BPoint(5, 20));
			// DrawString() leaves the pen behind the last letter, on the baseline.
			pen = PenLocation();
		}
		BPoint pen;
	};
	TextView* view = new TextView(BRect(0, 0, 99, 29));
	view->SetViewColor(kWhite);
	fBack->AddChild(view);
	Show();

	std::unique_ptr<BBitmap> grab = Grab(fWindow);
	int32 dark = 0;
	int32 darkBelowBaseline = 0;
	for (int32 y = 0; y < 30; y++) {
		for (int32 x = 0; x < 100; x++) {
			// Edges of letters may be smoothed to greys, so a pixel counts as text when it is
			// darker than the middle.
			if (PixelAt(grab.get(), x, y).red < 128) {
				dark++;
				// The baseline is row 20. One row below it is tolerated, and from row 22 on there
				// must be no text.
				if (y > 21)
					darkBelowBaseline++;
			}
		}
	}
	EXPECT_GT(dark, 20);
	EXPECT_EQ(darkBelowBaseline, 0) << "capital H has no descender";
	ASSERT_TRUE(fWindow->Lock());
	// The pen starts at x 5 and moves by the width of the string, so measuring and drawing must
	// agree to within half a pixel.
	EXPECT_NEAR(view->pen.x, 5 + view->StringWidth("HHHH"), 0.5);
	EXPECT_EQ(view->pen.y, 20);
	fWindow->Unlock();
}


namespace {

// Lays translucent stripes over all of its bounds, children's areas included.
struct StripedView : BView {
	StripedView(BRect frame, const char* name, rgb_color viewColour)
		: BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW)
	{
		SetViewColor(viewColour);
	}
	void Draw(BRect) override
	{
		SetDrawingMode(B_OP_ALPHA);
		SetHighColor(make_color(10, 90, 160, 120));
		// The edges are inclusive, so each stripe is three pixels wide with four between: x 0 to
		// 2, 7 to 9, 14 to 16 and so on.
		for (float x = 0; x <= Bounds().right; x += 7)
			FillRect(BRect(x, 0, x + 2, Bounds().bottom));
		if (hideOnDraw != nullptr) {
			hideOnDraw->Hide();
			// Cleared so that it happens once: hiding leads to another repaint, and BView counts
			// Hide() calls, so a repeated one would take as many Show() calls to undo.
			hideOnDraw = nullptr;
		}
	}
	BView* hideOnDraw = nullptr;
};


// A child that shows a colour either as its view colour or, with a transparent view colour,
// by copying it over its bounds in Draw: the two must look the same wherever they lie.
BView*
Plain(BRect frame, const char* name, rgb_color colour, bool asViewColour)
{
	if (asViewColour) {
		BView* view = new BView(frame, name, B_FOLLOW_NONE, 0);
		view->SetViewColor(colour);
		return view;
	}
	return new FillView(frame, name, colour, B_FOLLOW_NONE);
}

}	// namespace


// Children that fill themselves cover what their parents put under them: the window looks
// the same as when the children paint their colour over everything there, for whole and
// partial updates, children cut by the parent's edge, nested and overlapping children.
TEST_F(DrawingTest, ChildrensViewColoursLookTheSameAsPaintingThemOverTheParent)
{
	const rgb_color kAmber = make_color(240, 170, 20);
	const rgb_color kHalf = make_color(200, 60, 90, 128);	// copied as it is, alpha too
	// Builds the same tree of views in either window. The flag alone decides whether the plain
	// views show their colour as a view colour or paint it in Draw(), so any difference between
	// the windows comes from that.
	auto build = [&](Window* window, bool asViewColour) {
		BView* back = new StripedView(window->Bounds(), "back", kWhite);
		window->AddChild(back);
		BView* panel = new StripedView(BRect(10, 10, 119, 79), "panel", kBlue);
		back->AddChild(panel);
		panel->AddChild(Plain(BRect(5, 5, 44, 24), "inside", kRed, asViewColour));
		// Reaches past the panel, which is 110 x 70 pixels, so it is cut after x 109 and y 69.
		panel->AddChild(Plain(BRect(90, 50, 149, 99), "cut", kGreen, asViewColour));
		BView* outer = Plain(BRect(20, 30, 69, 64), "outer", kAmber, asViewColour);
		panel->AddChild(outer);
		outer->AddChild(Plain(BRect(3, 3, 12, 12), "nested", kHalf, asViewColour));
		// Has no colour of its own, so its stripes must blend with the amber of the view it lies
		// in.
		outer->AddChild(new StripedView(BRect(30, 10, 44, 29), "see-through",
			B_TRANSPARENT_COLOR));
		// A later sibling that lies over the outer view and part of the see-through one, so the
		// order of siblings matters too.
		panel->AddChild(Plain(BRect(40, 40, 59, 59), "overlapping", kRed, asViewColour));
		BView* hidden = Plain(BRect(70, 5, 89, 24), "hidden", kGreen, asViewColour);
		panel->AddChild(hidden);
		// A hidden view covers nothing: the panel's blue and its stripes must be painted in this
		// area.
		hidden->Hide();
		back->AddChild(Plain(BRect(150, 20, 189, 89), "beside", kAmber, asViewColour));
	};

	Window* reference = new Window(kFrame);
	build(reference, false);
	WindowPtr shownReference = ShowWindow(reference);
	fWindow->Lock();
	// RemoveChild() hands the view back to the caller, so it has to be deleted here. The striped
	// view built next takes its place as the window's first child.
	fWindow->RemoveChild(fBack);
	delete fBack;
	fBack = nullptr;
	build(fWindow, true);
	fWindow->Unlock();
	Show();

	auto expectSame = [&](const char* when) {
		SCOPED_TRACE(when);
		std::unique_ptr<BBitmap> expected = Grab(reference);
		std::unique_ptr<BBitmap> actual = Grab(fWindow);
		// A failed ASSERT leaves just this lambda, not the test, so the later comparisons still
		// run.
		ASSERT_NE(expected, nullptr);
		ASSERT_NE(actual, nullptr);
		int32 wrong = 0;
		for (int32 y = 0; y <= expected->Bounds().IntegerHeight(); y++) {
			for (int32 x = 0; x <= expected->Bounds().IntegerWidth(); x++) {
				rgb_color want = PixelAt(expected.get(), x, y);
				rgb_color got = PixelAt(actual.get(), x, y);
				if (want != got && wrong++ < 5)
					ADD_FAILURE() << "(" << x << ", " << y << ") is " << got << ", not " << want;
			}
		}
		EXPECT_EQ(wrong, 0);
	};
	expectSame("whole window");

	// Partial updates that cut through children and their parents.
	const BRect parts[] = {BRect(0, 0, 40, 40), BRect(33, 12, 101, 70), BRect(95, 55, 199, 99)};
	for (const BRect& part : parts) {
		// Both windows get the same partial update before they are compared. The first child
		// starts at the window's corner, so the parts are in window coordinates as well.
		for (Window* window : {reference, static_cast<Window*>(fWindow)})
			window->Call([&] { window->ChildAt(0)->Invalidate(part); });
		expectSame("part");
	}
}


// A parent's Draw() that hides a filled child uncovers its area, which then shows the parent.
TEST_F(DrawingTest, AChildHiddenByItsParentsDrawUncoversTheParent)
{
	StripedView* parent = new StripedView(BRect(0, 0, 99, 59), "parent", kBlue);
	BView* child = new BView(BRect(10, 10, 39, 39), "child", B_FOLLOW_NONE, 0);
	child->SetViewColor(kRed);
	parent->AddChild(child);
	fBack->AddChild(parent);
	Show();
	ASSERT_EQ(PixelAt(fWindow, 12, 12), kRed);

	// Pixel (12, 12) lies between two stripes, (14, 12) on one.
	fWindow->Call([&] {
		// The child is still visible when this update starts and disappears in the middle of it,
		// so its area has to be painted with the parent's colour and stripes after all.
		parent->hideOnDraw = child;
		parent->Invalidate();
	});
	EXPECT_EQ(PixelAt(fWindow, 12, 12), kBlue);
	// Neither plain blue nor red: the stripe is there, blended over the parent's colour.
	EXPECT_NE(PixelAt(fWindow, 14, 12), kBlue);
	EXPECT_NE(PixelAt(fWindow, 14, 12), kRed);
}


TEST_F(DrawingTest, ALargeUpdateComesInBandsEachDrawnBeforeItIsHandedOver)
{
	FillView* view = new FillView(fWindow->Bounds(), "field", kBlue, B_FOLLOW_ALL);
	fBack->AddChild(view);
	Show();
	BPrivate::HeadlessDisplay* screen = Screen();
	// Turns the bands off again however the test ends, also when an ASSERT returns early, since
	// the screen is not part of this fixture and outlives the test.
	struct BandsOff {
		BPrivate::HeadlessDisplay* screen;
		~BandsOff() { screen->SetBandPixels(0); }
	} bandsOff = {screen};
	// 20,000 pixels: ten bands' worth, but never more than eight bands.
	screen->SetBandPixels(2000);

	struct Case {
		BRect	invalid;
		int32	bands;		// handed over before the last part
		// One more than the bands, because the last part is drawn as well but goes out with the
		// final present.
		int32	draws;
	} cases[] = {
		{fWindow->Bounds(), 7, 8},
		{BRect(10, 10, 29, 29), 0, 1},		// too small to split
		{BRect(0, 0, 199, 29), 2, 3},		// 6,000 pixels: three bands
	};
	// Each round paints a colour that its area does not show yet, so pixels left from the round
	// before are noticed.
	rgb_color colors[] = {kGreen, kRed, kBlue};
	for (size_t i = 0; i < std::size(cases); i++) {
		const Case& c = cases[i];
		SCOPED_TRACE(i);
		BPrivate::HeadlessSurfaceInfo before;
		ASSERT_TRUE(screen->GetSurfaceInfo(fWindow, &before));
		int32 drawsBefore = 0;
		fWindow->Call([&] {
			drawsBefore = view->draws;
			view->color = colors[i];
			view->Invalidate(c.invalid);
			// Finishes the whole update inside the call, so the counters read afterwards cover
			// exactly this one.
			fWindow->UpdateIfNeeded();
		});
		BPrivate::HeadlessSurfaceInfo after;
		ASSERT_TRUE(screen->GetSurfaceInfo(fWindow, &after));
		// The counters keep running over the surface's life, so each case compares the difference.
		// However many bands there are, the update ends in a single present.
		EXPECT_EQ(after.bands - before.bands, c.bands);
		EXPECT_EQ(after.presents - before.presents, 1);
		fWindow->Call([&] { EXPECT_EQ(view->draws - drawsBefore, c.draws); });

		// The display takes each band's pixels as it comes: a band handed over before it
		// was drawn would still show the old colour.
		std::unique_ptr<BBitmap> grab = Grab(fWindow);
		ASSERT_NE(grab, nullptr);
		int32 wrong = 0;
		for (int32 y = int32(c.invalid.top); y <= int32(c.invalid.bottom); y++) {
			for (int32 x = int32(c.invalid.left); x <= int32(c.invalid.right); x++)
				wrong += PixelAt(grab.get(), x, y) != colors[i];
		}
		EXPECT_EQ(wrong, 0);
	}
}

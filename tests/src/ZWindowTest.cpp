/*
 * Checks how a ZWindow places itself, centred or pulled back onto the screen, and how its
 * background view and colour behave. The fixture fixes the screen at 1024 by 768, and the expected
 * positions are worked out from that. Most tests never show their window and call its hooks
 * directly under its lock. The show test lets the display go idle before it reads a frame.
 */
#include "ZWindow.h"

#include "DialogTestSupport.h"

#include <Autolock.h>
#include <InterfaceDefs.h>
#include <View.h>

#include <gtest/gtest.h>

namespace {

// The window system places windows on whole pixels, so a computed half-pixel position may
// land on either neighbour.
void
ExpectPlacedAt(BWindow* window, BPoint expected)
{
	EXPECT_NEAR(window->Frame().left, expected.x, 0.5f);
	EXPECT_NEAR(window->Frame().top, expected.y, 0.5f);
}

class ZWindowTest : public testing::Test {
protected:
	void SetUp() override
	{
		DialogTest::EnsureApplication();
		// Set again for each test, because one of them enlarges the screen.
		DialogTest::Screen()->SetScreenSize(1024, 768);
	}

	// A dialog base that is never shown, so the test thread can drive it directly.
	ZWindow* MakeWindow(BRect frame)
	{
		ZWindow* window = new ZWindow(frame, "dialog", B_TITLED_WINDOW, B_NOT_RESIZABLE);
		// Remembered for TearDown, which closes the window; tests must not delete it.
		fWindows.push_back(window);
		return window;
	}

	void TearDown() override
	{
		for (ZWindow* window : fWindows) {
			// Quit needs the window locked and deletes it, so the lock is not released here.
			window->Lock();
			window->Quit();
		}
	}

	std::vector<ZWindow*> fWindows;
};

}	// namespace

TEST_F(ZWindowTest, CentresOnTheMainScreen)
{
	ZWindow* window = MakeWindow(BRect(0, 0, 200, 150));
	BAutolock lock(window);
	window->MoveToCenter();
	// The screen's edges run to 1023 and 767, so this is (1023 - 200) / 2 and (767 - 150) / 2.
	ExpectPlacedAt(window, BPoint(411.5f, 308.5f));
}

TEST_F(ZWindowTest, WindowLargerThanTheScreenCentresNoFurtherThanItsTopLeftCorner)
{
	// Each axis is held at 0 on its own. A width of 1500 would give (1023 - 1500) / 2 = -238.5, so
	// left becomes 0 while top is still centred at 308.5.
	const struct {
		BRect	frame;
		BPoint	expected;
	} kCases[] = {
		{BRect(0, 0, 1500, 150), BPoint(0, 308.5f)},
		{BRect(0, 0, 200, 900), BPoint(411.5f, 0)},
		{BRect(0, 0, 3000, 3000), BPoint(0, 0)},
	};
	for (const auto& test : kCases) {
		ZWindow* window = MakeWindow(test.frame);
		BAutolock lock(window);
		window->MoveToCenter();
		ExpectPlacedAt(window, test.expected);
	}
}

TEST_F(ZWindowTest, ShowCentresOnlyWhenAsked)
{
	ZWindow* plain = MakeWindow(BRect(40, 50, 240, 200));
	EXPECT_FALSE(plain->IsCenteredOnShow());
	plain->Show();
	// The position is read only once showing has settled, so a late move would be noticed.
	DialogTest::Screen()->WaitUntilIdle();
	{
		BAutolock lock(plain);
		EXPECT_EQ(plain->Frame().LeftTop(), BPoint(40, 50));
	}

	ZWindow* centred = MakeWindow(BRect(40, 50, 240, 200));
	centred->MakeCenteredOnShow(true);
	EXPECT_TRUE(centred->IsCenteredOnShow());
	centred->Show();
	DialogTest::Screen()->WaitUntilIdle();
	BAutolock lock(centred);
	ExpectPlacedAt(centred, BPoint(411.5f, 308.5f));
}

TEST_F(ZWindowTest, WorkspaceActivationPullsTheWindowBackOnScreen)
{
	// The limits behind the expected values: top is at least 25, left is at most 988, which is 35
	// short of the right edge at 1023, and the right edge is at least 25. A window 250 wide at
	// -300 ends at -50, so it moves to -225 and ends at 25.
	struct Case {
		BRect frame;
		BPoint expected;
	};
	const Case cases[] = {
		{BRect(100, 10, 300, 160), BPoint(100, 25)},		// too high: top margin
		{BRect(1000, 10, 1200, 160), BPoint(988, 25)},		// too high and too far right
		{BRect(1000, 300, 1200, 450), BPoint(988, 300)},	// too far right
		{BRect(988, 300, 1188, 450), BPoint(988, 300)},		// exactly at the right limit
		{BRect(100, 25, 300, 175), BPoint(100, 25)},		// exactly at the top margin
		{BRect(-300, 300, -50, 450), BPoint(-225, 300)},	// off to the left
		{BRect(-200, 300, 50, 450), BPoint(-200, 300)},		// 50 units still visible
		{BRect(100, 300, 300, 450), BPoint(100, 300)}		// on screen
	};
	for (const Case& c : cases) {
		ZWindow* window = MakeWindow(c.frame);
		BAutolock lock(window);
		window->WorkspaceActivated(0, true);
		EXPECT_EQ(window->Frame().LeftTop(), c.expected)
			<< c.frame.left << "," << c.frame.top;
	}
}

TEST_F(ZWindowTest, WindowBelowTheScreenComesBackButNeverLowerThanItsEdge)
{
	// One window starts just below the screen and one far below it. The checks accept a range for
	// top, but left must stay untouched.
	for (float top : {800.0f, 5000.0f}) {
		ZWindow* window = MakeWindow(BRect(100, top, 300, top + 150));
		BAutolock lock(window);
		window->ScreenChanged(BRect(0, 0, 1023, 767), B_RGB32);
		EXPECT_LE(window->Frame().top, 768);
		EXPECT_GE(window->Frame().top, 25);
		EXPECT_EQ(window->Frame().left, 100);
	}
}

TEST_F(ZWindowTest, DeactivationChangesNothing)
{
	ZWindow* window = MakeWindow(BRect(100, 10, 300, 160));
	BAutolock lock(window);
	// The frame is one that activation would move down to 25, so staying at 10 shows that the flag
	// is respected.
	window->WorkspaceActivated(0, false);
	EXPECT_EQ(window->Frame().LeftTop(), BPoint(100, 10));
}

TEST_F(ZWindowTest, ScreenChangeRereadsTheScreen)
{
	ZWindow* window = MakeWindow(BRect(1000, 300, 1200, 450));
	// The screen grows after the window was made. With the old width, left would be pulled from
	// 1000 to 988; the new centre is (1599 - 200) / 2 and (1199 - 150) / 2.
	DialogTest::Screen()->SetScreenSize(1600, 1200);
	BAutolock lock(window);
	window->ScreenChanged(BRect(0, 0, 1599, 1199), B_RGB32);
	EXPECT_EQ(window->Frame().LeftTop(), BPoint(1000, 300));
	window->MoveToCenter();
	ExpectPlacedAt(window, BPoint(699.5f, 524.5f));
}

TEST_F(ZWindowTest, BackgroundViewCoversTheWindowInPanelColour)
{
	ZWindow* window = MakeWindow(BRect(0, 0, 200, 150));
	BAutolock lock(window);
	BView* background = window->GetBackgroundView();
	ASSERT_NE(background, nullptr);
	EXPECT_EQ(window->FindView("background_view"), background);
	EXPECT_EQ(background->Frame(), window->Bounds());
	EXPECT_EQ(background->ResizingMode(), static_cast<uint32>(B_FOLLOW_ALL));
	EXPECT_EQ(window->GetBackgroundColor(), ui_color(B_PANEL_BACKGROUND_COLOR));
	EXPECT_NE(window->Flags() & B_ASYNCHRONOUS_CONTROLS, 0u);

	// Three components give an opaque colour, while an rgb_color keeps its own alpha, here 4.
	window->SetBackgroundColor(10, 20, 30);
	EXPECT_EQ(window->GetBackgroundColor(), make_color(10, 20, 30, 255));
	window->SetBackgroundColor(make_color(1, 2, 3, 4));
	EXPECT_EQ(window->GetBackgroundColor(), make_color(1, 2, 3, 4));
}

TEST_F(ZWindowTest, BackgroundFollowsAResize)
{
	ZWindow* window = MakeWindow(BRect(0, 0, 200, 150));
	BAutolock lock(window);
	window->ResizeTo(320, 240);
	// The view's frame is in window coordinates, so it starts at 0, 0 and takes the new width and
	// height.
	EXPECT_EQ(window->GetBackgroundView()->Frame(), BRect(0, 0, 320, 240));
}

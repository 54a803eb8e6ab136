/*
 * Opens an AboutWindow on a screen of fixed size and checks its place, its picture and how it
 * reacts to clicks. Open() shows the window and waits for the screen to settle before a test looks
 * at it. The tests never delete the window; they make it quit and wait until it is gone.
 */
#include "AboutWindow.h"

#include "DialogTestSupport.h"

#include <Autolock.h>
#include <Bitmap.h>
#include <InterfaceDefs.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

class AboutWindowTest : public testing::Test {
protected:
	void SetUp() override
	{
		DialogTest::EnsureApplication();
		// The coordinates in the tests depend on this size.
		DialogTest::Screen()->SetScreenSize(1024, 768);
	}

	AboutWindow* Open()
	{
		AboutWindow* window = new AboutWindow();
		window->Show();
		EXPECT_TRUE(DialogTest::Screen()->WaitUntilIdle());
		return window;
	}
};

}	// namespace

TEST_F(AboutWindowTest, BorderlessPictureInTheMiddleOfTheScreen)
{
	AboutWindow* window = Open();
	{
		// The window runs in its own thread, so its state is read under its lock. The block
		// releases the lock before the screen is grabbed.
		BAutolock lock(window);
		// A 400 x 300 window in the middle: (1024 - 400) / 2 = 312 and (768 - 300) / 2 = 234. The
		// far edges are inclusive.
		EXPECT_EQ(window->Frame(), BRect(312, 234, 711, 533));
		EXPECT_EQ(window->Look(), B_NO_BORDER_WINDOW_LOOK);
		EXPECT_EQ(window->Feel(), B_MODAL_APP_WINDOW_FEEL);
		EXPECT_NE(window->FindView("AboutView"), nullptr);
	}
	// Something other than the plain view colour is on screen: the picture.
	std::unique_ptr<BBitmap> pixels(DialogTest::Screen()->GrabWindow(window));
	ASSERT_NE(pixels, nullptr);
	int differing = 0;
	for (int32 y = 0; y < 300; y += 10) {
		for (int32 x = 0; x < 400; x += 10) {
			rgb_color p = TestKit::PixelAt(pixels.get(), x, y);
			if (p.red != 126 || p.green != 126 || p.blue != 190)
				differing++;
		}
	}
	// The loops sample 40 * 30 = 1200 points, so more than half must differ.
	EXPECT_GT(differing, 600);
	window->PostMessage(B_QUIT_REQUESTED);
	DialogTest::WaitUntilGone(window);
}

TEST_F(AboutWindowTest, AnyButtonClosesIt)
{
	for (uint32 button : {B_PRIMARY_MOUSE_BUTTON, B_SECONDARY_MOUSE_BUTTON,
			B_TERTIARY_MOUSE_BUTTON}) {
		AboutWindow* window = Open();
		DialogTest::Screen()->Click(BPoint(400, 300), button);
		EXPECT_TRUE(DialogTest::WaitUntilGone(window))
			<< button;
	}
}

namespace {

class ClickCounter : public BView {
public:
	ClickCounter(BRect frame) : BView(frame, "counter", B_FOLLOW_ALL, B_WILL_DRAW) {}
	void MouseDown(BPoint) override { fClicks++; }
	// Atomic because the window's thread counts while the test's thread reads.
	std::atomic<int> fClicks{0};
};

}	// namespace

TEST_F(AboutWindowTest, OtherWindowsTakeNoInputWhileItIsOpen)
{
	BWindow* other = new BWindow(BRect(0, 0, 200, 150), "other", B_TITLED_WINDOW, 0);
	ClickCounter* counter = new ClickCounter(other->Bounds());
	other->AddChild(counter);
	other->Show();
	ASSERT_TRUE(DialogTest::Screen()->WaitUntilIdle());
	DialogTest::Screen()->Click(BPoint(50, 50));
	ASSERT_TRUE(DialogTest::Screen()->WaitUntilIdle());
	// Shows that the click arrives here at all; otherwise an unchanged count below would prove
	// nothing.
	ASSERT_EQ(counter->fClicks, 1);

	AboutWindow* about = Open();
	DialogTest::Screen()->Click(BPoint(50, 50));
	ASSERT_TRUE(DialogTest::Screen()->WaitUntilIdle());
	EXPECT_EQ(counter->fClicks, 1);
	EXPECT_TRUE(DialogTest::WindowExists(about));

	// This point is inside the about window and closes it, after which the other window must take
	// clicks again.
	DialogTest::Screen()->Click(BPoint(500, 400));
	ASSERT_TRUE(DialogTest::WaitUntilGone(about));
	DialogTest::Screen()->Click(BPoint(50, 50));
	ASSERT_TRUE(DialogTest::Screen()->WaitUntilIdle());
	EXPECT_EQ(counter->fClicks, 2);
	other->PostMessage(B_QUIT_REQUESTED);
}

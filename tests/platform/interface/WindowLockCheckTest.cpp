// Debug builds stop a program that touches a view of a shown window without the window's lock
// (the window's thread may be drawing it at that moment); release builds do not check.
#include "WindowTestSupport.h"

#include <Window.h>

#include <gtest/gtest.h>

using namespace WindowTest;

namespace {

#ifndef NDEBUG

class WindowLockCheckTest : public testing::Test {
protected:
	void SetUp() override
	{
		// The other threads of this program must not be copied into the child that dies.
		GTEST_FLAG_SET(death_test_style, "threadsafe");
	}
};


// Makes a window with one view; shown when asked, then left to the caller.
BView*
MakeWindow(bool show)
{
	App();
	BWindow* window = new BWindow(BRect(50, 50, 149, 149), "checked", B_TITLED_WINDOW, 0);
	BView* view = new FillView(BRect(0, 0, 99, 99), "view", kRed);
	window->AddChild(view);
	if (show)
		TestKit::Show(window);
	return view;
}


TEST_F(WindowLockCheckTest, EveryWayToTouchAViewOfAShownWindowNeedsItsLock)
{
	// Each way reaches the window through a different door of the view.
	struct Case {
		const char*					what;
		std::function<void(BView*)>	touch;
	};
	const Case cases[] = {
		{ "invalidate", [](BView* view) { view->Invalidate(); } },
		{ "draw", [](BView* view) { view->FillRect(BRect(0, 0, 4, 4)); } },
		{ "drawing state", [](BView* view) { view->SetHighColor(kBlue); } },
		{ "geometry", [](BView* view) { view->MoveBy(1, 1); } },
	};
	for (const Case& test : cases) {
		EXPECT_DEATH({
			BView* view = MakeWindow(true);
			test.touch(view);
		}, "without its window's lock") << test.what;
	}
}


TEST_F(WindowLockCheckTest, WithTheLockOrBeforeTheFirstShowAViewMayBeTouched)
{
	BView* hidden = MakeWindow(false);
	BWindow* window = hidden->Window();
	// No thread of the window's runs yet: its maker sets it up.
	hidden->SetHighColor(kBlue);
	hidden->MoveBy(1, 1);
	hidden->Invalidate();
	TestKit::Show(window);

	ASSERT_TRUE(window->Lock());
	hidden->SetHighColor(kGreen);
	hidden->MoveBy(-1, -1);
	hidden->Invalidate();
	window->Unlock();
	EXPECT_TRUE(TestKit::Idle());
	TestKit::Close(window);
}

#endif	// NDEBUG

}	// namespace

// A display whose scale changes (windows gone to a denser screen) makes every window draw
// itself again at the new scale when it hears B_SCREEN_CHANGED.
#include "WindowTestSupport.h"

#include <AppDefs.h>
#include <Autolock.h>
#include <Bitmap.h>
#include <HeadlessDisplay.h>

#include <atomic>

using namespace WindowTest;

namespace {

// The headless screen, with a scale that can change while windows are shown.
class RescalingDisplay : public BPrivate::HeadlessDisplay {
public:
	virtual	int32			Scale() override { return scale.load(); }

			std::atomic<int32> scale{1};
};


// The size in pixels of what the display shows of the window.
BRect
ShownBounds(BWindow* window)
{
	std::unique_ptr<BBitmap> grab = Grab(window);
	return grab != nullptr ? grab->Bounds() : BRect();
}


TEST(WindowRescaleTest, ANewScaleDrawsTheWholeWindowAgainAtIt)
{
	RescalingDisplay display;
	BPrivate::SetDisplay(&display);
	App();
	{
		Window* window = new Window(BRect(100, 100, 199, 149));	// 100 x 50 units
		FillView* view = new FillView(window->Bounds(), "fill", kRed, B_FOLLOW_ALL);
		window->AddChild(view);
		WindowPtr shown = ShowWindow(window);
		ASSERT_TRUE(Idle());
		EXPECT_EQ(ShownBounds(window), BRect(0, 0, 99, 49));
		int32 drawsBefore = view->draws;

		// The same scale again: nothing to draw.
		window->PostMessage(B_SCREEN_CHANGED);
		ASSERT_TRUE(Idle());
		EXPECT_EQ(view->draws, drawsBefore);

		display.scale = 2;
		window->PostMessage(B_SCREEN_CHANGED);
		ASSERT_TRUE(Idle());
		EXPECT_GT(view->draws, drawsBefore);
		{
			BAutolock lock(window);
			// Drawn whole: the view's update covers all of it, in units.
			EXPECT_EQ(view->lastUpdate, window->Bounds());
		}
		std::unique_ptr<BBitmap> grab = Grab(window);
		ASSERT_NE(grab, nullptr);
		EXPECT_EQ(grab->Bounds(), BRect(0, 0, 199, 99));
		EXPECT_EQ(PixelAt(grab.get(), 199, 99), kRed);
	}
	BPrivate::SetDisplay(nullptr);
}

}	// namespace

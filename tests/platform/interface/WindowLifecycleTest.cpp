// Windows coming and going: closing, the view tree, geometry hooks, stacking on the screen,
// the screen itself and several windows at work at once.
#include "WindowTestSupport.h"

#include <Screen.h>

#include <AppPrivate.h>
#include <TimerClock.h>
#include <WindowPrivate.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

using namespace WindowTest;

namespace {

// Shared by the CountedViews of more than one test, so a test sets it back to zero just before the
// step it measures.
std::atomic<int32> sViewsDestroyed{0};

class CountedView : public BView {
public:
	CountedView(BRect frame, const char* name)
		: BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW) {}
	~CountedView() override { sViewsDestroyed++; }
};


class ClosingWindow : public Window {
public:
	// Keeps the caller's pointer and writes through it in the destructor, so the flag must outlive
	// the window.
	ClosingWindow(BRect frame, bool* destroyed)
		: Window(frame, "closing"), fDestroyed(destroyed) {}
	~ClosingWindow() override { *fDestroyed = true; }

	// Answers with whatever allowQuit holds at that moment, so a test can refuse first and agree
	// later. Both fields are atomic because the test thread uses them without the window's lock.
	bool QuitRequested() override
	{
		asked++;
		return allowQuit;
	}

	std::atomic<bool> allowQuit{true};
	std::atomic<int32> asked{0};

private:
	bool* fDestroyed;
};


// Records what the hooks are given, in the order they run. The vectors have no guard of their own,
// so the tests read them with the window locked.
class HookWindow : public Window {
public:
	HookWindow(BRect frame) : Window(frame, "hooks") {}

	void FrameMoved(BPoint where) override { moves.push_back(where); }
	void FrameResized(float width, float height) override
	{
		sizes.emplace_back(width, height);
	}
	void ScreenChanged(BRect frame, color_space) override { screens.push_back(frame); }
	void WorkspaceActivated(int32 workspace, bool active) override
	{
		workspaces.emplace_back(workspace, active);
	}

	std::vector<BPoint> moves;
	std::vector<std::pair<float, float>> sizes;
	std::vector<BRect> screens;
	std::vector<std::pair<int32, bool>> workspaces;
};

}	// namespace


TEST(WindowLifecycleTest, QuitRequestedClosesTheWindowAndDeletesItsViews)
{
	App();
	bool destroyed = false;
	ClosingWindow* window = new ClosingWindow(BRect(10, 10, 109, 109), &destroyed);
	BView* parent = new CountedView(BRect(0, 0, 49, 49), "parent");
	parent->AddChild(new CountedView(BRect(0, 0, 9, 9), "child"));
	window->AddChild(parent);
	window->AddChild(new CountedView(BRect(50, 50, 59, 59), "sibling"));
	window->Show();
	Idle();
	// Counted after Show() and Idle(), so the window about to close is included and the later
	// count must be exactly one less.
	int32 windowsBefore = be_app->CountWindows();
	sViewsDestroyed = 0;

	window->PostMessage(B_QUIT_REQUESTED);
	Idle();
	EXPECT_TRUE(destroyed);
	// Three views: the parent, the child inside it and the sibling. The child was never added to
	// the window directly, so it goes through its parent.
	EXPECT_EQ(sViewsDestroyed, 3);
	EXPECT_EQ(be_app->CountWindows(), windowsBefore - 1);
	// The point lay inside the closed window's frame, 10 to 109 both ways.
	EXPECT_EQ(Screen()->WindowAt(BPoint(50, 50)), nullptr) << "its surface is gone";
}


TEST(WindowLifecycleTest, RefusedQuitKeepsTheWindowAndItsViews)
{
	App();
	bool destroyed = false;
	ClosingWindow* window = new ClosingWindow(BRect(10, 10, 109, 109), &destroyed);
	window->AddChild(new CountedView(BRect(0, 0, 9, 9), "kept"));
	window->allowQuit = false;
	WindowPtr shown = ShowWindow(window);
	sViewsDestroyed = 0;

	window->PostMessage(B_QUIT_REQUESTED);
	Idle();
	EXPECT_EQ(window->asked, 1);
	EXPECT_FALSE(destroyed);
	EXPECT_EQ(sViewsDestroyed, 0);
	// The view tree belongs to a running window, so it is searched under the lock. That the lock
	// succeeds also shows the window is still alive.
	ASSERT_TRUE(window->Lock());
	EXPECT_NE(window->FindView("kept"), nullptr);
	EXPECT_FALSE(window->IsHidden());
	window->Unlock();
	EXPECT_EQ(Screen()->WindowAt(BPoint(50, 50)), window);

	// Agreed to before the pointer lets go, so nothing stands in the way of the close. The window
	// must be destroyed by the time reset() returns, since destroyed is read straight after it
	// without Idle().
	window->allowQuit = true;
	shown.reset();
	EXPECT_TRUE(destroyed);
}


TEST(WindowLifecycleTest, ViewTreeIsSearchedWholeAndKeepsItsOrder)
{
	App();
	Window* window = new Window(BRect(10, 10, 109, 109));
	BView* a = new BView(BRect(0, 0, 9, 9), "a", B_FOLLOW_NONE, 0);
	BView* b = new BView(BRect(0, 0, 9, 9), "b", B_FOLLOW_NONE, 0);
	BView* deep = new BView(BRect(0, 0, 9, 9), "deep", B_FOLLOW_NONE, 0);
	BView* first = new BView(BRect(0, 0, 9, 9), "first", B_FOLLOW_NONE, 0);
	b->AddChild(deep);
	window->AddChild(a);
	window->AddChild(b);
	// The second argument names the sibling to insert in front of, which makes the order first, a,
	// b.
	window->AddChild(first, a);	// before a

	EXPECT_EQ(window->CountChildren(), 3);
	EXPECT_EQ(window->ChildAt(0), first);
	EXPECT_EQ(window->ChildAt(1), a);
	// With three children the last index is 2; one past it gives null, not an error.
	EXPECT_EQ(window->ChildAt(3), nullptr);
	EXPECT_EQ(a->NextSibling(), b);
	EXPECT_EQ(b->NextSibling(), nullptr);
	EXPECT_EQ(window->FindView("deep"), deep);
	EXPECT_EQ(window->FindView("nothing"), nullptr);
	EXPECT_EQ(deep->Parent(), b);
	EXPECT_EQ(a->Parent(), nullptr) << "top-level views have no parent";
	EXPECT_EQ(deep->Window(), window);

	// Removing b takes its whole subtree along: deep can no longer be found from the window and
	// has lost its window too, though it is still b's child.
	EXPECT_TRUE(b->RemoveSelf());
	EXPECT_EQ(window->FindView("deep"), nullptr);
	EXPECT_EQ(deep->Window(), nullptr);
	EXPECT_EQ(b->Window(), nullptr);
	EXPECT_FALSE(window->RemoveChild(b));
	// A removed view belongs to the caller again. Deleting b deletes deep with it, so deep must
	// not be deleted separately.
	delete b;
	Close(window);
}


TEST(WindowLifecycleTest, AttachHooksRunParentsFirstAndAllAttachedChildrenFirst)
{
	App();
	std::vector<std::string> log;
	// Writes each hook call into the test's log, so that the order across views can be compared as
	// one list. The log must outlive the views.
	struct HookView : BView {
		HookView(const char* name, std::vector<std::string>* log)
			: BView(BRect(0, 0, 9, 9), name, B_FOLLOW_NONE, 0), log(log) {}
		void AttachedToWindow() override
		{
			log->push_back(std::string("attached ") + Name());
			// Noted inside the hook, to show that Window() already gives the new window when
			// AttachedToWindow() runs.
			attachedWindow = Window();
		}
		void AllAttached() override { log->push_back(std::string("all ") + Name()); }
		void DetachedFromWindow() override
		{
			log->push_back(std::string("detached ") + Name());
		}
		std::vector<std::string>* log;
		BWindow* attachedWindow = nullptr;
	};
	Window* window = new Window(BRect(10, 10, 109, 109));
	HookView* parent = new HookView("parent", &log);
	HookView* child = new HookView("child", &log);
	parent->AddChild(child);
	EXPECT_TRUE(log.empty()) << "no hooks before there is a window";
	window->AddChild(parent);
	// Two passes over the subtree: AttachedToWindow() goes down, parent before child, then
	// AllAttached() comes back up. A view in AllAttached() can therefore count on its children
	// having finished theirs.
	EXPECT_EQ(log, (std::vector<std::string>{"attached parent", "attached child",
		"all child", "all parent"}));
	EXPECT_EQ(child->attachedWindow, window);
	log.clear();
	window->RemoveChild(parent);
	// Detaching goes parent first as well, not in the reverse of attaching.
	EXPECT_EQ(log, (std::vector<std::string>{"detached parent", "detached child"}));
	delete parent;
	Close(window);
}


TEST(WindowLifecycleTest, MovingAndResizingReachTheScreenAndTheHooks)
{
	App();
	HookWindow* window = new HookWindow(BRect(50, 60, 249, 159));
	WindowPtr shown = ShowWindow(window);
	window->Call([&] {
		window->MoveTo(300, 200);
		window->ResizeTo(99, 49);
		window->SetTitle("renamed");
	});
	BPrivate::HeadlessSurfaceInfo info;
	ASSERT_TRUE(Screen()->GetSurfaceInfo(window, &info));
	// ResizeTo() takes extents, not pixel counts: 300 + 99 = 399 and 200 + 49 = 249, a window of
	// 100 by 50 pixels.
	EXPECT_EQ(info.frame, BRect(300, 200, 399, 249));
	EXPECT_EQ(info.title, "renamed");
	EXPECT_TRUE(info.visible);

	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(window->Frame(), BRect(300, 200, 399, 249));
	EXPECT_STREQ(window->Title(), "renamed");
	// Comparing the whole vector also proves that one MoveTo() gives one FrameMoved(), with no
	// extra call from showing or resizing the window.
	EXPECT_EQ(window->moves, (std::vector<BPoint>{BPoint(300, 200)}));
	ASSERT_EQ(window->sizes.size(), 1u);
	EXPECT_EQ(window->sizes[0], std::make_pair(99.0f, 49.0f));
	// The window's left top is now (300, 200), so (1, 2) becomes (301, 202), and the reverse takes
	// it off again.
	EXPECT_EQ(window->ConvertToScreen(BPoint(1, 2)), BPoint(301, 202));
	EXPECT_EQ(window->ConvertFromScreen(BPoint(301, 202)), BPoint(1, 2));
	window->Unlock();

	// The window manager moving the window is reported the same way.
	BMessage moved(B_WINDOW_MOVED);
	moved.AddPoint("where", BPoint(10, 20));
	window->PostMessage(&moved);
	Idle();
	ASSERT_TRUE(window->Lock());
	// MoveTo() was not called this time: the message alone has to update the stored frame as well
	// as run the hook.
	EXPECT_EQ(window->Frame().LeftTop(), BPoint(10, 20));
	EXPECT_EQ(window->moves.back(), BPoint(10, 20));
	window->Unlock();
}


TEST(WindowLifecycleTest, ViewConvertsBetweenItsParentItsWindowAndTheScreen)
{
	App();
	Window* window = new Window(BRect(100, 50, 299, 149));
	BView* outer = new BView(BRect(10, 20, 109, 89), "outer", B_FOLLOW_NONE, 0);
	BView* inner = new BView(BRect(5, 6, 25, 26), "inner", B_FOLLOW_NONE, 0);
	outer->AddChild(inner);
	window->AddChild(outer);
	// The parent's coordinates add the view's own left top: (1 + 5, 1 + 6) = (6, 7).
	EXPECT_EQ(inner->ConvertToParent(BPoint(1, 1)), BPoint(6, 7));
	EXPECT_EQ(inner->ConvertFromParent(BPoint(6, 7)), BPoint(1, 1));
	// To the screen each level adds its left top: 1 + 5 + 10 + 100 = 116 across and 1 + 6 + 20 +
	// 50 = 77 down.
	EXPECT_EQ(inner->ConvertToScreen(BPoint(1, 1)), BPoint(116, 77));
	EXPECT_EQ(inner->ConvertFromScreen(BPoint(116, 77)), BPoint(1, 1));
	// A rectangle is shifted without changing size: bounds of 0 to 20 move by (115, 76) and end at
	// (135, 96).
	EXPECT_EQ(inner->ConvertToScreen(inner->Bounds()), BRect(115, 76, 135, 96));
	EXPECT_EQ(inner->Bounds(), BRect(0, 0, 20, 20));
	Close(window);
}


TEST(WindowLifecycleTest, WindowAtFindsTheTopmostShownSurfaceWithPopupsAboveAll)
{
	App();
	// The lower and upper windows overlap from 100 to 199 both ways, and the popup at 150 to 179
	// lies inside that overlap, so each point tested below has a known set of surfaces under it.
	Window* lower = new Window(BRect(0, 0, 199, 199), "lower");
	Window* upper = new Window(BRect(100, 100, 299, 299), "upper");
	// Popups belong to a window, as menus do: the screen finds that window through them.
	Window* owner = new Window(BRect(600, 600, 699, 699), "owner");
	// Covers both windows and the popup but is never shown, so a lookup that forgot to check
	// visibility would find it.
	Window* hidden = new Window(BRect(0, 0, 399, 399), "hidden");
	WindowPtr lowerShown = ShowWindow(lower);
	WindowPtr ownerShown = ShowWindow(owner);
	BPrivate::SurfaceSpec spec;
	spec.frame = BRect(150, 150, 179, 179);
	spec.kind = BPrivate::SURFACE_POPUP;
	BPrivate::surface_id popup = Screen()->CreateSurface(spec, owner);
	Screen()->ShowSurface(popup);
	WindowPtr upperShown = ShowWindow(upper);	// shown after the popup, still below it
	// Only takes ownership, so that the window is closed at the end of the test; it does not show
	// it.
	WindowPtr hiddenKept(hidden);
	// Activating the popup is the hard case for the focus check below: the focus must still stay
	// with upper.
	Screen()->ActivateSurface(popup);

	EXPECT_EQ(Screen()->WindowAt(BPoint(50, 50)), lower);
	// Inside the overlap but above the popup's top edge at 150, so the window shown last wins.
	EXPECT_EQ(Screen()->WindowAt(BPoint(150, 120)), upper);
	EXPECT_EQ(Screen()->WindowAt(BPoint(160, 160)), owner);
	EXPECT_EQ(Screen()->WindowAt(BPoint(199, 199)), upper);
	// Only the hidden window covers this point.
	EXPECT_EQ(Screen()->WindowAt(BPoint(350, 350)), nullptr);
	EXPECT_EQ(Screen()->FocusedWindow(), upper) << "the popup never takes the focus";

	// The point lies in lower alone, as upper begins at 100, so the click reaches lower even
	// though it is beneath upper elsewhere.
	Screen()->Click(BPoint(20, 20));	// raises the lower one
	Idle();
	EXPECT_EQ(Screen()->WindowAt(BPoint(150, 120)), lower);
	EXPECT_EQ(Screen()->WindowAt(BPoint(160, 160)), owner);

	Screen()->HideSurface(popup);
	// With the popup hidden the point falls through to the raised lower window, not to upper.
	EXPECT_EQ(Screen()->WindowAt(BPoint(160, 160)), lower);

	BPrivate::HeadlessSurfaceInfo info;
	// The owner now has two surfaces, its own and the popup. Asking by window must give the first,
	// even after the popup was created later.
	ASSERT_TRUE(Screen()->GetSurfaceInfo(owner, &info));
	EXPECT_EQ(info.kind, BPrivate::SURFACE_TITLED) << "a window is known by its own surface";
	EXPECT_EQ(info.frame, BRect(600, 600, 699, 699));
	ASSERT_TRUE(Screen()->GetSurfaceInfo(upper, &info));
	EXPECT_EQ(info.kind, BPrivate::SURFACE_TITLED);
	// No WindowPtr holds the popup, so it is destroyed by hand, while its owner still exists.
	Screen()->DestroySurface(popup);
}


TEST(WindowLifecycleTest, ScreenFrameFollowsTheDisplayAndChangesReachTheWindows)
{
	App();
	// Frames are inclusive, so a screen 1024 pixels wide ends at 1023.
	EXPECT_EQ(BScreen().Frame(), BRect(0, 0, 1023, 767));
	EXPECT_TRUE(BScreen(B_MAIN_SCREEN_ID).IsValid());
	EXPECT_FALSE(BScreen(screen_id{3}).IsValid());

	HookWindow* window = new HookWindow(BRect(10, 10, 59, 59));
	WindowPtr shown = ShowWindow(window);
	Screen()->SetScreenSize(800, 600);
	Idle();
	EXPECT_EQ(BScreen().Frame(), BRect(0, 0, 799, 599));
	ASSERT_TRUE(window->Lock());
	// One change of size must give exactly one ScreenChanged() call.
	EXPECT_EQ(window->screens, (std::vector<BRect>{BRect(0, 0, 799, 599)}));
	window->Unlock();
	// The screen outlives this test, so the size is put back for the others. This comes after the
	// check above, as it is a change of size too.
	Screen()->SetScreenSize(1024, 768);

	BMessage workspace(B_WORKSPACE_ACTIVATED);
	workspace.AddInt32("workspace", 2);
	workspace.AddBool("active", true);
	window->PostMessage(&workspace);
	Idle();
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(window->workspaces, (std::vector<std::pair<int32, bool>>{{2, true}}));
	window->Unlock();
}


TEST(WindowLifecycleTest, PulseReachesViewsThatAskForItAtThePulseRate)
{
	App();
	// Time stands still until Advance() is called, which makes the pulse counts exact instead of
	// dependent on the machine's speed.
	BPrivate::ManualTimerClock clock(1000000);
	BPrivate::SetTimerClock(&clock);
	struct PulseView : BView {
		PulseView(uint32 flags) : BView(BRect(0, 0, 9, 9), "pulse", B_FOLLOW_NONE, flags) {}
		void Pulse() override { pulses++; }
		std::atomic<int32> pulses{0};
	};
	Window* window = new Window(BRect(10, 10, 59, 59));
	PulseView* wants = new PulseView(B_PULSE_NEEDED);
	PulseView* ignores = new PulseView(0);
	window->AddChild(wants);
	window->AddChild(ignores);
	window->SetPulseRate(20000);
	{
		// The inner block closes the window before the clock is taken away. The clock is a local
		// variable, so nothing may still be using it when the test returns.
		WindowPtr shown = ShowWindow(window);
		// 1000 short of the pulse rate of 20000, so no pulse is due yet; the next step reaches it
		// exactly.
		clock.Advance(19000);
		Idle();
		EXPECT_EQ(wants->pulses, 0);
		clock.Advance(1000);
		Idle();
		EXPECT_EQ(wants->pulses, 1);
		// Two whole intervals in one step must give two pulses, not one merged pulse: 1 + 2 = 3.
		clock.Advance(40000);
		Idle();
		EXPECT_EQ(wants->pulses, 3);
		EXPECT_EQ(ignores->pulses, 0);

		// A view added later that needs pulses gets them too.
		PulseView* late = new PulseView(B_PULSE_NEEDED);
		window->Call([&] { window->AddChild(late); });
		clock.Advance(20000);
		Idle();
		EXPECT_EQ(late->pulses, 1);
	}
	BPrivate::SetTimerClock(nullptr);
}


TEST(WindowLifecycleTest, SeveralWindowsDrawAtOnceWhileOthersPostToThem)
{
	App();
	const int kWindows = 4;
	std::vector<WindowPtr> windows;
	std::vector<FillView*> views;
	for (int i = 0; i < kWindows; i++) {
		// Windows 100 pixels wide, 120 apart, starting at 10, 130, 250 and 370, so none covers
		// another.
		Window* window = new Window(BRect(10 + i * 120, 10, 109 + i * 120, 109));
		FillView* view = new FillView(window->Bounds(), "fill", kBlue, B_FOLLOW_ALL);
		window->AddChild(view);
		views.push_back(view);
		windows.push_back(ShowWindow(window));
	}

	std::vector<std::thread> posters;
	for (int i = 0; i < kWindows; i++) {
		// The index is captured by value because the loop goes on changing it; the vectors are
		// captured by reference and no longer change once the threads start.
		posters.emplace_back([&, i] {
			for (int round = 0; round < 50; round++) {
				Window* window = windows[i].get();
				FillView* view = views[i];
				if (window->Lock()) {
					// The last round is 49, which is odd, so the colour left behind is green.
					view->color = round % 2 == 0 ? kRed : kGreen;
					view->Invalidate(BRect(round, round, round + 10, round + 10));
					window->Unlock();
				}
				window->Call([window, view] {
					view->Invalidate();
					window->UpdateIfNeeded();
				});
			}
		});
	}
	// Joined before Idle(), so that no more work can arrive while the windows finish theirs.
	for (std::thread& poster : posters)
		poster.join();
	Idle();
	for (int i = 0; i < kWindows; i++)
		EXPECT_EQ(PixelAt(windows[i].get(), 50, 50), kGreen) << "window " << i;
}


TEST(WindowLifecycleTest, ZoomFillsTheScreenAndMinimizeTakesTheWindowOffIt)
{
	App();
	HookWindow* window = new HookWindow(BRect(10, 10, 59, 59));
	WindowPtr shown = ShowWindow(window);
	window->PostMessage(B_ZOOM);
	Idle();
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(window->Frame(), BScreen().Frame());
	window->Unlock();

	BMessage minimize(B_MINIMIZE);
	minimize.AddBool("minimize", true);
	window->PostMessage(&minimize);
	Idle();
	// The window was zoomed to the full screen and still must not be found here, so it is really
	// off the screen.
	EXPECT_EQ(Screen()->WindowAt(BPoint(30, 30)), nullptr);
	EXPECT_TRUE(window->IsMinimized());
	minimize.ReplaceBool("minimize", false);
	window->PostMessage(&minimize);
	Idle();
	// Inside both the first frame and the zoomed one, so the check holds whichever the window
	// comes back with.
	EXPECT_EQ(Screen()->WindowAt(BPoint(30, 30)), window);
}


TEST(WindowLifecycleTest, WaitUntilIdleIgnoresAnApplicationThatIsNotRunning)
{
	App();
	// Nobody runs this test program's application: what is posted to it stays queued.
	be_app->PostMessage('stay');
	bigtime_t start = system_time();
	EXPECT_TRUE(Screen()->WaitUntilIdle(2000000));
	// Half the timeout given above: the call has to return because it sees nothing to wait for,
	// not because its two seconds ran out.
	EXPECT_LT(system_time() - start, 1000000);
}


TEST(WindowLifecycleTest, SetFontTakesOnlyThePartsAskedFor)
{
	App();
	BView view(BRect(0, 0, 9, 9), "font", B_FOLLOW_NONE, 0);
	BFont big(be_bold_font);
	big.SetSize(30);
	// The mask picks the parts to copy, here the size alone; big is also bold, which must not come
	// across.
	view.SetFont(&big, B_FONT_SIZE);
	BFont now;
	view.GetFont(&now);
	EXPECT_EQ(now.Size(), 30);
	EXPECT_EQ(now.Face(), be_plain_font->Face()) << "the face was not asked for";
	// Without a mask the whole font is taken.
	view.SetFont(&big);
	view.GetFont(&now);
	EXPECT_TRUE(now == big);
	view.SetFontSize(8);
	EXPECT_LT(view.StringWidth("wide words"), big.StringWidth("wide words"));
	font_height height;
	view.GetFontHeight(&height);
	EXPECT_GT(height.ascent, 0);
}


namespace {

// Counts its own destruction; the count is read by the test thread.
class CountedWindow : public Window {
public:
	// Holds a reference to the counter, which must therefore outlive the window.
	CountedWindow(BRect frame, const char* title, std::atomic<int32>& destroyed)
		: Window(frame, title), fDestroyed(destroyed) {}
	~CountedWindow() override { fDestroyed++; }

private:
	std::atomic<int32>& fDestroyed;
};


// Polls the application's window list, which a window leaves from its own thread.
bool
WaitForWindowCount(int32 count)
{
	return WaitFor([count] { return be_app->CountWindows() == count; });
}

}	// namespace


TEST(WindowLifecycleTest, EachOfTwoWindowsTakesItsOwnQuitRequestWhileTheOtherCloses)
{
	App();
	// A window may take the request, delete itself and end its thread before the post that
	// carried it has returned; many rounds give that a chance to happen.
	const int32 kBefore = be_app->CountWindows();
	for (int round = 0; round < 150; round++) {
		std::atomic<int32> destroyed{0};
		CountedWindow* first = new CountedWindow(BRect(10, 10, 109, 109), "first", destroyed);
		CountedWindow* second = new CountedWindow(BRect(130, 10, 229, 109), "second",
			destroyed);
		first->Show();
		second->Show();
		Idle();
		ASSERT_EQ(be_app->CountWindows(), kBefore + 2);

		ASSERT_EQ(second->PostMessage(B_QUIT_REQUESTED), B_OK);
		ASSERT_TRUE(WaitForWindowCount(kBefore + 1)) << "round " << round;
		// The windows from before fill indexes 0 to kBefore - 1, so this slot must hold the one
		// still open.
		ASSERT_EQ(be_app->WindowAt(kBefore), first) << "round " << round;
		EXPECT_STREQ(first->Title(), "first");

		ASSERT_EQ(first->PostMessage(B_QUIT_REQUESTED), B_OK) << "round " << round;
		ASSERT_TRUE(WaitForWindowCount(kBefore)) << "round " << round;
		// The shorter window list alone is not taken as proof that both destructors have counted,
		// so the test waits once more before reading.
		Idle();
		ASSERT_EQ(destroyed, 2) << "round " << round;
	}
}


TEST(WindowLifecycleTest, AWindowFromTheListCanBeLockedWhileItClosesItself)
{
	App();
	// One thread takes pointers from the window list as a test harness does and looks into
	// each window under its lock a moment later, while the windows close themselves: a
	// window that is gone or going away fails to lock instead of being read freed or half
	// destroyed. (Even a plain Lock() call on a freed window would be a use of it.)
	std::atomic<bool> stop{false};
	std::atomic<int32> lockedOpen{0};
	std::thread walker([&] {
		while (!stop) {
			// The pointers are copied out first and used only after a pause, which gives a window
			// time to close in between. That stale pointer is the case under test.
			std::vector<BWindow*> windows;
			for (int32 i = 0; BWindow* window = be_app->WindowAt(i); i++)
				windows.push_back(window);
			std::this_thread::sleep_for(std::chrono::microseconds(100));
			for (BWindow* window : windows) {
				if (!BPrivate::LockListedWindow(window))
					continue;
				// The list can hold other windows, so the type and title are checked before one is
				// counted.
				if (dynamic_cast<CountedWindow*>(window) != nullptr
					&& strcmp(window->Title(), "closing") == 0)
					lockedOpen++;
				window->Unlock();
			}
		}
	});
	// Stopped and joined on every way out, a failed assertion too.
	struct Joiner {
		std::atomic<bool>& stop;
		std::thread& thread;
		~Joiner()
		{
			// Set before the join, or the walker would loop forever and the join never return. A
			// std::thread destroyed while still joinable would end the whole program.
			stop = true;
			thread.join();
		}
	} joiner{stop, walker};

	const int kRounds = 100;
	std::atomic<int32> destroyed{0};
	const int32 kBefore = be_app->CountWindows();
	for (int round = 0; round < kRounds; round++) {
		CountedWindow* window = new CountedWindow(BRect(10, 10, 109, 109), "closing",
			destroyed);
		window->Show();
		// Closed only once the walker has had it, so that it keeps at it during the close.
		int32 seen = lockedOpen;
		// Gives the walker at least a second, 5000 waits of 200 microseconds, before the assertion
		// below gives up.
		for (int i = 0; i < 5000 && lockedOpen == seen; i++)
			std::this_thread::sleep_for(std::chrono::microseconds(200));
		ASSERT_GT(lockedOpen, seen) << "round " << round;
		ASSERT_EQ(window->PostMessage(B_QUIT_REQUESTED), B_OK);
		ASSERT_TRUE(WaitForWindowCount(kBefore)) << "round " << round;
	}
	Idle();
	EXPECT_EQ(destroyed, kRounds);
}

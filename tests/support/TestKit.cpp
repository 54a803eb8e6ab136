/*
 * Drives windows from the test's thread and turns their asynchronous work into steps a test can
 * follow. Most actions lock the window or send input through the headless screen, then wait for
 * idle, so that the next line of a test sees the result. Failed waits and a missing screen are
 * recorded as non-fatal test failures, after which the helper still returns to its caller. Code
 * that must run in a window's own thread travels there as a pointer inside a posted message.
 */
#include "TestKit.h"

#include <AppPrivate.h>
#include <Autolock.h>
#include <String.h>

#include <gtest/gtest.h>

#include <thread>

namespace TestKit {

namespace {

const char* kSignature = "application/x-vnd.zq-Talvane-tests";

// Sanitizer builds run several times slower, and CI may run them on two loaded cores: the
// waits give up later there. Only the ceiling moves; a window at rest is seen at once.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
const bigtime_t kPatience = 4;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
const bigtime_t kPatience = 4;
#else
const bigtime_t kPatience = 1;
#endif
#else
const bigtime_t kPatience = 1;
#endif

}	// namespace


BApplication*
Application()
{
	// An application that already exists is adopted; a second one is not made beside it.
	static BApplication* sApplication = be_app != NULL ? be_app
		: new BApplication(kSignature);
	return sApplication;
}


BApplication*
RunningApplication()
{
	// The initializer of a local static runs once, so repeated calls cannot start a second loop.
	// The thread is detached and nobody joins it.
	static BApplication* sApplication = [] {
		BApplication* application = Application();
		std::thread([application] { application->Run(); }).detach();
		return application;
	}();
	return sApplication;
}


BPrivate::HeadlessDisplay*
Screen()
{
	BPrivate::HeadlessDisplay* display = BPrivate::Headless();
	EXPECT_NE(display, nullptr) << "tests run on the headless display";
	return display;
}


bool
Idle(bigtime_t timeout)
{
	BPrivate::HeadlessDisplay* display = Screen();
	// The timeout is in microseconds and is scaled here: the default 10 seconds becomes 40 where
	// kPatience is 4. A null screen counts as not idle.
	bool idle = display != NULL && display->WaitUntilIdle(timeout * kPatience);
	EXPECT_TRUE(idle) << "the windows did not come to rest within " << timeout * kPatience
		<< " us";
	return idle;
}


bool
WindowExists(BWindow* window)
{
	for (int32 i = 0; BWindow* listed = be_app->WindowAt(i); i++) {
		if (listed == window)
			return true;
	}
	return false;
}


bool
WaitUntilGone(BWindow* window, bigtime_t timeout)
{
	// This timeout is not multiplied by kPatience, unlike the one in Idle().
	return WaitFor([window] { return !WindowExists(window); }, timeout);
}


bool
WaitUntilDrawn(BWindow* window, bigtime_t timeout)
{
	return WaitFor([window] {
		BPrivate::HeadlessSurfaceInfo info;
		// Visible alone is not enough, since a shown window may not have presented a frame yet.
		return Screen()->GetSurfaceInfo(window, &info) && info.visible && info.presents > 0;
	}, timeout);
}


void
Show(BWindow* window)
{
	if (window->Lock()) {
		window->Show();
		window->Unlock();
	}
	Idle();
}


void
ShowAndActivate(BWindow* window)
{
	if (window->Lock()) {
		window->Show();
		window->Unlock();
	}
	Screen()->ActivateWindow(window);
	Idle();
}


void
Close(BWindow* window)
{
	// Quit() is called with the lock held and ends the window, so no Unlock() follows. A null
	// window only waits for idle.
	if (window != NULL && window->Lock())
		window->Quit();
	Idle();
}


BPoint
ScreenPoint(BView* view, BPoint local)
{
	BAutolock lock(view->Window());
	return view->ConvertToScreen(local);
}


BPoint
ScreenCenter(BView* view)
{
	BRect bounds;
	{
		BAutolock lock(view->Window());
		bounds = view->Bounds();
	}
	return ScreenPoint(view, BPoint((bounds.left + bounds.right) / 2,
		(bounds.top + bounds.bottom) / 2));
}


void
ClickViewNoWait(BView* view)
{
	Screen()->Click(ScreenCenter(view));
}


void
ClickView(BView* view)
{
	ClickViewNoWait(view);
	Idle();
}


bool
ClickNamedView(BWindow* window, const char* name)
{
	BView* view;
	{
		// The lock is released before the click, because the window's thread needs it to handle
		// the click that ClickView() then waits for.
		BAutolock lock(window);
		view = window->FindView(name);
	}
	if (view == NULL)
		return false;
	ClickView(view);
	return true;
}


std::unique_ptr<BBitmap>
Grab(BWindow* window)
{
	return std::unique_ptr<BBitmap>(Screen()->GrabWindow(window));
}


rgb_color
PixelAt(BWindow* window, int32 x, int32 y)
{
	std::unique_ptr<BBitmap> grab = Grab(window);
	// A window without presented pixels reads as transparent black.
	if (grab == nullptr)
		return make_color(0, 0, 0, 0);
	return PixelAt(grab.get(), x, y);
}


Window::Window(BRect frame, const char* title, window_look look, window_feel feel,
	uint32 flags)
	:
	BWindow(frame, title, look, feel, flags)
{
}


void
Window::Call(std::function<void()> code)
{
	// On the heap and deleted by the window's thread: a window that does not come to rest
	// in time may still run it after this returns.
	auto* job = new std::function<void()>(std::move(code));
	BMessage message(kCallCode);
	message.AddPointer("code", job);
	// Once posted, the job belongs to the window's thread. If posting fails nobody else will free
	// it, so it is deleted here.
	status_t posted = PostMessage(&message);
	if (posted != B_OK) {
		delete job;
		ADD_FAILURE() << "the window took no call: " << posted;
		return;
	}
	Idle();
}


void
Window::MessageReceived(BMessage* message)
{
	if (message->what != kCallCode) {
		received.Add(message);
		BWindow::MessageReceived(message);
		return;
	}
	void* pointer = NULL;
	if (message->FindPointer("code", &pointer) == B_OK && pointer != NULL) {
		// A looper holds its lock while it dispatches, so the code may use the window's views
		// without locking.
		auto* code = static_cast<std::function<void()>*>(pointer);
		(*code)();
		delete code;
	}
}

}	// namespace TestKit

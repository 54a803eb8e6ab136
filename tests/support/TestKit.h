#ifndef TEST_KIT_H
#define TEST_KIT_H

// What every suite that opens windows on the headless screen needs, written once so that
// each helper means the same thing everywhere: an idle wait reports a screen that does not
// come to rest, a call runs in a window's thread and returns once everything is idle again,
// a close waits for the window to go.

#include "MessageLog.h"
#include "TestPixels.h"
#include "TestWait.h"

#include <Application.h>
#include <HeadlessDisplay.h>
#include <Message.h>
#include <OS.h>
#include <View.h>
#include <Window.h>

#include <functional>
#include <memory>
#include <vector>

class BAlert;
class BString;

namespace TestKit {

// The test program's one application, made on first use. Application() leaves its loop
// alone (windows have threads of their own, and what is posted to it stays queued);
// RunningApplication() also runs that loop on a thread of its own, for tests whose code
// talks to be_app. A program uses one or the other.
BApplication* Application();
BApplication* RunningApplication();

// The headless screen every test runs on (see TestMain); a failure where there is none.
BPrivate::HeadlessDisplay* Screen();

// Waits until the application and every window have nothing left to do; a test failure,
// and false, when that does not happen within the timeout (longer in sanitizer builds, and
// kept below the test's own time limit there). The wait ends as soon as everything rests.
bool Idle(bigtime_t timeout = 10000000);

// True while the window is in the application's window list (the pointer is only compared).
bool WindowExists(BWindow* window);
// Waits until the window has left that list; false after the timeout.
bool WaitUntilGone(BWindow* window, bigtime_t timeout = 5000000);
// Waits until the window is shown and has presented a frame; false after the timeout.
bool WaitUntilDrawn(BWindow* window, bigtime_t timeout = 5000000);

// Shows a window (optionally making it the focused one) and waits until it has drawn.
void Show(BWindow* window);
void ShowAndActivate(BWindow* window);

// Quits a window from the test thread and waits until it has gone.
void Close(BWindow* window);

// A view's point, or its middle, in screen coordinates, read under its window's lock.
BPoint ScreenPoint(BView* view, BPoint local);
BPoint ScreenCenter(BView* view);

// Clicks the middle of a view with the primary button, then waits for idle. The NoWait
// form returns at once, for a click whose answer blocks a window (a synchronous alert).
void ClickView(BView* view);
void ClickViewNoWait(BView* view);
// Clicks the window's view of that name as ClickView() does; false when there is none.
bool ClickNamedView(BWindow* window, const char* name);

// The presented pixels of a window; null when it has none.
std::unique_ptr<BBitmap> Grab(BWindow* window);
rgb_color PixelAt(BWindow* window, int32 x, int32 y);

// Alerts, found through the screen's shown surfaces, not the window list: an alert
// deletes itself on its own thread, and a dialog that runs one holds its own lock.
// WaitForAlert returns the first one shown and drawn (modal ones only when asked), or null
// after the timeout.
BAlert* WaitForAlert(bool modalOnly = false, bigtime_t timeout = 5000000);
BString AlertText(BAlert* alert);
// Presses the alert's first button as a user would and waits for the alert to go.
void DismissAlert(BAlert* alert);
// Waits until no alert is shown, so that one test's closing alert is never taken for the
// next one's.
bool NoAlertsLeft();

// A window that runs test code in its own thread on request and keeps the codes of the
// other messages it receives.
class Window : public BWindow {
public:
	enum { kCallCode = 'tkCl' };

								Window(BRect frame, const char* title = "test",
									window_look look = B_TITLED_WINDOW_LOOK,
									window_feel feel = B_NORMAL_WINDOW_FEEL,
									uint32 flags = 0);

	// Runs code in the window's thread and returns once everything is idle again.
			void				Call(std::function<void()> code);

	virtual	void				MessageReceived(BMessage* message);

	// Every message that reached MessageReceived but for Call's.
			MessageLog			received;
};

// Closes a window when it goes out of scope.
struct WindowCloser {
	void operator()(BWindow* window) const { Close(window); }
};

typedef std::unique_ptr<Window, WindowCloser> WindowPtr;

// Shows the window and hands it to the caller, to be closed at the end of the scope.
inline WindowPtr
ShowWindow(Window* window)
{
	Show(window);
	return WindowPtr(window);
}

}	// namespace TestKit

#endif	// TEST_KIT_H

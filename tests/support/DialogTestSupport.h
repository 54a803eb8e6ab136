#ifndef DIALOG_TEST_SUPPORT_H
#define DIALOG_TEST_SUPPORT_H

#include <Alert.h>
#include <Application.h>
#include <Autolock.h>
#include <HeadlessDisplay.h>
#include <OS.h>
#include <String.h>
#include <Window.h>

#include <functional>

class BButton;
class BView;

namespace DialogTest {

// The application object every dialog test needs, running its loop on a thread of its own,
// and the built-in theme in gGameStyle. Made once per test program.
void EnsureApplication();

BPrivate::HeadlessDisplay* Screen();

// Polls until the condition holds; false after the timeout.
bool WaitFor(const std::function<bool()>& condition, bigtime_t timeout = 5000000);

// The first shown alert, waiting for one to appear; null after the timeout.
BAlert* WaitForAlert(bigtime_t timeout = 5000000);

// The alert's text, read under its lock.
BString AlertText(BAlert* alert);

// Clicks the middle of a view on the headless screen with the primary button.
void ClickView(BView* view);

// Presses the alert's first button as a user would and waits for the alert to go.
void DismissAlert(BAlert* alert);

// True while the window is still in the application's window list.
bool WindowExists(BWindow* window);

}	// namespace DialogTest

#endif	// DIALOG_TEST_SUPPORT_H

#ifndef CONTROLS_TEST_SUPPORT_H
#define CONTROLS_TEST_SUPPORT_H

// Shared by the control tests: one application running on its own thread, the headless
// screen, and a window that records the messages its controls send.

#include <Application.h>
#include <Autolock.h>
#include <HeadlessDisplay.h>
#include <Message.h>
#include <OS.h>
#include <View.h>
#include <Window.h>

#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace ControlsTest {

inline void
EnsureApplication()
{
	static BApplication* sApplication = nullptr;
	if (sApplication != nullptr)
		return;
	sApplication = new BApplication("application/x-vnd.zq-Talvane-controls-tests");
	std::thread([] { sApplication->Run(); }).detach();
}


inline BPrivate::HeadlessDisplay*
Screen()
{
	return BPrivate::Headless();
}


inline void
Idle()
{
	Screen()->WaitUntilIdle();
}


inline bool
WaitFor(const std::function<bool()>& condition, bigtime_t timeout = 5000000)
{
	bigtime_t end = system_time() + timeout;
	while (!condition()) {
		if (system_time() > end)
			return false;
		snooze(1000);
	}
	return true;
}


// A window with a panel-coloured background view that keeps a copy of every message whose
// code it was told to watch.
class RecordingWindow : public BWindow {
public:
	RecordingWindow(BRect frame, const char* title = "Controls")
		:
		BWindow(frame, title, B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		fBackground = new BView(Bounds(), "background", B_FOLLOW_ALL, B_WILL_DRAW);
		fBackground->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		AddChild(fBackground);
	}

	BView* Background() const { return fBackground; }

	void Watch(uint32 what)
	{
		std::lock_guard<std::mutex> lock(fLock);
		fWatched.insert(what);
	}

	virtual void MessageReceived(BMessage* message)
	{
		{
			std::lock_guard<std::mutex> lock(fLock);
			if (fWatched.count(message->what) != 0) {
				fMessages.push_back(*message);
				return;
			}
		}
		BWindow::MessageReceived(message);
	}

	std::vector<BMessage> Received(uint32 what) const
	{
		std::lock_guard<std::mutex> lock(fLock);
		std::vector<BMessage> result;
		for (const BMessage& message : fMessages) {
			if (message.what == what)
				result.push_back(message);
		}
		return result;
	}

	std::vector<uint32> Codes() const
	{
		std::lock_guard<std::mutex> lock(fLock);
		std::vector<uint32> result;
		for (const BMessage& message : fMessages)
			result.push_back(message.what);
		return result;
	}

	size_t Count(uint32 what) const { return Received(what).size(); }

private:
	BView* fBackground;
	mutable std::mutex fLock;
	std::set<uint32> fWatched;
	std::vector<BMessage> fMessages;
};


// Shows the window, makes it the focused one and waits until it has drawn.
inline void
ShowAndActivate(BWindow* window)
{
	if (window->Lock()) {
		window->Show();
		window->Unlock();
	}
	Screen()->ActivateWindow(window);
	Idle();
}


// Waits until no alert is left in the application's window list, so that one test's
// closing alert is never mistaken for the next one's.
inline bool
NoAlertsLeft()
{
	// Asked of the screen, not of the windows: an alert deletes itself on its own thread,
	// so its window may be gone by the time we would read its title.
	return WaitFor([] {
		for (const BPrivate::HeadlessSurfaceInfo& info : BPrivate::Headless()->Surfaces()) {
			if (info.title == "Talvane")
				return false;
		}
		return true;
	});
}


inline void
Close(BWindow* window)
{
	if (window->Lock())
		window->Quit();
	Idle();
}


// A point of a view in screen coordinates, read under the window's lock.
inline BPoint
ScreenPoint(BView* view, BPoint local)
{
	BAutolock lock(view->Window());
	return view->ConvertToScreen(local);
}


inline BPoint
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


inline void
ClickView(BView* view)
{
	Screen()->Click(ScreenCenter(view));
	Idle();
}

}	// namespace ControlsTest

#endif	// CONTROLS_TEST_SUPPORT_H

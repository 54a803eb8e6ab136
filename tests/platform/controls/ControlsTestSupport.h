#ifndef CONTROLS_TEST_SUPPORT_H
#define CONTROLS_TEST_SUPPORT_H

// The control tests' own pieces on top of the test kit: one application running on its
// own thread, and a window that records the messages its controls send.

#include "MessageLog.h"
#include "TestKit.h"

#include <Application.h>
#include <Autolock.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace ControlsTest {

using namespace TestKit;

inline void
EnsureApplication()
{
	TestKit::RunningApplication();
}


// A window with a panel-coloured background view that keeps a copy of every message whose
// code it was told to watch.
class RecordingWindow : public TestKit::Window {
public:
	RecordingWindow(BRect frame, const char* title = "Controls")
		:
		TestKit::Window(frame, title, B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
			B_NOT_RESIZABLE)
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
		bool watched;
		{
			std::lock_guard<std::mutex> lock(fLock);
			watched = fWatched.count(message->what) != 0;
		}
		if (watched)
			fLog.Add(message);
		else
			TestKit::Window::MessageReceived(message);
	}

	std::vector<BMessage> Received(uint32 what) const { return fLog.Of(what); }
	std::vector<uint32> Codes() const { return fLog.Codes(); }
	size_t Count(uint32 what) const { return fLog.Count(what); }

private:
	BView* fBackground;
	mutable std::mutex fLock;
	std::set<uint32> fWatched;
	MessageLog fLog;
};

}	// namespace ControlsTest

#endif	// CONTROLS_TEST_SUPPORT_H

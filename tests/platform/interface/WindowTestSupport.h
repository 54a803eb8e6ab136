#ifndef WINDOW_TEST_SUPPORT_H
#define WINDOW_TEST_SUPPORT_H

#include <Application.h>
#include <Bitmap.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <HeadlessDisplay.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

inline std::ostream&
operator<<(std::ostream& out, const rgb_color& c)
{
	return out << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ", "
		<< int(c.alpha) << ")";
}

inline std::ostream&
operator<<(std::ostream& out, const BPoint& p)
{
	return out << "BPoint(" << p.x << ", " << p.y << ")";
}

inline std::ostream&
operator<<(std::ostream& out, const BRect& r)
{
	return out << "BRect(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom
		<< ")";
}

namespace WindowTest {

const uint32 kRunCode = 'wtRn';

// The application every test program needs before it makes windows; it is never run, as
// the windows have their own threads.
inline BApplication*
App()
{
	static BApplication* app = be_app != NULL ? be_app
		: new BApplication("application/x-vnd.talvane-interface-test");
	return app;
}

inline BPrivate::HeadlessDisplay*
Screen()
{
	App();
	BPrivate::HeadlessDisplay* display = BPrivate::Headless();
	EXPECT_NE(display, nullptr) << "tests run on the headless display";
	return display;
}

inline void
Idle()
{
	ASSERT_TRUE(Screen()->WaitUntilIdle());
}

// A window that runs test code in its own thread on request.
class Window : public BWindow {
public:
	Window(BRect frame, const char* title = "test",
			window_look look = B_TITLED_WINDOW_LOOK,
			window_feel feel = B_NORMAL_WINDOW_FEEL, uint32 flags = 0)
		:
		BWindow(frame, title, look, feel, flags)
	{
	}

	virtual void MessageReceived(BMessage* message)
	{
		if (message->what == kRunCode) {
			auto* code = static_cast<std::function<void()>*>(message->GetPointer("code"));
			(*code)();
			return;
		}
		received.push_back(message->what);
		BWindow::MessageReceived(message);
	}

	// Runs code in the window's thread, then waits until everything is idle again.
	void Call(std::function<void()> code)
	{
		BMessage message(kRunCode);
		message.AddPointer("code", &code);
		ASSERT_EQ(PostMessage(&message), B_OK);
		Idle();
	}

	std::vector<uint32> received;
};

// A view that fills its bounds (or a chosen rectangle) with a colour in Draw().
class FillView : public BView {
public:
	FillView(BRect frame, const char* name, rgb_color color,
			uint32 mode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW)
		:
		BView(frame, name, mode, flags),
		color(color)
	{
		SetViewColor(B_TRANSPARENT_COLOR);
	}

	virtual void Draw(BRect updateRect)
	{
		draws++;
		lastUpdate = updateRect;
		SetHighColor(color);
		FillRect(fill.IsValid() ? fill : Bounds());
	}

	rgb_color color;
	BRect fill;			// invalid: the bounds
	int32 draws = 0;
	BRect lastUpdate;
};

// Closes a window from the test thread.
inline void
Close(BWindow* window)
{
	if (window != NULL && window->Lock())
		window->Quit();
}

struct WindowCloser {
	void operator()(BWindow* window) const { Close(window); }
};

typedef std::unique_ptr<Window, WindowCloser> WindowPtr;

inline WindowPtr
ShowWindow(Window* window)
{
	window->Show();
	Idle();
	return WindowPtr(window);
}

// The presented pixels of a window.
inline std::unique_ptr<BBitmap>
Grab(BWindow* window)
{
	return std::unique_ptr<BBitmap>(Screen()->GrabWindow(window));
}

inline rgb_color
PixelAt(const BBitmap* bitmap, int32 x, int32 y)
{
	const uint8* p = static_cast<const uint8*>(bitmap->Bits()) + y * bitmap->BytesPerRow()
		+ x * 4;
	return make_color(p[2], p[1], p[0], p[3]);
}

inline rgb_color
PixelAt(BWindow* window, int32 x, int32 y)
{
	std::unique_ptr<BBitmap> grab = Grab(window);
	if (grab == nullptr)
		return make_color(0, 0, 0, 0);
	return PixelAt(grab.get(), x, y);
}

inline const rgb_color kWhite = make_color(255, 255, 255);
inline const rgb_color kRed = make_color(220, 20, 30);
inline const rgb_color kGreen = make_color(20, 200, 40);
inline const rgb_color kBlue = make_color(30, 40, 210);

}	// namespace WindowTest

#endif	// WINDOW_TEST_SUPPORT_H

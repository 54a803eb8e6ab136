// A window fitted to its content before it is first shown, then resized and moved by keys
// while shown, for window_geometry.sh. Its whole content is teal but for a red 10 x 10 square
// that follows the bottom-right corner. Keys: "r" resizes to 200 x 150, "m" moves the content
// to screen (300, 250), "q" quits; the close box asks to quit too. It prints
//     resized / moved / quit-requested / activated <0|1> / frame-moved <x> <y>
//     frame-resized <width> <height>
// and, for each window message the display posts, whether it carries the contract's fields:
//     contract <activated|moved|resized|screen-changed|quit-requested> ok|<what is wrong>

#include <Application.h>
#include <Message.h>
#include <MessageRunner.h>
#include <Messenger.h>
#include <View.h>
#include <Window.h>

#include <cstdio>
#include <cstring>

#include "MessageFields.h"

namespace {

class KeyView : public BView {
public:
	KeyView(BRect frame)
		:
		BView(frame, "content", B_FOLLOW_ALL, B_WILL_DRAW)
	{
		SetViewColor(0, 128, 128);
		BView* corner = new BView(BRect(frame.Width() - 9, frame.Height() - 9, frame.Width(),
			frame.Height()), "corner", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW);
		corner->SetViewColor(220, 30, 30);
		AddChild(corner);
	}

	void AttachedToWindow() override
	{
		MakeFocus(true);
	}

	void KeyDown(const char* bytes, int32 numBytes) override
	{
		if (numBytes != 1)
			return;
		switch (bytes[0]) {
			case 'r':
				Window()->ResizeTo(199, 149);
				printf("resized\n");
				break;
			case 'm':
				Window()->MoveTo(300, 250);
				printf("moved\n");
				break;
			case 'q':
				be_app->PostMessage(B_QUIT_REQUESTED);
				break;
		}
		fflush(stdout);
	}
};


class GeometryWindow : public BWindow {
public:
	GeometryWindow()
		:
		BWindow(BRect(100, 100, 199, 179), "Geometry", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		AddChild(new KeyView(Bounds()));
		// Fitted before the first Show, as the game's main window is.
		ResizeTo(299, 199);
	}

	void DispatchMessage(BMessage* message, BHandler* target) override
	{
		const char* kind = nullptr;
		switch (message->what) {
			case B_WINDOW_ACTIVATED: kind = "activated"; break;
			case B_WINDOW_MOVED: kind = "moved"; break;
			case B_WINDOW_RESIZED: kind = "resized"; break;
			case B_SCREEN_CHANGED: kind = "screen-changed"; break;
			case B_QUIT_REQUESTED: kind = "quit-requested"; break;
		}
		// The window's own moves and resizes come back marked, and are not the display's.
		if (kind != nullptr && !message->GetBool("be:internal", false)) {
			std::string problem = DisplayContractProblem(*message);
			printf("contract %s %s\n", kind, problem.empty() ? "ok" : problem.c_str());
			fflush(stdout);
		}
		BWindow::DispatchMessage(message, target);
	}

	void FrameResized(float width, float height) override
	{
		printf("frame-resized %g %g\n", width + 1, height + 1);
		fflush(stdout);
	}

	void FrameMoved(BPoint where) override
	{
		printf("frame-moved %g %g\n", where.x, where.y);
		fflush(stdout);
	}

	void WindowActivated(bool active) override
	{
		printf("activated %d\n", active ? 1 : 0);
		fflush(stdout);
	}

	bool QuitRequested() override
	{
		printf("quit-requested\n");
		fflush(stdout);
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}
};

}	// namespace


int
main()
{
	BApplication application("application/x-vnd.zq-Talvane-Geometry");
	(new GeometryWindow)->Show();
	BMessage quit(B_QUIT_REQUESTED);
	BMessageRunner stop(be_app_messenger, &quit, 30000000, 1);
	application.Run();
	printf("quit\n");
	return 0;
}

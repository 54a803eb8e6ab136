// A window at a known place with a view at a known offset in it, drawn in known colours.
// It reports every press and release to standard output as
//     down <x> <y> buttons=<b> clicks=<c>
//     up <x> <y> buttons=<b>
// in view coordinates, and quits after the given number of releases or the timeout.
//
//     xvfb_WindowClickProgram [presses (default 1)] [timeout seconds (default 20)]

#include <Application.h>
#include <Message.h>
#include <MessageRunner.h>
#include <Messenger.h>
#include <View.h>
#include <Window.h>

#include <cstdio>
#include <cstdlib>

namespace {

const BRect kWindowFrame(100, 100, 299, 249);
const BRect kViewFrame(20, 10, 179, 139);		// in the window
const BRect kMarkRect(10, 10, 19, 19);			// in the view
const rgb_color kViewColor = { 40, 120, 200, 255 };
const rgb_color kMarkColor = { 220, 30, 30, 255 };

int32 sPressesWanted = 1;


class ReportView : public BView {
public:
	ReportView()
		:
		BView(kViewFrame, "report", B_FOLLOW_NONE, B_WILL_DRAW),
		fReleases(0)
	{
		SetViewColor(kViewColor);
	}

	void Draw(BRect) override
	{
		SetHighColor(kMarkColor);
		FillRect(kMarkRect);
	}

	void MouseDown(BPoint where) override
	{
		uint32 buttons = 0;
		int32 clicks = 0;
		if (BMessage* message = Window()->CurrentMessage()) {
			message->FindInt32("buttons", reinterpret_cast<int32*>(&buttons));
			message->FindInt32("clicks", &clicks);
		}
		printf("down %g %g buttons=%u clicks=%d\n", where.x, where.y, buttons, clicks);
		fflush(stdout);
	}

	void MouseUp(BPoint where) override
	{
		uint32 buttons = 0;
		if (BMessage* message = Window()->CurrentMessage())
			message->FindInt32("buttons", reinterpret_cast<int32*>(&buttons));
		printf("up %g %g buttons=%u\n", where.x, where.y, buttons);
		fflush(stdout);
		if (buttons == 0 && ++fReleases >= sPressesWanted)
			be_app->PostMessage(B_QUIT_REQUESTED);
	}

private:
	int32 fReleases;
};


class ClickWindow : public BWindow {
public:
	ClickWindow()
		:
		BWindow(kWindowFrame, "WindowClick", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		// The window's own area around the view: a plain grey parent.
		BView* background = new BView(Bounds(), "background", B_FOLLOW_ALL, B_WILL_DRAW);
		background->SetViewColor(200, 200, 200);
		background->AddChild(new ReportView);
		AddChild(background);
	}

	void WindowActivated(bool active) override
	{
		printf("activated %d\n", active ? 1 : 0);
		fflush(stdout);
	}

	bool QuitRequested() override
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}
};

}	// namespace


int
main(int argc, char** argv)
{
	if (argc > 1)
		sPressesWanted = atoi(argv[1]) > 0 ? atoi(argv[1]) : 1;
	double timeout = argc > 2 ? atof(argv[2]) : 20;
	if (timeout <= 0)
		timeout = 20;

	BApplication application("application/x-vnd.zq-Talvane-WindowClick");
	ClickWindow* window = new ClickWindow;
	window->Show();

	BMessage quit(B_QUIT_REQUESTED);
	BMessageRunner stop(be_app_messenger, &quit, static_cast<bigtime_t>(timeout * 1000000), 1);
	application.Run();
	printf("quit\n");
	fflush(stdout);
	return 0;
}

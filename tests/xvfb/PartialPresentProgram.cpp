// A window that changes a few small parts of itself, one step at a time, so a script can see
// that each small change reaches the screen and that everything else stays as it was, also
// once the window has grown, once a window that covered part of it has gone, once it is
// shown again after a change made while hidden, and after a change to all of a large window
// (which the display takes straight from the window's backing store). Each step waits for the file <folder>/go-<step> and prints
// "step <step>" once its drawing is handed to the display.
//
//     xvfb_PartialPresentProgram <folder> [timeout seconds (default 20)]

#include <Application.h>
#include <Message.h>
#include <MessageRunner.h>
#include <OS.h>
#include <View.h>
#include <Window.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const BRect kWindowFrame(100, 100, 399, 299);	// 300 x 200 pixels
const uint32 kStep = 'step';
const int32 kSteps = 10;

struct Mark {
	BRect		rect;
	rgb_color	color;
};

// Grey (or the given colour), with the marks laid so far on top.
class MarkView : public BView {
public:
	MarkView(BRect frame, rgb_color color = make_color(200, 200, 200))
		:
		BView(frame, "marks", B_FOLLOW_ALL, B_WILL_DRAW)
	{
		SetViewColor(color);
	}

	void Draw(BRect) override
	{
		for (const Mark& mark : fMarks) {
			SetHighColor(mark.color);
			FillRect(mark.rect);
		}
	}

	void Add(BRect rect, rgb_color color)
	{
		fMarks.push_back({rect, color});
		Invalidate(rect);
	}

private:
	std::vector<Mark> fMarks;
};


class StepWindow : public BWindow {
public:
	StepWindow()
		:
		BWindow(kWindowFrame, "PartialPresent", B_TITLED_WINDOW, 0)
	{
		fView = new MarkView(Bounds());
		AddChild(fView);
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kStep) {
			BWindow::MessageReceived(message);
			return;
		}
		int32 step = message->GetInt32("step", 0);
		const rgb_color red = make_color(220, 30, 30);
		const rgb_color blue = make_color(30, 40, 210);
		switch (step) {
			case 1:
				fView->Add(BRect(20, 20, 59, 49), red);
				break;
			case 2:
				fView->Add(BRect(200, 120, 259, 169), blue);
				break;
			case 3:
				ResizeTo(349, 229);
				break;
			case 4:
				// A small change in the part the window grew by.
				fView->Add(BRect(300, 200, 339, 219), red);
				break;
			case 5:
			{
				// A window without a border over a part of this one, the red mark's
				// lower right part among it.
				fCover = new BWindow(BRect(140, 135, 239, 234), "Cover",
					B_NO_BORDER_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0);
				fCover->AddChild(new MarkView(fCover->Bounds(), blue));
				fCover->Show();
				fCover->Lock();
				fCover->UpdateIfNeeded();
				fCover->Unlock();
				break;
			}
			case 6:
				// What it covered shows again.
				fCover->Lock();
				fCover->Quit();
				fCover = nullptr;
				break;
			case 7:
				// A change while hidden shows once the window is back.
				Hide();
				fView->Add(BRect(60, 150, 99, 179), blue);
				UpdateIfNeeded();
				Show();
				break;
			case 8:
				ResizeTo(1899, 1199);
				break;
			case 9:
				// All of it changes: over two million pixels, drawn and handed over in bands.
				fView->SetViewColor(make_color(30, 180, 60));
				fView->Invalidate();
				break;
			case 10:
				// Shown again from what the display kept of it.
				Hide();
				UpdateIfNeeded();
				Show();
				break;
		}
		UpdateIfNeeded();
		printf("step %d\n", static_cast<int>(step));
		fflush(stdout);
	}

	bool QuitRequested() override
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}

private:
	MarkView*	fView;
	BWindow*	fCover = nullptr;
};

}	// namespace


int
main(int argc, char** argv)
{
	if (argc < 2) {
		fprintf(stderr, "usage: %s <folder> [timeout seconds]\n", argv[0]);
		return 2;
	}
	std::string folder = argv[1];
	double timeout = argc > 2 ? atof(argv[2]) : 20;
	if (timeout <= 0)
		timeout = 20;

	BApplication application("application/x-vnd.zq-Talvane-PartialPresent");
	StepWindow* window = new StepWindow;
	window->Show();

	bigtime_t deadline = system_time() + static_cast<bigtime_t>(timeout * 1000000);
	std::thread steps([&]() {
		for (int32 step = 1; step <= kSteps; step++) {
			std::string go = folder + "/go-" + std::to_string(step);
			while (access(go.c_str(), F_OK) != 0) {
				if (system_time() > deadline)
					return;
				snooze(20000);
			}
			BMessage message(kStep);
			message.AddInt32("step", step);
			window->PostMessage(&message);
		}
	});

	BMessage quit(B_QUIT_REQUESTED);
	BMessageRunner stop(be_app_messenger, &quit, static_cast<bigtime_t>(timeout * 1000000), 1);
	application.Run();
	steps.join();
	printf("quit\n");
	fflush(stdout);
	return 0;
}

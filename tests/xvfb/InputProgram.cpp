// A window that reports the input messages the display hands it, for input.sh:
//     key <bytes in hex> raw=<raw_char> mods=<modifiers in hex, lock keys left out>
//     wdown|wmoved|wup <x> <y> buttons=<b>   (window coordinates, moves only while held;
//                                            a press adds clicks=<n>)
//     activated <0|1>
//     wheel <dx> <dy>
//     clipboard <text>                       (key "k": set and read back the clipboard)
//     contract <kind> ok                     (once per kind of message the display posts
//                                            with the contract's fields)
//     contract <kind> <what is wrong>        (for each one without them)
// Key "p" opens a popup surface "Popup" at screen (400, 300), 100 x 80, which reports
//     popup-key <bytes in hex>
//     popup-down <x> <y>
// and closes itself ("popup closed") when clicked. Key "d" opens a second window "Second"
// at (400, 100), which reports "second-key <hex>" and "second-activated <0|1>" and closes on
// its key "c". Key "z" quits.

#include <Application.h>
#include <DisplayBackend.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <MessageRunner.h>
#include <Messenger.h>
#include <View.h>
#include <Window.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "MessageFields.h"

namespace {

const uint32 kLockKeys = B_CAPS_LOCK | B_NUM_LOCK | B_SCROLL_LOCK;


std::string
Hex(const char* bytes)
{
	std::string result;
	char buffer[4];
	for (const char* p = bytes; *p != '\0'; p++) {
		snprintf(buffer, sizeof(buffer), "%02x", static_cast<uint8>(*p));
		result += buffer;
	}
	return result;
}


void
Say(const char* format, ...) __attribute__((format(printf, 1, 2)));

void
Say(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	vprintf(format, args);
	va_end(args);
	fflush(stdout);
}


// A popup surface at screen (400, 300), 100 x 80, of its own looper, as menus make theirs.
class Popup : public BLooper {
public:
	Popup()
		:
		BLooper("popup")
	{
		BPrivate::SurfaceSpec spec;
		spec.frame = BRect(400, 300, 499, 379);
		spec.title = "Popup";
		spec.kind = BPrivate::SURFACE_POPUP;
		fSurface = BPrivate::Display()->CreateSurface(spec, this);
		std::vector<uint8> pixels(100 * 80 * 4);
		for (size_t i = 0; i < pixels.size(); i += 4) {
			pixels[i] = 60;
			pixels[i + 1] = 160;
			pixels[i + 2] = 30;
			pixels[i + 3] = 255;
		}
		BRect all(0, 0, 99, 79);
		BPrivate::Display()->Present(fSurface, pixels.data(), 100, 80, 400, &all, 1);
		BPrivate::Display()->ShowSurface(fSurface);
	}

	~Popup() override
	{
		BPrivate::Display()->DestroySurface(fSurface);
	}

	void MessageReceived(BMessage* message) override
	{
		const char* bytes;
		BPoint where;
		if (message->what == B_KEY_DOWN && message->FindString("bytes", &bytes) == B_OK)
			Say("popup-key %s\n", Hex(bytes).c_str());
		else if (message->what == B_MOUSE_DOWN
			&& message->FindPoint("be:window_where", &where) == B_OK) {
			Say("popup-down %g %g\n", where.x, where.y);
			PostMessage(B_QUIT_REQUESTED);
		} else
			BLooper::MessageReceived(message);
	}

	bool QuitRequested() override
	{
		Say("popup closed\n");
		return true;
	}

private:
	BPrivate::surface_id fSurface;
};


// A second titled window at screen (400, 100), 120 x 90, reporting its keys; "c" closes it.
class SecondWindow : public BWindow {
public:
	SecondWindow()
		:
		BWindow(BRect(400, 100, 519, 189), "Second", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
	}

	void DispatchMessage(BMessage* message, BHandler* target) override
	{
		const char* bytes;
		if (message->what == B_KEY_DOWN && message->FindString("bytes", &bytes) == B_OK) {
			Say("second-key %s\n", Hex(bytes).c_str());
			if (strcmp(bytes, "c") == 0) {
				PostMessage(B_QUIT_REQUESTED);
			}
		}
		BWindow::DispatchMessage(message, target);
	}

	void WindowActivated(bool active) override
	{
		Say("second-activated %d\n", active ? 1 : 0);
	}
};


class InputView : public BView {
public:
	InputView()
		:
		BView(BRect(20, 10, 179, 139), "input", B_FOLLOW_NONE, B_WILL_DRAW)
	{
		SetViewColor(40, 120, 200);
	}

	void AttachedToWindow() override
	{
		MakeFocus(true);
	}

	void MouseDown(BPoint) override
	{
		SetMouseEventMask(B_POINTER_EVENTS);
	}
};


class InputWindow : public BWindow {
public:
	InputWindow()
		:
		BWindow(BRect(100, 100, 299, 249), "Input", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		AddChild(new InputView);
	}

	void DispatchMessage(BMessage* message, BHandler* target) override
	{
		Report(message);
		BWindow::DispatchMessage(message, target);
	}

	void WindowActivated(bool active) override
	{
		Say("activated %d\n", active ? 1 : 0);
	}

	bool QuitRequested() override
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}

private:
	void ReportFields(const BMessage* message)
	{
		const char* kind = NULL;
		switch (message->what) {
			case B_KEY_DOWN: kind = "key-down"; break;
			case B_KEY_UP: kind = "key-up"; break;
			case B_MOUSE_DOWN: kind = "mouse-down"; break;
			case B_MOUSE_MOVED: kind = "mouse-moved"; break;
			case B_MOUSE_UP: kind = "mouse-up"; break;
			case B_MOUSE_WHEEL_CHANGED: kind = "wheel"; break;
			case B_WINDOW_ACTIVATED: kind = "activated"; break;
			default: return;
		}
		// Every one is checked against the contract (tests/support/MessageFields.h).
		std::string problem = DisplayContractProblem(*message);
		if (!problem.empty())
			Say("contract %s %s\n", kind, problem.c_str());
		else if (fReported.insert(message->what).second)
			Say("contract %s ok\n", kind);
	}

	std::set<uint32> fReported;

	void Report(BMessage* message)
	{
		BPoint where;
		int32 buttons = 0;
		message->FindPoint("be:window_where", &where);
		message->FindInt32("buttons", &buttons);
		ReportFields(message);
		switch (message->what) {
			case B_KEY_DOWN:
			{
				const char* bytes = "";
				int32 rawChar = 0;
				int32 modifierState = 0;
				message->FindString("bytes", &bytes);
				message->FindInt32("raw_char", &rawChar);
				message->FindInt32("modifiers", &modifierState);
				Say("key %s raw=%d mods=%x\n", Hex(bytes).c_str(), rawChar,
					modifierState & ~kLockKeys);
				if (strcmp(bytes, "p") == 0)
					(new Popup)->Run();
				else if (strcmp(bytes, "d") == 0)
					(new SecondWindow)->Show();
				else if (strcmp(bytes, "k") == 0) {
					// From this window's thread: the read waits for the main thread.
					BPrivate::Display()->SetClipboardText("talvane clip \xc3\xa9");
					Say("clipboard %s\n", BPrivate::Display()->ClipboardText().String());
				}
				else if (strcmp(bytes, "z") == 0)
					be_app->PostMessage(B_QUIT_REQUESTED);
				break;
			}
			case B_MOUSE_DOWN:
				Say("wdown %g %g buttons=%d clicks=%d\n", where.x, where.y, buttons,
					message->GetInt32("clicks", 0));
				break;
			case B_MOUSE_MOVED:
				if (buttons != 0)
					Say("wmoved %g %g buttons=%d\n", where.x, where.y, buttons);
				break;
			case B_MOUSE_UP:
				Say("wup %g %g buttons=%d\n", where.x, where.y, buttons);
				break;
			case B_MOUSE_WHEEL_CHANGED:
				Say("wheel %g %g\n", message->GetFloat("be:wheel_delta_x", 0),
					message->GetFloat("be:wheel_delta_y", 0));
				break;
		}
	}
};

}	// namespace


int
main()
{
	BApplication application("application/x-vnd.zq-Talvane-Input");
	(new InputWindow)->Show();
	BMessage quit(B_QUIT_REQUESTED);
	BMessageRunner stop(be_app_messenger, &quit, 40000000, 1);
	application.Run();
	Say("quit\n");
	return 0;
}

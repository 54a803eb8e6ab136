// Stand-ins for the other clients of a desktop, for the real-display scripts:
//
//   xvfb_DesktopToolsProgram wm
//       A window manager that places every top-level window in the middle of the screen and
//       refuses every move a program asks for, answering it with the synthetic
//       ConfigureNotify the ICCCM prescribes (as sway does for XWayland windows). It does not
//       reparent; it gives the focus to what it maps and to what asks for it. Runs until
//       killed; prints "managing" once it owns the screen.
//   xvfb_DesktopToolsProgram input <step>...
//       Sends pointer input through XTEST, back to back with nothing between the steps:
//       "m:X,Y" moves the pointer there, "d:B" presses button B, "u:B" releases it.
//   xvfb_DesktopToolsProgram screensaver <timeout s> <wait s>
//       Sets the server's screen-saver timeout and waits until the screen saver comes on;
//       prints "on after N ms", or "off" and ends with 1 when it did not within the wait.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/scrnsaver.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

bool sOtherManager = false;


int
NoteErrors(Display*, XErrorEvent* error)
{
	// Windows come and go under a window manager's feet; only a refused redirect matters.
	if (error->error_code == BadAccess)
		sOtherManager = true;
	return 0;
}


void
Advertise(Display* display, Window root)
{
	// What tells programs (and the game) that a window manager runs here.
	Window check = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
	Atom supporting = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
	XChangeProperty(display, root, supporting, XA_WINDOW, 32, PropModeReplace,
		reinterpret_cast<unsigned char*>(&check), 1);
	XChangeProperty(display, check, supporting, XA_WINDOW, 32, PropModeReplace,
		reinterpret_cast<unsigned char*>(&check), 1);
	const char name[] = "centring";
	XChangeProperty(display, check, XInternAtom(display, "_NET_WM_NAME", False),
		XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
		reinterpret_cast<const unsigned char*>(name), sizeof(name) - 1);
	Atom supported[] = { XInternAtom(display, "_NET_ACTIVE_WINDOW", False) };
	XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32,
		PropModeReplace, reinterpret_cast<unsigned char*>(supported), 1);
}


// Tells a client where its window is after a configure request that did not move it.
void
SendSyntheticConfigure(Display* display, Window window)
{
	XWindowAttributes attributes;
	if (XGetWindowAttributes(display, window, &attributes) == 0)
		return;
	XEvent event = {};
	event.xconfigure.type = ConfigureNotify;
	event.xconfigure.event = window;
	event.xconfigure.window = window;
	event.xconfigure.x = attributes.x;	// the parent is the root: root coordinates
	event.xconfigure.y = attributes.y;
	event.xconfigure.width = attributes.width;
	event.xconfigure.height = attributes.height;
	event.xconfigure.border_width = attributes.border_width;
	event.xconfigure.above = None;
	event.xconfigure.override_redirect = False;
	XSendEvent(display, window, False, StructureNotifyMask, &event);
}


int
RunWindowManager(Display* display)
{
	Window root = DefaultRootWindow(display);
	XSetErrorHandler(NoteErrors);
	XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
	XSync(display, False);
	if (sOtherManager) {
		std::fprintf(stderr, "another window manager runs on this screen\n");
		return 1;
	}
	Advertise(display, root);
	Atom activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
	int screenWidth = DisplayWidth(display, DefaultScreen(display));
	int screenHeight = DisplayHeight(display, DefaultScreen(display));
	std::printf("managing\n");
	std::fflush(stdout);

	while (true) {
		XEvent event;
		XNextEvent(display, &event);
		switch (event.type) {
			case MapRequest:
			{
				Window window = event.xmaprequest.window;
				XWindowAttributes attributes;
				if (XGetWindowAttributes(display, window, &attributes) == 0)
					break;
				XMoveWindow(display, window, (screenWidth - attributes.width) / 2,
					(screenHeight - attributes.height) / 2);
				XMapRaised(display, window);
				XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
				break;
			}
			case ConfigureRequest:
			{
				const XConfigureRequestEvent& request = event.xconfigurerequest;
				XWindowChanges changes = {};
				changes.width = request.width;
				changes.height = request.height;
				changes.border_width = request.border_width;
				changes.sibling = request.above;
				changes.stack_mode = request.detail;
				// Everything asked but the position.
				XConfigureWindow(display, request.window,
					request.value_mask & ~static_cast<unsigned long>(CWX | CWY), &changes);
				SendSyntheticConfigure(display, request.window);
				break;
			}
			case ClientMessage:
				if (event.xclient.message_type == activeWindow) {
					XRaiseWindow(display, event.xclient.window);
					XSetInputFocus(display, event.xclient.window, RevertToPointerRoot,
						CurrentTime);
				}
				break;
			default:
				break;
		}
		XFlush(display);
	}
}


int
SendInput(Display* display, int count, char** steps)
{
	int eventBase, errorBase, major, minor;
	if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
		std::fprintf(stderr, "the server has no XTEST\n");
		return 1;
	}
	for (int i = 0; i < count; i++) {
		const char* step = steps[i];
		int x, y;
		unsigned int button;
		if (std::sscanf(step, "m:%d,%d", &x, &y) == 2)
			XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
		else if (std::sscanf(step, "d:%u", &button) == 1)
			XTestFakeButtonEvent(display, button, True, CurrentTime);
		else if (std::sscanf(step, "u:%u", &button) == 1)
			XTestFakeButtonEvent(display, button, False, CurrentTime);
		else {
			std::fprintf(stderr, "not a step: %s\n", step);
			return 2;
		}
	}
	XSync(display, False);
	return 0;
}


int
WaitForScreenSaver(Display* display, int timeout, int wait)
{
	int eventBase, errorBase;
	if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase)) {
		std::fprintf(stderr, "the server has no MIT-SCREEN-SAVER\n");
		return 1;
	}
	XSetScreenSaver(display, timeout, 0, DontPreferBlanking, AllowExposures);
	XSync(display, False);
	XScreenSaverInfo* info = XScreenSaverAllocInfo();
	auto start = std::chrono::steady_clock::now();
	auto end = start + std::chrono::seconds(wait);
	int state = ScreenSaverOff;
	while (std::chrono::steady_clock::now() < end) {
		XScreenSaverQueryInfo(display, DefaultRootWindow(display), info);
		state = info->state;
		if (state == ScreenSaverOn) {
			auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
				std::chrono::steady_clock::now() - start);
			std::printf("on after %lld ms\n", static_cast<long long>(elapsed.count()));
			XFree(info);
			return 0;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}
	std::printf("%s\n", state == ScreenSaverDisabled ? "disabled" : "off");
	XFree(info);
	return 1;
}

}	// namespace


int
main(int argc, char** argv)
{
	if (argc < 2) {
		std::fprintf(stderr, "usage: %s wm | input <step>... | screensaver <timeout> <wait>\n",
			argv[0]);
		return 2;
	}
	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr) {
		std::fprintf(stderr, "cannot open the display\n");
		return 1;
	}
	int result = 2;
	if (std::strcmp(argv[1], "wm") == 0)
		result = RunWindowManager(display);
	else if (std::strcmp(argv[1], "input") == 0)
		result = SendInput(display, argc - 2, argv + 2);
	else if (std::strcmp(argv[1], "screensaver") == 0 && argc == 4)
		result = WaitForScreenSaver(display, std::atoi(argv[2]), std::atoi(argv[3]));
	else
		std::fprintf(stderr, "unknown command %s\n", argv[1]);
	XCloseDisplay(display);
	return result;
}

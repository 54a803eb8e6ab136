// Asks an X window to close as a window manager's close button does: a WM_DELETE_WINDOW
// client message (xdotool's windowclose destroys the window instead, which no program
// survives). libX11 is loaded at run time, so the test programs need no X11 link.
//   xvfb_CloseWindowProgram <window id>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

int
main(int argc, char** argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: %s <window id>\n", argv[0]);
		return 2;
	}
	Window window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));

	void* x11 = dlopen("libX11.so.6", RTLD_NOW);
	if (x11 == nullptr) {
		std::fprintf(stderr, "cannot load libX11: %s\n", dlerror());
		return 1;
	}
	auto openDisplay = reinterpret_cast<Display* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
	auto internAtom = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(
		dlsym(x11, "XInternAtom"));
	auto sendEvent = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(
		dlsym(x11, "XSendEvent"));
	auto sync = reinterpret_cast<int (*)(Display*, Bool)>(dlsym(x11, "XSync"));
	auto closeDisplay = reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XCloseDisplay"));
	if (openDisplay == nullptr || internAtom == nullptr || sendEvent == nullptr
		|| sync == nullptr || closeDisplay == nullptr) {
		std::fprintf(stderr, "libX11 lacks a function this program needs\n");
		return 1;
	}

	Display* display = openDisplay(nullptr);
	if (display == nullptr) {
		std::fprintf(stderr, "cannot open the display\n");
		return 1;
	}
	XEvent event = {};
	event.xclient.type = ClientMessage;
	event.xclient.window = window;
	event.xclient.message_type = internAtom(display, "WM_PROTOCOLS", False);
	event.xclient.format = 32;
	event.xclient.data.l[0] = static_cast<long>(internAtom(display, "WM_DELETE_WINDOW", False));
	event.xclient.data.l[1] = CurrentTime;
	Status sent = sendEvent(display, window, False, NoEventMask, &event);
	sync(display, False);
	closeDisplay(display);
	return sent != 0 ? 0 : 1;
}

// Opens the SDL display as the game does, then makes an X request that names a window which
// is already gone, as SDL's wake-up of its event loop can during a quit. libX11's default
// handler would end the process there; the display's own handler lets it live. Prints
// "survived" and exits 0 when the process outlives the error. libX11 is loaded at run time
// (the same copy SDL uses), so the test programs need no X11 link.
#include <Application.h>
#include <Window.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <dlfcn.h>

int
main()
{
	BApplication application("application/x-vnd.zq-Talvane-gone-window");
	BWindow* window = new BWindow(BRect(100, 100, 199, 199), "Gone", B_TITLED_WINDOW, 0);
	window->Show();

	void* x11 = dlopen("libX11.so.6", RTLD_NOW);
	if (x11 == nullptr) {
		std::fprintf(stderr, "cannot load libX11: %s\n", dlerror());
		return 2;
	}
	auto openDisplay = reinterpret_cast<Display* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
	auto createWindow = reinterpret_cast<Window (*)(Display*, Window, int, int, unsigned,
		unsigned, unsigned, unsigned long, unsigned long)>(dlsym(x11, "XCreateSimpleWindow"));
	auto destroyWindow = reinterpret_cast<int (*)(Display*, Window)>(
		dlsym(x11, "XDestroyWindow"));
	auto rootWindow = reinterpret_cast<Window (*)(Display*, int)>(dlsym(x11, "XRootWindow"));
	auto sendEvent = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(
		dlsym(x11, "XSendEvent"));
	auto sync = reinterpret_cast<int (*)(Display*, Bool)>(dlsym(x11, "XSync"));
	if (openDisplay == nullptr || createWindow == nullptr || destroyWindow == nullptr
		|| rootWindow == nullptr || sendEvent == nullptr || sync == nullptr) {
		std::fprintf(stderr, "libX11 lacks a function this program needs\n");
		return 2;
	}
	Display* display = openDisplay(nullptr);
	if (display == nullptr) {
		std::fprintf(stderr, "cannot open the display\n");
		return 2;
	}

	Window gone = createWindow(display, rootWindow(display, 0), 0, 0, 1, 1, 0, 0, 0);
	destroyWindow(display, gone);
	XEvent event = {};
	event.xclient.type = ClientMessage;
	event.xclient.window = gone;
	event.xclient.format = 32;
	sendEvent(display, gone, False, NoEventMask, &event);
	sync(display, False);
	std::printf("survived\n");
	std::fflush(stdout);

	if (window->Lock())
		window->Quit();
	return 0;
}

// Window-manager hints, icon, class and focus requests for our X11 windows. SDL writes a
// generic set when it creates a window; what is written here replaces it before the window
// is first mapped.

#include "X11Desktop.h"
#include "X11Events.h"

#include <Bitmap.h>
#include <DesktopHints.h>
#include <InterfaceDefs.h>
#include <ProgramIdentity.h>
#include <TranslationUtils.h>

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <vector>

namespace {

// The icon sizes embedded in the program (named after its desktop id), as the window
// manager wants them.
const char* const kIconSizes[] = { "48", "128" };


struct X11Window {
	Display*	display = nullptr;
	Window		window = 0;
};


X11Window
X11WindowOf(SDL_Window* window)
{
	X11Window result;
	if (window == nullptr)
		return result;
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
		return result;
	result.display = info.info.x11.display;
	result.window = info.info.x11.window;
	return result;
}


Atom
AtomNamed(Display* display, const char* name)
{
	return XInternAtom(display, name, False);
}


// _NET_WM_ICON: for each size its width, height and then ARGB pixels, row by row, each in a
// long as format-32 properties are.
const std::vector<unsigned long>&
IconProperty()
{
	static const std::vector<unsigned long> sIcon = []() {
		std::vector<unsigned long> data;
		for (const char* size : kIconSizes) {
			BString name = BPrivate::DesktopId();
			name << "-" << size << ".png";
			std::unique_ptr<BBitmap> bitmap(
				BTranslationUtils::GetBitmap('PNG ', name.String()));
			if (!bitmap || bitmap->ColorSpace() != B_RGBA32)
				continue;
			int32 width = bitmap->Bounds().IntegerWidth() + 1;
			int32 height = bitmap->Bounds().IntegerHeight() + 1;
			const uint8* bits = static_cast<const uint8*>(bitmap->Bits());
			data.push_back(static_cast<unsigned long>(width));
			data.push_back(static_cast<unsigned long>(height));
			for (int32 y = 0; y < height; y++) {
				const uint8* pixel = bits + static_cast<size_t>(y) * bitmap->BytesPerRow();
				for (int32 x = 0; x < width; x++, pixel += 4) {
					data.push_back(static_cast<unsigned long>(pixel[3]) << 24
						| static_cast<unsigned long>(pixel[2]) << 16
						| static_cast<unsigned long>(pixel[1]) << 8 | pixel[0]);
				}
			}
		}
		return data;
	}();
	return sIcon;
}


// The pixel value of a colour in the window's visual.
unsigned long
PixelFor(Display* display, Window window, rgb_color color)
{
	XWindowAttributes attributes;
	if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.visual == nullptr)
		return 0;
	auto channel = [](unsigned long mask, uint8 value) -> unsigned long {
		if (mask == 0)
			return 0;
		int shift = 0;
		while (((mask >> shift) & 1) == 0)
			shift++;
		unsigned long maximum = mask >> shift;
		return ((value * maximum + 127) / 255) << shift;
	};
	const Visual* visual = attributes.visual;
	unsigned long pixel = channel(visual->red_mask, color.red)
		| channel(visual->green_mask, color.green) | channel(visual->blue_mask, color.blue);
	// A visual with alpha keeps the remaining bits for it: opaque.
	if (attributes.depth == 32)
		pixel |= ~(visual->red_mask | visual->green_mask | visual->blue_mask) & 0xffffffffUL;
	return pixel;
}


void
SetAtomList(Display* display, Window window, const char* property,
	const std::vector<Atom>& atoms)
{
	XChangeProperty(display, window, AtomNamed(display, property), XA_ATOM, 32,
		PropModeReplace, reinterpret_cast<const unsigned char*>(atoms.data()),
		static_cast<int>(atoms.size()));
}


// The atoms SDL put into _NET_WM_STATE, to add ours to rather than drop them.
std::vector<Atom>
StateAtoms(Display* display, Window window)
{
	std::vector<Atom> atoms;
	Atom type;
	int format;
	unsigned long count, after;
	unsigned char* data = nullptr;
	if (XGetWindowProperty(display, window, AtomNamed(display, "_NET_WM_STATE"), 0, 64, False,
			XA_ATOM, &type, &format, &count, &after, &data) == Success && data != nullptr) {
		if (type == XA_ATOM && format == 32) {
			const Atom* list = reinterpret_cast<const Atom*>(data);
			atoms.assign(list, list + count);
		}
		XFree(data);
	}
	return atoms;
}


// The window a running window manager names in a property, or 0.
Window
CheckWindow(Display* display, Window window)
{
	Atom type;
	int format;
	unsigned long count, after;
	unsigned char* data = nullptr;
	Window found = 0;
	if (XGetWindowProperty(display, window, AtomNamed(display, "_NET_SUPPORTING_WM_CHECK"),
			0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success
		&& data != nullptr) {
		if (type == XA_WINDOW && format == 32 && count == 1)
			found = *reinterpret_cast<const Window*>(data);
		XFree(data);
	}
	return found;
}


int
IgnoreXError(Display*, XErrorEvent*)
{
	return 0;
}


bool
HasWindowManager(Display* display)
{
	Window check = CheckWindow(display, DefaultRootWindow(display));
	if (check == 0)
		return false;
	// One that has gone leaves its property behind: its window must still exist and name
	// itself. Asking about a window that is gone is an X error, which must not end us.
	XSync(display, False);
	int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreXError);
	bool alive = CheckWindow(display, check) == check;
	XSync(display, False);
	XSetErrorHandler(previous);
	return alive;
}


void
DescribeFunctions(Display* display, Window window, const BPrivate::SurfaceSpec& spec)
{
	BPrivate::MotifHints hints = BPrivate::MotifHintsFor(spec);
	// flags, functions, decorations, input mode, status
	unsigned long motif[5] = { hints.flags, hints.functions, hints.decorations, 0, 0 };
	Atom atom = AtomNamed(display, "_MOTIF_WM_HINTS");
	XChangeProperty(display, window, atom, atom, 32, PropModeReplace,
		reinterpret_cast<unsigned char*>(motif), 5);

	// A fixed size is what tells most window managers to offer neither resizing nor
	// maximising.
	if (!spec.resizable) {
		XSizeHints* size = XAllocSizeHints();
		if (size != nullptr) {
			long supplied = 0;
			XGetWMNormalHints(display, window, size, &supplied);
			XWindowAttributes attributes;
			if (XGetWindowAttributes(display, window, &attributes) != 0) {
				size->flags |= PMinSize | PMaxSize;
				size->min_width = size->max_width = attributes.width;
				size->min_height = size->max_height = attributes.height;
				XSetWMNormalHints(display, window, size);
			}
			XFree(size);
		}
	}
}


void
DescribeRole(Display* display, Window window, const BPrivate::SurfaceSpec& spec,
	Window owner)
{
	if (spec.dialog)
		SetAtomList(display, window, "_NET_WM_WINDOW_TYPE",
			{ AtomNamed(display, "_NET_WM_WINDOW_TYPE_DIALOG") });

	if (owner != 0)
		XSetTransientForHint(display, window, owner);
	else
		XDeleteProperty(display, window, XA_WM_TRANSIENT_FOR);

	if (spec.modal) {
		std::vector<Atom> state = StateAtoms(display, window);
		Atom modal = AtomNamed(display, "_NET_WM_STATE_MODAL");
		bool present = false;
		for (Atom atom : state)
			present = present || atom == modal;
		if (!present)
			state.push_back(modal);
		SetAtomList(display, window, "_NET_WM_STATE", state);
	}

	// Opened in answer to the user's press: the window manager may give it the focus.
	if (BPrivate::X11UserTime() != CurrentTime) {
		unsigned long time = BPrivate::X11UserTime();
		XChangeProperty(display, window, AtomNamed(display, "_NET_WM_USER_TIME"), XA_CARDINAL,
			32, PropModeReplace, reinterpret_cast<unsigned char*>(&time), 1);
	}
}


void
DescribeIdentity(Display* display, Window window)
{
	// One class for all the program's windows; its desktop entry's StartupWMClass names it,
	// so a task bar groups the windows under the program's launcher.
	static const BString sInstance = BPrivate::DesktopId();
	static const BString sClass = BPrivate::ProgramName();
	XClassHint classHint;
	classHint.res_name = const_cast<char*>(sInstance.String());
	classHint.res_class = const_cast<char*>(sClass.String());
	XSetClassHint(display, window, &classHint);

	const std::vector<unsigned long>& icon = IconProperty();
	if (!icon.empty()) {
		XChangeProperty(display, window, AtomNamed(display, "_NET_WM_ICON"), XA_CARDINAL, 32,
			PropModeReplace, reinterpret_cast<const unsigned char*>(icon.data()),
			static_cast<int>(icon.size()));
	}
}


}	// namespace


void
BPrivate::X11DescribeWindow(SDL_Window* sdlWindow, const SurfaceSpec& spec,
	SDL_Window* sdlOwner)
{
	X11Window window = X11WindowOf(sdlWindow);
	if (window.display == nullptr)
		return;
	X11Window owner = X11WindowOf(sdlOwner);

	DescribeFunctions(window.display, window.window, spec);
	DescribeRole(window.display, window.window, spec,
		owner.display == window.display ? owner.window : 0);
	DescribeIdentity(window.display, window.window);

	// Shown by the server from the moment it maps, until our first frame covers it.
	XSetWindowBackground(window.display, window.window,
		PixelFor(window.display, window.window, ui_color(B_PANEL_BACKGROUND_COLOR)));
	XFlush(window.display);
}


namespace {

XErrorHandler sNextErrorHandler = nullptr;


int
IgnoreGoneWindows(Display* display, XErrorEvent* error)
{
	if (error->error_code == BadWindow || error->error_code == BadDrawable)
		return 0;
	return sNextErrorHandler != nullptr ? sNextErrorHandler(display, error) : 0;
}

}	// namespace


void
BPrivate::X11PrepareIcon()
{
	IconProperty();
}


void
BPrivate::X11SurviveGoneWindows()
{
	XErrorHandler previous = XSetErrorHandler(IgnoreGoneWindows);
	if (previous != IgnoreGoneWindows)
		sNextErrorHandler = previous;
}


void
BPrivate::X11ActivateWindow(SDL_Window* sdlWindow)
{
	X11Window window = X11WindowOf(sdlWindow);
	if (window.display == nullptr) {
		SDL_RaiseWindow(sdlWindow);
		SDL_SetWindowInputFocus(sdlWindow);
		return;
	}
	::Display* display = window.display;
	XRaiseWindow(display, window.window);
	if (HasWindowManager(display)) {
		// As a program acting for the user, with the time of the press that led here,
		// so that focus-stealing prevention lets it through.
		Window focus = 0;
		int revert;
		XGetInputFocus(display, &focus, &revert);
		XEvent event = {};
		event.xclient.type = ClientMessage;
		event.xclient.window = window.window;
		event.xclient.message_type = AtomNamed(display, "_NET_ACTIVE_WINDOW");
		event.xclient.format = 32;
		event.xclient.data.l[0] = 1;
		event.xclient.data.l[1] = static_cast<long>(BPrivate::X11UserTime());
		event.xclient.data.l[2] = focus > PointerRoot ? static_cast<long>(focus) : 0;
		XSendEvent(display, DefaultRootWindow(display), False,
			SubstructureRedirectMask | SubstructureNotifyMask, &event);
		XFlush(display);
		return;
	}

	// Nobody else hands out the focus: take it once the server shows the window (the focus
	// cannot go to a window that is not viewable).
	for (int attempt = 0; attempt < 50; attempt++) {
		XWindowAttributes attributes;
		if (XGetWindowAttributes(display, window.window, &attributes) == 0)
			return;
		if (attributes.map_state == IsViewable) {
			XSetInputFocus(display, window.window, RevertToParent, CurrentTime);
			XFlush(display);
			return;
		}
		SDL_Delay(1);
	}
}


BString
BPrivate::X11ResourceText(SDL_Window* window)
{
	X11Window x11 = X11WindowOf(window);
	if (x11.display == nullptr)
		return BString();
	const char* text = XResourceManagerString(x11.display);
	return BString(text != nullptr ? text : "");
}


bool
BPrivate::X11CallWhileHeld(SDL_Window* sdlWindow, bool mapping, void (*call)(SDL_Window*))
{
	X11Window window = X11WindowOf(sdlWindow);
	if (window.display == nullptr) {
		call(sdlWindow);
		return true;
	}
	::Display* display = window.display;
	XGrabServer(display);
	XWindowAttributes attributes;
	// A window that is gone is an error here, which IgnoreGoneWindows swallows.
	bool exists = XGetWindowAttributes(display, window.window, &attributes) != 0;
	if (!exists && !mapping) {
		// What SDL waits for after unmapping, so that it goes on at once.
		XEvent unmapped = {};
		unmapped.xunmap.type = UnmapNotify;
		unmapped.xunmap.display = display;
		unmapped.xunmap.event = window.window;
		unmapped.xunmap.window = window.window;
		XPutBackEvent(display, &unmapped);
	}
	// A mapping waits for the window manager, which cannot act while the server is held.
	if (mapping)
		XUngrabServer(display);
	if (exists || !mapping)
		call(sdlWindow);
	if (!mapping)
		XUngrabServer(display);
	XSync(display, False);
	return exists;
}


void
BPrivate::X11SettleErrors(SDL_Window* anyWindow)
{
	X11Window window = X11WindowOf(anyWindow);
	if (window.display != nullptr)
		XSync(window.display, False);
}

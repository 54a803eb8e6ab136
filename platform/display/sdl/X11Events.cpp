#include "X11Events.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdint>

namespace {

// Set before the filter is installed; the filter also runs for other threads' pushes.
uint32 sEventType = 0;
SDL_EventFilter sNextFilter = nullptr;
void* sNextFilterData = nullptr;

// main thread (the filter sees X events only while SDL pumps them there)
Time sUserTime = CurrentTime;


// The fields of an X11Event, packed into an SDL user event: the window in windowID, the kind,
// button, held buttons and synthetic flag in code, four 16-bit coordinates (the X protocol's
// own width) in data1, the time or the border in data2.
uint64_t
PackCoordinates(int a, int b, int c, int d)
{
	return static_cast<uint64_t>(static_cast<uint16_t>(a))
		| static_cast<uint64_t>(static_cast<uint16_t>(b)) << 16
		| static_cast<uint64_t>(static_cast<uint16_t>(c)) << 32
		| static_cast<uint64_t>(static_cast<uint16_t>(d)) << 48;
}


int32
UnpackCoordinate(uint64_t packed, int index)
{
	return static_cast<int16_t>(static_cast<uint16_t>(packed >> (16 * index)));
}


void
PackEvent(SDL_UserEvent* user, BPrivate::x11_event_kind kind, Window window, uint32 details,
	uint64_t coordinates, uint64_t extra)
{
	user->type = sEventType;
	user->windowID = static_cast<Uint32>(window);
	user->code = static_cast<Sint32>(kind | details << 4);
	user->data1 = reinterpret_cast<void*>(static_cast<uintptr_t>(coordinates));
	user->data2 = reinterpret_cast<void*>(static_cast<uintptr_t>(extra));
}


// Button number (4 bits), the held buttons and modifiers (13 bits) and the synthetic flag.
uint32
Details(uint32 button, uint32 state, bool synthetic)
{
	return (button & 0xf) | (state & 0x1fff) << 4 | (synthetic ? 1u : 0u) << 17;
}


// Turns an X event we need into our own event, in place; false for the others.
bool
Translate(const XEvent& x, SDL_UserEvent* user)
{
	switch (x.type) {
		case ButtonPress:
		case ButtonRelease:
			PackEvent(user, x.type == ButtonPress ? BPrivate::X11_PRESS : BPrivate::X11_RELEASE,
				x.xbutton.window, Details(x.xbutton.button, x.xbutton.state, false),
				PackCoordinates(x.xbutton.x, x.xbutton.y, x.xbutton.x_root, x.xbutton.y_root),
				x.xbutton.time);
			return true;
		case MotionNotify:
			PackEvent(user, BPrivate::X11_MOTION, x.xmotion.window,
				Details(0, x.xmotion.state, false),
				PackCoordinates(x.xmotion.x, x.xmotion.y, x.xmotion.x_root, x.xmotion.y_root),
				x.xmotion.time);
			return true;
		case LeaveNotify:
			// Not the pointer going into a child, nor a grab's start or end.
			if (x.xcrossing.mode != NotifyNormal || x.xcrossing.detail == NotifyInferior)
				return false;
			PackEvent(user, BPrivate::X11_LEAVE, x.xcrossing.window,
				Details(0, x.xcrossing.state, false),
				PackCoordinates(x.xcrossing.x, x.xcrossing.y, x.xcrossing.x_root,
					x.xcrossing.y_root), x.xcrossing.time);
			return true;
		case ConfigureNotify:
			// The window's own, not one about a child.
			if (x.xconfigure.event != x.xconfigure.window)
				return false;
			PackEvent(user, BPrivate::X11_CONFIGURE, x.xconfigure.window,
				Details(0, 0, x.xconfigure.send_event),
				PackCoordinates(x.xconfigure.x, x.xconfigure.y, x.xconfigure.width,
					x.xconfigure.height), static_cast<uint64_t>(x.xconfigure.border_width));
			return true;
		case DestroyNotify:
			if (x.xdestroywindow.event != x.xdestroywindow.window)
				return false;
			PackEvent(user, BPrivate::X11_DESTROYED, x.xdestroywindow.window, 0, 0, 0);
			return true;
		default:
			return false;
	}
}


int
FilterEvent(void*, SDL_Event* event)
{
	if (event->type != SDL_SYSWMEVENT)
		return sNextFilter != nullptr ? sNextFilter(sNextFilterData, event) : 1;
	const SDL_SysWMmsg* message = event->syswm.msg;
	if (message == nullptr || message->subsystem != SDL_SYSWM_X11)
		return 0;
	const XEvent& x = message->msg.x11.event;
	if (x.type == ButtonPress || x.type == ButtonRelease)
		sUserTime = x.xbutton.time;
	else if (x.type == KeyPress || x.type == KeyRelease)
		sUserTime = x.xkey.time;
	// SDL pushes the message just before its own events for the same X event, and pushes
	// what the filter leaves: ours take its place in the queue. The message itself lives only
	// during the push, and the rest would crowd the queue.
	Uint32 timestamp = event->common.timestamp;
	SDL_UserEvent user = {};
	if (!Translate(x, &user))
		return 0;
	user.timestamp = timestamp;
	event->user = user;
	return 1;
}


Display*
DisplayOf(SDL_Window* window, Window* x11Window)
{
	if (window == nullptr)
		return nullptr;
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
		return nullptr;
	*x11Window = info.info.x11.window;
	return info.info.x11.display;
}

}	// namespace


uint32
BPrivate::X11WatchEvents(SDL_Window* anyWindow)
{
	Window window;
	if (DisplayOf(anyWindow, &window) == nullptr)
		return 0;
	if (sEventType != 0)
		return sEventType;
	uint32 type = SDL_RegisterEvents(1);
	if (type == static_cast<uint32>(-1))
		return 0;
	sEventType = type;
	SDL_GetEventFilter(&sNextFilter, &sNextFilterData);
	SDL_SetEventFilter(FilterEvent, nullptr);
	SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
	return sEventType;
}


bool
BPrivate::X11ReadEvent(const SDL_Event& event, X11Event* x11)
{
	if (sEventType == 0 || event.type != sEventType)
		return false;
	const SDL_UserEvent& user = event.user;
	uint32 code = static_cast<uint32>(user.code);
	uint64_t coordinates = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(user.data1));
	uint64_t extra = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(user.data2));
	x11->kind = static_cast<x11_event_kind>(code & 0xf);
	x11->window = user.windowID;
	uint32 details = code >> 4;
	x11->button = details & 0xf;
	x11->state = (details >> 4) & 0x1fff;
	x11->synthetic = ((details >> 17) & 1) != 0;
	x11->x = UnpackCoordinate(coordinates, 0);
	x11->y = UnpackCoordinate(coordinates, 1);
	x11->rootX = UnpackCoordinate(coordinates, 2);
	x11->rootY = UnpackCoordinate(coordinates, 3);
	if (x11->kind == X11_CONFIGURE) {
		x11->borderWidth = static_cast<int32>(extra);
		x11->time = 0;
	} else
		x11->time = static_cast<uint32>(extra);
	return true;
}


unsigned long
BPrivate::X11UserTime()
{
	return sUserTime;
}


unsigned long
BPrivate::X11WindowID(SDL_Window* window)
{
	Window x11Window = 0;
	return DisplayOf(window, &x11Window) != nullptr ? x11Window : 0;
}


bool
BPrivate::X11ContentPosition(SDL_Window* window, int32* x, int32* y)
{
	Window x11Window;
	Display* display = DisplayOf(window, &x11Window);
	if (display == nullptr)
		return false;
	int rootX, rootY;
	Window child;
	if (!XTranslateCoordinates(display, x11Window, DefaultRootWindow(display), 0, 0, &rootX,
			&rootY, &child))
		return false;
	*x = rootX;
	*y = rootY;
	return true;
}

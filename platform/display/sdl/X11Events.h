#ifndef _X11_EVENTS_H
#define _X11_EVENTS_H

#include <SupportDefs.h>

#include <SDL.h>

namespace BPrivate {

// The X events SDL does not pass on as we need them. SDL's pointer events carry the position
// of the last motion it saw, held inside the window, and its window positions are the ones
// asked for until a move it waited for shows; the X events themselves carry where each press,
// release and motion was (relative to the window that has the pointer, also outside it while a
// button holds the pointer there) and where the window manager really put a window. Main
// thread only; nothing is watched when the display is not X11.

enum x11_event_kind {
	X11_PRESS = 1,
	X11_RELEASE,
	X11_MOTION,
	X11_LEAVE,			// the pointer left the window (not for one of its children)
	X11_CONFIGURE,		// the window's place or size changed
	X11_DESTROYED		// another client destroyed the window
};

struct X11Event {
	x11_event_kind	kind;
	unsigned long	window;		// the X window it came to
	// Pointer events: relative to that window, and on the screen; the X button number; the
	// server's button and key state before the event; its server time (ms).
	// X11_CONFIGURE: x and y relative to the parent, or to the root when synthetic.
	int32			x = 0;
	int32			y = 0;
	int32			rootX = 0;
	int32			rootY = 0;
	uint32			button = 0;
	uint32			state = 0;
	uint32			time = 0;
	int32			borderWidth = 0;	// X11_CONFIGURE
	bool			synthetic = false;	// X11_CONFIGURE sent by the window manager
};

// Starts carrying the X events above as SDL events of their own type, in their order among
// SDL's, and noting the time of the user's presses and keys. Returns that type, or 0 when
// the display is not X11.
uint32 X11WatchEvents(SDL_Window* anyWindow);

// Reads one of those events back; false for any other.
bool X11ReadEvent(const SDL_Event& event, X11Event* x11);

// Server time of the user's last press or key on one of our windows, 0 before the first.
unsigned long X11UserTime();

// The X window of an SDL window, or 0.
unsigned long X11WindowID(SDL_Window* window);

// Where the server has the window's content area on the screen; false when it cannot say (the
// window is gone, or not an X11 one).
bool X11ContentPosition(SDL_Window* window, int32* x, int32* y);

}	// namespace BPrivate

#endif	// _X11_EVENTS_H

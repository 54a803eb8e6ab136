#ifndef _X11_DESKTOP_H
#define _X11_DESKTOP_H

#include <DisplayBackend.h>

#include <SDL.h>

namespace BPrivate {

// What the X11 window manager is told about our windows, beyond what SDL says. Main thread
// only; every call does nothing when the window is not an X11 one.

// For a window SDL has just created hidden: its functions and frame, type, owner, modal
// state, size hints, icon, class, and the panel colour as the background the server shows
// until the first frame is drawn. owner may be null.
void X11DescribeWindow(SDL_Window* window, const SurfaceSpec& spec, SDL_Window* owner);

// Waits until the server has answered every request so far, so that the errors they caused
// (about windows already gone) reach our handler rather than the one libX11 has again once SDL
// closes the display (which exits the process).
void X11SettleErrors(SDL_Window* anyWindow);

// Keeps an X error about a window that is already gone from ending the process (libX11's
// default handler exits): SDL may still name a window it is destroying, for instance when
// another thread wakes its event loop during the quit, or a window another client destroyed.
// Other errors go on as before. Called before SDL opens the display, so that SDL's own
// handler passes such errors on to this one, and SDL puts this one back when it closes the
// display.
void X11SurviveGoneWindows();

// SDL waits without a bound for the server to report a window mapped or unmapped, which a
// window another client destroyed never is. Runs an SDL call that may wait so: a hide or a
// destroy with the server held, so that no other client can destroy the window meanwhile,
// and, for a window that is gone already, with the unmapping SDL waits for in its queue; a
// show (mapping, which a window manager carries out, so not while the server is held) only
// when the window is there. Returns whether it was. Afterwards any error about it has been
// heard.
bool X11CallWhileHeld(SDL_Window* window, bool mapping, void (*call)(SDL_Window*));

// Decodes the icon every window carries, once; safe on any thread.
void X11PrepareIcon();

// Gives a shown window the keyboard focus: asks the window manager as a program acting on
// the user's behalf, or, without one, sets the input focus once the window is viewable.
void X11ActivateWindow(SDL_Window* window);

// The text of the X resource database as it was when the display opened (where Xft.dpi is
// found), for any window of ours; empty without one.
BString X11ResourceText(SDL_Window* window);

}	// namespace BPrivate

#endif	// _X11_DESKTOP_H

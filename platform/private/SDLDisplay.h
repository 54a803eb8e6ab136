#ifndef _PRIVATE_SDL_DISPLAY_H
#define _PRIVATE_SDL_DISPLAY_H

namespace BPrivate {

class DisplayBackend;

// Opens the SDL display and installs the main-loop hook. Null (with a message on standard
// error) when no display can be opened.
DisplayBackend* CreateSDLDisplay();

// Makes the process ready for SDL and starts, on a helper thread, the work the display will
// need that asks nothing of the display itself (fonts, the window icon's pixels). Once,
// before CreateSDLDisplay and while the process has no other thread of ours: it changes
// the environment.
void PrepareSDLDisplay();

}	// namespace BPrivate

#endif	// _PRIVATE_SDL_DISPLAY_H

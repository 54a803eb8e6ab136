#ifndef _PRIVATE_SDL_DISPLAY_H
#define _PRIVATE_SDL_DISPLAY_H

namespace BPrivate {

class DisplayBackend;

// Opens the SDL display and installs the main-loop hook. Null (with a message on standard
// error) when no display can be opened.
DisplayBackend* CreateSDLDisplay();

}	// namespace BPrivate

#endif	// _PRIVATE_SDL_DISPLAY_H

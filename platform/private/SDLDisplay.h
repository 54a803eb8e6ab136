#ifndef _PRIVATE_SDL_DISPLAY_H
#define _PRIVATE_SDL_DISPLAY_H

namespace BPrivate {

class DisplayBackend;

// Opens the SDL display and installs the main-loop hook. Null (with a message on standard
// error) when no display can be opened.
DisplayBackend* CreateSDLDisplay();

// Work the SDL display will need that asks nothing of the display itself (the window
// icon's pixels), for a helper thread to do while the display opens.
void PrepareSDLDisplay();

}	// namespace BPrivate

#endif	// _PRIVATE_SDL_DISPLAY_H

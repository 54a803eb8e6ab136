#ifndef _PRIVATE_SDL_DISPLAY_H
#define _PRIVATE_SDL_DISPLAY_H

#include <String.h>

namespace BPrivate {

class DisplayBackend;

// Opens the SDL display (on X11, or the driver SDL_VIDEODRIVER names) and installs the
// main-loop hook. Null, with the reason in failure, when no display can be opened.
DisplayBackend* CreateSDLDisplay(BString* failure);

// Makes the process ready for SDL and starts, on a helper thread, the work the display will
// need that asks nothing of the display itself (fonts, the window icon's pixels). Once,
// before CreateSDLDisplay and while the process has no other thread of ours: it changes
// the environment.
void PrepareSDLDisplay();

}	// namespace BPrivate

#endif	// _PRIVATE_SDL_DISPLAY_H

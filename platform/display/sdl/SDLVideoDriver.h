#ifndef _SDL_VIDEO_DRIVER_H
#define _SDL_VIDEO_DRIVER_H

#include <String.h>

namespace BPrivate {

// Opens SDL's video subsystem with a driver that shows real windows: the one SDL_VIDEODRIVER
// names, or else X11 (never SDL's invisible fallbacks). False with what was tried and why
// it failed, as a part of one line.
bool OpenSDLVideo(BString* failure);

}	// namespace BPrivate

#endif	// _SDL_VIDEO_DRIVER_H

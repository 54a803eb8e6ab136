#ifndef _SDL_POINTER_H
#define _SDL_POINTER_H

#include <SupportDefs.h>

#include <SDL.h>

namespace BPrivate {

// Where the pointer is on the screen and which of our buttons (B_PRIMARY_MOUSE_BUTTON, ...)
// are held, asked of the display server itself. SDL_GetGlobalMouseState keeps a cached
// answer on X11 that a warped or synthesised pointer never refreshes, which would freeze a
// drag outside our windows; elsewhere it is used as it is. Main thread only.
uint32 QueryGlobalPointer(SDL_Window* window, int* x, int* y);

}	// namespace BPrivate

#endif	// _SDL_POINTER_H

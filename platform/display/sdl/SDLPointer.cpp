/*
 * Reads the pointer position and held buttons, from the X server if the window is an X11 one and
 * XQueryPointer can be found, and otherwise from SDL. Both routes end in ToButtons, each with its
 * own library's masks.
 */
#include "SDLPointer.h"

#include <InterfaceDefs.h>

#include <SDL_syswm.h>

#include <dlfcn.h>

namespace {

typedef int (*QueryPointerFunction)(Display* display, Window window, Window* root,
	Window* child, int* rootX, int* rootY, int* windowX, int* windowY, unsigned int* mask);

// SDL links the X library already; take the function from it rather than linking it again.
QueryPointerFunction
XQueryPointerFunction()
{
	// Looked up once, on the first call; a null result is kept too, so later calls then stay with
	// SDL.
	static QueryPointerFunction sFunction = []() -> QueryPointerFunction {
		// RTLD_NOLOAD gives a handle only if the library is already in the process. The handle is
		// not closed, which keeps the function pointer valid.
		void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
		if (library == nullptr)
			return nullptr;
		return reinterpret_cast<QueryPointerFunction>(dlsym(library, "XQueryPointer"));
	}();
	return sFunction;
}


// Left is primary, right secondary, middle tertiary, whichever library reports them.
uint32
ToButtons(uint32 state, uint32 leftMask, uint32 rightMask, uint32 middleMask)
{
	uint32 buttons = 0;
	if ((state & leftMask) != 0)
		buttons |= B_PRIMARY_MOUSE_BUTTON;
	if ((state & rightMask) != 0)
		buttons |= B_SECONDARY_MOUSE_BUTTON;
	if ((state & middleMask) != 0)
		buttons |= B_TERTIARY_MOUSE_BUTTON;
	return buttons;
}


uint32
FromSDLButtons(uint32 state)
{
	return ToButtons(state, SDL_BUTTON_LMASK, SDL_BUTTON_RMASK, SDL_BUTTON_MMASK);
}

}	// namespace


uint32
BPrivate::QueryGlobalPointer(SDL_Window* window, int* x, int* y)
{
	SDL_SysWMinfo info;
	// SDL_GetWindowWMInfo reads this version and fails without it, so it must be set first.
	SDL_VERSION(&info.version);
	QueryPointerFunction query = XQueryPointerFunction();
	if (window != nullptr && query != nullptr && SDL_GetWindowWMInfo(window, &info)
		&& info.subsystem == SDL_SYSWM_X11) {
		Window root, child;
		int windowX, windowY;
		unsigned int mask = 0;
		// False when the pointer is on another X screen than the window; SDL's answer below then
		// overwrites x and y.
		if (query(info.info.x11.display, info.info.x11.window, &root, &child, x, y, &windowX,
				&windowY, &mask)) {
			return ToButtons(mask, Button1Mask, Button3Mask, Button2Mask);
		}
	}
	return FromSDLButtons(SDL_GetGlobalMouseState(x, y));
}

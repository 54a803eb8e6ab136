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
	static QueryPointerFunction sFunction = []() -> QueryPointerFunction {
		void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
		if (library == nullptr)
			return nullptr;
		return reinterpret_cast<QueryPointerFunction>(dlsym(library, "XQueryPointer"));
	}();
	return sFunction;
}


uint32
FromSDLButtons(uint32 state)
{
	uint32 buttons = 0;
	if ((state & SDL_BUTTON_LMASK) != 0)
		buttons |= B_PRIMARY_MOUSE_BUTTON;
	if ((state & SDL_BUTTON_RMASK) != 0)
		buttons |= B_SECONDARY_MOUSE_BUTTON;
	if ((state & SDL_BUTTON_MMASK) != 0)
		buttons |= B_TERTIARY_MOUSE_BUTTON;
	return buttons;
}

}	// namespace


uint32
BPrivate::QueryGlobalPointer(SDL_Window* window, int* x, int* y)
{
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	QueryPointerFunction query = XQueryPointerFunction();
	if (window != nullptr && query != nullptr && SDL_GetWindowWMInfo(window, &info)
		&& info.subsystem == SDL_SYSWM_X11) {
		Window root, child;
		int windowX, windowY;
		unsigned int mask = 0;
		if (query(info.info.x11.display, info.info.x11.window, &root, &child, x, y, &windowX,
				&windowY, &mask)) {
			uint32 buttons = 0;
			if ((mask & Button1Mask) != 0)
				buttons |= B_PRIMARY_MOUSE_BUTTON;
			if ((mask & Button3Mask) != 0)
				buttons |= B_SECONDARY_MOUSE_BUTTON;
			if ((mask & Button2Mask) != 0)
				buttons |= B_TERTIARY_MOUSE_BUTTON;
			return buttons;
		}
	}
	return FromSDLButtons(SDL_GetGlobalMouseState(x, y));
}

#include "SDLPointer.h"

#include "SDLInput.h"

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
			return TranslateX11ButtonState(mask);
		}
	}
	return TranslateButtonState(SDL_GetGlobalMouseState(x, y));
}

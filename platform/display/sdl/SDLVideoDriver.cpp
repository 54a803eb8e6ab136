#include "SDLVideoDriver.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {

bool
IsCompiledIn(const char* driver)
{
	for (int i = 0; i < SDL_GetNumVideoDrivers(); i++) {
		const char* name = SDL_GetVideoDriver(i);
		if (name != nullptr && strcmp(name, driver) == 0)
			return true;
	}
	return false;
}


bool
IsSet(const char* variable)
{
	const char* value = getenv(variable);
	return value != nullptr && value[0] != '\0';
}


// Why the X11 driver cannot work here before trying it, or null.
const char*
KnownFailure(const char* driver)
{
	if (!IsCompiledIn(driver))
		return "not built into this SDL";
	if (!IsSet("DISPLAY"))
		return "DISPLAY is not set";
	return nullptr;
}

}	// namespace


bool
BPrivate::OpenSDLVideo(BString* failure)
{
	const char* chosen = getenv("SDL_VIDEODRIVER");
	if (chosen != nullptr && chosen[0] != '\0') {
		// The user's choice, whatever it is.
		if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
			return true;
		*failure = "";
		*failure << "cannot open the display with SDL_VIDEODRIVER=" << chosen << " ("
			<< SDL_GetError() << ")";
		return false;
	}

	// Only X11: SDL's Wayland driver cannot show our frames (it has no window surface), and
	// the platform has a Wayland display of its own.
	const char* driver = "x11";
	BString reason;
	if (const char* known = KnownFailure(driver))
		reason = known;
	else {
		SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
		if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
			return true;
		// SDL only says a driver is "not available" when it cannot connect.
		reason << "cannot connect to DISPLAY=" << getenv("DISPLAY");
	}
	*failure = "";
	*failure << driver << ": " << reason;
	return false;
}

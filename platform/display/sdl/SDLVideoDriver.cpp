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


// Why a driver cannot work here before trying it, or null. Trying Wayland without a place to
// find its socket makes libwayland print a warning of its own.
const char*
KnownFailure(const char* driver)
{
	if (!IsCompiledIn(driver))
		return "not built into this SDL";
	if (strcmp(driver, "x11") == 0 && !IsSet("DISPLAY"))
		return "DISPLAY is not set";
	if (strcmp(driver, "wayland") == 0 && !IsSet("WAYLAND_DISPLAY")
		&& !IsSet("XDG_RUNTIME_DIR"))
		return "neither WAYLAND_DISPLAY nor XDG_RUNTIME_DIR is set";
	return nullptr;
}


// SDL only says a driver is "not available" when it cannot connect.
BString
ConnectFailure(const char* driver)
{
	BString reason;
	if (strcmp(driver, "x11") == 0)
		reason << "cannot connect to DISPLAY=" << getenv("DISPLAY");
	else if (strcmp(driver, "wayland") == 0) {
		const char* display = getenv("WAYLAND_DISPLAY");
		reason << "cannot connect to " << (display != nullptr && display[0] != '\0'
			? display : "wayland-0");
	} else
		reason << SDL_GetError();
	return reason;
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

	static const char* const kDrivers[] = {"x11", "wayland"};
	BString tried;
	for (const char* driver : kDrivers) {
		BString reason;
		if (const char* known = KnownFailure(driver))
			reason = known;
		else {
			SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
			if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
				return true;
			reason = ConnectFailure(driver);
		}
		if (tried.Length() > 0)
			tried << "; ";
		tried << driver << ": " << reason;
	}
	*failure = "";
	*failure << "no display to show the windows on (tried " << tried << ")";
	return false;
}

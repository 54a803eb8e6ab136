/*
 * Ranks the displays to try from a named choice and two session hints; X11 is always listed.
 */
#include <DisplayChoice.h>

#include <cstring>


std::vector<BPrivate::display_kind>
BPrivate::DisplayOrder(const char* choice, bool waylandSession, bool runtimeFolder)
{
	// "sdl" as the X11 display was called before there was another.
	bool x11 = choice != nullptr && (strcmp(choice, "x11") == 0 || strcmp(choice, "sdl") == 0);
	bool wayland = (choice != nullptr && strcmp(choice, "wayland") == 0)
		|| (!x11 && waylandSession);
	std::vector<display_kind> order;
	if (wayland)
		order.push_back(DISPLAY_WAYLAND);
	order.push_back(DISPLAY_X11);
	// With "x11" in a Wayland session the order is X11, then Wayland.
	if (!wayland && (waylandSession || runtimeFolder))
		order.push_back(DISPLAY_WAYLAND);
	return order;
}

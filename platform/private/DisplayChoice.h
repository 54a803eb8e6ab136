#ifndef _PRIVATE_DISPLAY_CHOICE_H
#define _PRIVATE_DISPLAY_CHOICE_H

#include <vector>

namespace BPrivate {

enum display_kind { DISPLAY_WAYLAND, DISPLAY_X11 };

// The displays to try, in order: the one asked for (TALVANE_DISPLAY's "wayland" or "x11"),
// else Wayland in a Wayland session (as GTK and Qt choose), else X11; then the other.
// Wayland comes last only where it has a place to look for a compositor (a session or a
// runtime folder), or libwayland complains on its own.
std::vector<display_kind> DisplayOrder(const char* choice, bool waylandSession,
	bool runtimeFolder);

}	// namespace BPrivate

#endif	// _PRIVATE_DISPLAY_CHOICE_H

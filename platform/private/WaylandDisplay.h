#ifndef _PRIVATE_WAYLAND_DISPLAY_H
#define _PRIVATE_WAYLAND_DISPLAY_H

#include <String.h>

namespace BPrivate {

class DisplayBackend;

// Whether the desktop is a Wayland session: WAYLAND_DISPLAY or WAYLAND_SOCKET is set.
bool WaylandDisplayWanted();

// What the Wayland display needs that asks nothing of the compositor (fonts), started on a
// helper thread. Once, before CreateWaylandDisplay and while the process has no other
// thread of ours.
void PrepareWaylandDisplay();

// Connects to the Wayland compositor. Null, with the reason in failure, when there is none
// to use.
DisplayBackend* CreateWaylandDisplay(BString* failure);

}	// namespace BPrivate

#endif	// _PRIVATE_WAYLAND_DISPLAY_H

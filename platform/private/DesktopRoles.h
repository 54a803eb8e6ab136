#ifndef _PRIVATE_DESKTOP_ROLES_H
#define _PRIVATE_DESKTOP_ROLES_H

#include <DisplayBackend.h>
#include <Window.h>

namespace BPrivate {

// Fills in what the desktop's window manager is told about a new window: which of its
// functions the flags allow, the frame its look asks for, and the window it belongs to (the
// one whose thread constructs it, as a dialog belongs to the window that opened it).
void DescribeToDesktop(SurfaceSpec& spec, window_look look, uint32 flags);

}	// namespace BPrivate

#endif	// _PRIVATE_DESKTOP_ROLES_H

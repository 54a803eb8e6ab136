/*
 * Translates a window's look and flags into the settings its surface is created with, and links it
 * to the window whose thread is creating it. Popups return early and keep -1, meaning no opener.
 */
#include <DesktopRoles.h>

#include <AppPrivate.h>
#include <WindowPrivate.h>


void
BPrivate::DescribeToDesktop(SurfaceSpec& spec, window_look look, uint32 flags)
{
	spec.closable = (flags & B_NOT_CLOSABLE) == 0;
	spec.zoomable = (flags & B_NOT_ZOOMABLE) == 0;
	spec.movable = (flags & B_NOT_MOVABLE) == 0;
	spec.borderOnly = look == B_MODAL_WINDOW_LOOK || look == B_BORDERED_WINDOW_LOOK;
	spec.dialog = look == B_MODAL_WINDOW_LOOK;
	spec.transientFor = -1;
	if (spec.kind == SURFACE_POPUP)
		return;
	// Constructed in another window's thread: that window opened it.
	BWindow* opener = dynamic_cast<BWindow*>(CurrentLooper());
	if (opener != NULL)
		spec.transientFor = WindowAccess::Surface(opener);
}

// Windows decorated by libdecor, for compositors that draw no frames of their own (GNOME,
// weston): its plugin draws the title bar and borders around our surface.

#include "WaylandBackend.h"
#include "WaylandProtocols.h"

#include <ProgramIdentity.h>

#include <cstdio>

#include <libdecor.h>
#include <wayland-client.h>

namespace {

void
DecorError(libdecor*, libdecor_error, const char* message)
{
	fprintf(stderr, "%s: window decorations: %s\n", BPrivate::ProgramName().String(),
		message != nullptr ? message : "failed");
}


// Only the error callback is set; the other entries are reserved slots and stay null.
libdecor_interface kDecorInterface = { DecorError, nullptr, nullptr, nullptr, nullptr,
	nullptr, nullptr, nullptr, nullptr, nullptr, nullptr };


BPrivate::WaylandSurface*
SurfaceOf(void* data)
{
	return static_cast<BPrivate::WaylandSurface*>(data);
}


void
FrameConfigure(libdecor_frame* frame, libdecor_configuration* configuration, void* data)
{
	BPrivate::WaylandSurface* surface = SurfaceOf(data);
	int width = 0;
	int height = 0;
	// A fixed-size window ignores the size the compositor suggests. For a resizable one the call
	// fails when the configuration names no size, and the present size then stays.
	if (surface->spec.resizable
		&& libdecor_configuration_get_content_size(configuration, frame, &width, &height))
		surface->backend->ToplevelSize(*surface, width, height);
	// Follows even when no new size was taken, because each configuration has to be answered by a
	// commit on the frame.
	surface->backend->DecoratedConfigure(*surface, configuration);
}


void
FrameClose(libdecor_frame*, void* data)
{
	BPrivate::WaylandSurface* surface = SurfaceOf(data);
	surface->backend->CloseRequested(*surface);
}


void
FrameCommit(libdecor_frame*, void* data)
{
	BPrivate::WaylandSurface* surface = SurfaceOf(data);
	// The library asks for this when its own changes around the content wait for the parent
	// surface's commit to take effect.
	if (surface->surface != nullptr)
		wl_surface_commit(surface->surface);
}


void
FrameDismissPopup(libdecor_frame*, const char*, void*)
{
}


libdecor_frame_interface kFrameInterface = { FrameConfigure, FrameClose, FrameCommit,
	FrameDismissPopup, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
	nullptr, nullptr, nullptr };

}	// namespace


// Tries the library once and remembers the outcome: after a failure later calls return false
// without another attempt.
bool
BPrivate::WaylandBackend::OpenDecorLibrary()
{
	if (!fDecorTried) {
		fDecorTried = true;
		fDecor = libdecor_new(fDisplay, &kDecorInterface);
	}
	return fDecor != nullptr;
}


// The frame's callbacks get the bare surface pointer, so the surface has to outlive its frame,
// until UnmapDecorated. When no frame can be made, surface->frame stays null, which is what
// DecoratedXdgSurface tests for.
void
BPrivate::WaylandBackend::MapDecorated(const SurfaceRef& surface)
{
	surface->frame = libdecor_decorate(fDecor, surface->surface, &kFrameInterface,
		surface.get());
	if (surface->frame == nullptr)
		return;
	// Title, limits and parent are set before mapping, so the frame's first appearance already has
	// them.
	DescribeDecorated(*surface);
	libdecor_frame_map(surface->frame);
}


void
BPrivate::WaylandBackend::DescribeDecorated(WaylandSurface& surface)
{
	libdecor_frame* frame = surface.frame;
	libdecor_frame_set_title(frame, surface.spec.title.String());
	BString id = DesktopId();
	if (!id.IsEmpty())
		libdecor_frame_set_app_id(frame, id.String());
	// Equal smallest and largest sizes pin the window to its present size, and removing the
	// capabilities keeps the frame from offering what would change it. The sizes are logical
	// units, not our pixels.
	if (!surface.spec.resizable) {
		libdecor_frame_unset_capabilities(frame, static_cast<libdecor_capabilities>(
			LIBDECOR_ACTION_RESIZE | LIBDECOR_ACTION_FULLSCREEN));
		int32 width = ToLogical(surface.width);
		int32 height = ToLogical(surface.height);
		libdecor_frame_set_min_content_size(frame, width, height);
		libdecor_frame_set_max_content_size(frame, width, height);
	}
	if (!surface.spec.closable)
		libdecor_frame_unset_capabilities(frame, LIBDECOR_ACTION_CLOSE);
	if (!surface.spec.minimizable)
		libdecor_frame_unset_capabilities(frame, LIBDECOR_ACTION_MINIMIZE);
	// A negative transientFor means no parent. A parent that is not shown is skipped, as it has no
	// mapped window to attach to.
	if (surface.spec.transientFor >= 0) {
		SurfaceRef parent = FindSurface(surface.spec.transientFor);
		if (parent && parent->shown && parent->frame != nullptr)
			libdecor_frame_set_parent(frame, parent->frame);
		else if (parent && parent->shown && parent->toplevel != nullptr) {
			// The parent here has a plain toplevel without a libdecor frame, so the two are linked
			// at the xdg level, through the toplevel inside our frame. That one may not exist yet.
			if (xdg_toplevel* toplevel = libdecor_frame_get_xdg_toplevel(frame))
				xdg_toplevel_set_parent(toplevel, parent->toplevel);
		}
	}
}


// Answers a configuration: the state tells the library the content size to draw its borders
// around, and the commit acknowledges the configuration. Only after that does Configured let the
// surface go on.
void
BPrivate::WaylandBackend::DecoratedConfigure(WaylandSurface& surface,
	libdecor_configuration* configuration)
{
	libdecor_state* state = libdecor_state_new(ToLogical(surface.width),
		ToLogical(surface.height));
	libdecor_frame_commit(surface.frame, state, configuration);
	// The commit has taken what it needs from the state, which is ours to free.
	libdecor_state_free(state);
	Configured(surface);
}


xdg_surface*
BPrivate::WaylandBackend::DecoratedXdgSurface(WaylandSurface& surface)
{
	return surface.frame != nullptr ? libdecor_frame_get_xdg_surface(surface.frame) : nullptr;
}


void
BPrivate::WaylandBackend::DecoratedOrigin(WaylandSurface& surface, int32* x, int32* y)
{
	// Popups are placed in the frame's coordinates, of which our surface is a part.
	int frameX = 0;
	int frameY = 0;
	// Translating our own corner (0, 0) yields the offset of the content within the frame, which
	// is the amount to add to positions in our surface.
	libdecor_frame_translate_coordinate(surface.frame, 0, 0, &frameX, &frameY);
	*x = frameX;
	*y = frameY;
}


void
BPrivate::WaylandBackend::UnmapDecorated(WaylandSurface& surface)
{
	libdecor_frame_unref(surface.frame);
	// Cleared so that DecoratedXdgSurface and a child's search for its parent's frame do not meet
	// a released one.
	surface.frame = nullptr;
}

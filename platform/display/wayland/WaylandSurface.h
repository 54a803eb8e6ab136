#ifndef _WAYLAND_SURFACE_H
#define _WAYLAND_SURFACE_H

#include "WaylandBuffer.h"

#include <DisplayBackend.h>
#include <PresentedImage.h>

#include <memory>
#include <mutex>
#include <vector>

class BLooper;
struct libdecor_frame;
struct wl_callback;
struct wl_output;
struct wl_surface;
struct xdg_popup;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_toplevel_decoration_v1;

namespace BPrivate {

class WaylandBackend;

// One window or menu of ours. The fields below "display thread" are touched by the display
// thread only; a shown surface has its Wayland objects, a hidden one none.
struct WaylandSurface {
	WaylandBackend*		backend = nullptr;
	surface_id			id = 0;
	SurfaceSpec			spec;

	// Guarded by the backend's lock: null once the surface is destroyed, so nothing is
	// posted to a looper that may be gone.
	BLooper*			owner = nullptr;
	BLooper*			ownerKey = nullptr;	// the same, kept: which window it belongs to

	// The latest pixels a window thread handed over, and the buffers the compositor is
	// given. Window threads write under frontLock and never wait for the compositor.
	std::mutex			frontLock;
	PresentedImage		front;
	std::vector<std::unique_ptr<WaylandBuffer>> buffers;
	// A large change goes straight from the window's backing store into a free buffer,
	// which the display thread then commits as it is (see WaylandBackend::Present); the front
	// image takes the change afterwards, and until then nothing is copied from it.
	bool				takesDirect = false;	// shown and mapped: a buffer may be filled
	WaylandBuffer*		ready = nullptr;		// filled, to be committed
	std::vector<IntRect> readyDamage;
	bool				frontBehind = false;

	// display thread
	wl_surface*			surface = nullptr;
	xdg_surface*		xdgSurface = nullptr;
	xdg_toplevel*		toplevel = nullptr;
	xdg_popup*			popup = nullptr;
	zxdg_toplevel_decoration_v1* decoration = nullptr;
	libdecor_frame*		frame = nullptr;
	surface_id			parent = -1;	// the surface a shown popup is placed on
	int32				x = 0;			// where the platform believes it is, in units
	int32				y = 0;
	int32				width = 1;		// units
	int32				height = 1;
	BRect				anchor;			// a popup's: what it opens from, in screen units
	bool				hasAnchor = false;
	bool				below = true;	// opens below the anchor (else to its right)
	BPoint				offset;			// from where the anchor would put it, in units
	bool				shown = false;
	bool				configured = false;	// the first configure came and was acked
	bool				mapped = false;		// a buffer is committed
	bool				dismissed = false;	// the compositor closed the popup
	bool				wantsActivation = false;	// asked for before it was mapped
	int32				bufferScale = 1;	// of the buffers committed
	std::vector<wl_output*> outputs;	// the outputs it is on
	bool				active = false;
	uint32				activation = 0;	// when it last became active
};

}	// namespace BPrivate

#endif	// _WAYLAND_SURFACE_H

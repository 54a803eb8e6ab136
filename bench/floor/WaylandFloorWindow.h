// What every native Wayland program of the game's kind does before the player sees anything:
// the globals bound, one xdg_toplevel of the beginner size that cannot be resized (so a tiling
// compositor floats it), one wl_shm frame that is not one flat colour. Shared by the Wayland
// floor programs the start-up script measures the game against, and by the test harness's
// input probe.
#ifndef WAYLAND_FLOOR_WINDOW_H
#define WAYLAND_FLOOR_WINDOW_H

#include "FloorPattern.h"

#include <wayland-client.h>

#ifdef __cplusplus
extern "C" {
#endif

struct FloorWayland {
	struct wl_display* display;
	struct wl_compositor* compositor;
	struct wl_shm* shm;
	struct xdg_wm_base* wmBase;
	struct wl_seat* seat;	// null when the compositor has none
	struct wl_surface* surface;
	struct xdg_surface* xdgSurface;
	struct xdg_toplevel* toplevel;
	struct wl_buffer* buffer;
	uint32_t* pixels;	// width x height, B, G, R, X
	int width;
	int height;
	int configured;
	int closed;
};

// Connects, binds the globals and makes the toplevel with that title and app id, fixed at
// that size, and waits for its first configure; 0 on success, else says why on stderr.
int FloorWaylandOpen(struct FloorWayland* floor, const char* title, const char* appId,
	int width, int height);

// Attaches the frame in floor->pixels, damages all of it and commits; 0 on success.
int FloorWaylandPresent(struct FloorWayland* floor);

// Dispatches events until the compositor closes the window (0) or the connection fails (1).
// SIGTERM ends the program with its default action.
int FloorWaylandRun(struct FloorWayland* floor);

#ifdef __cplusplus
}
#endif

#endif	// WAYLAND_FLOOR_WINDOW_H

/*
 * Shows one fixed-size window on Wayland, with its frame in memory shared with the compositor.
 * FloorWaylandOpen binds the globals, makes the buffer and waits for the first configure; the
 * caller then paints floor->pixels, calls FloorWaylandPresent and stays in FloorWaylandRun. The
 * listeners get the FloorWayland struct as their data and report back through it: bound globals,
 * configured and closed. They run only while the connection is being dispatched, so the waiting
 * loops dispatch until a flag changes.
 */
#define _GNU_SOURCE
#include "WaylandFloorWindow.h"

#include "xdg-shell-client-protocol.h"

#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>


static void
HandlePing(void* data, struct xdg_wm_base* wmBase, uint32_t serial)
{
	(void)data;
	// A compositor may treat a client that leaves pings unanswered as hung.
	xdg_wm_base_pong(wmBase, serial);
}


static const struct xdg_wm_base_listener kWmBaseListener = { HandlePing };


static void
HandleGlobal(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
	uint32_t version)
{
	struct FloorWayland* floor = data;
	if (strcmp(interface, wl_compositor_interface.name) == 0) {
		// Binds the lower of the offered version and 4: an offer of 6 gives 4, an offer of 3 gives
		// 3. Asking for more than is offered is a protocol error. Version 4 is the one that
		// brought wl_surface_damage_buffer.
		floor->compositor = wl_registry_bind(registry, name, &wl_compositor_interface,
			version < 4 ? version : 4);
	} else if (strcmp(interface, wl_shm_interface.name) == 0) {
		floor->shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
	} else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
		floor->wmBase = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
		xdg_wm_base_add_listener(floor->wmBase, &kWmBaseListener, floor);
	} else if (strcmp(interface, wl_seat_interface.name) == 0 && floor->seat == NULL) {
		// Only the first seat announced is kept.
		floor->seat = wl_registry_bind(registry, name, &wl_seat_interface,
			version < 5 ? version : 5);
	}
}


static void
HandleGlobalRemove(void* data, struct wl_registry* registry, uint32_t name)
{
	(void)data;
	(void)registry;
	(void)name;
}


static const struct wl_registry_listener kRegistryListener = { HandleGlobal, HandleGlobalRemove };


static void
HandleSurfaceConfigure(void* data, struct xdg_surface* xdgSurface, uint32_t serial)
{
	struct FloorWayland* floor = data;
	// Each configure has to be acknowledged with its own serial before the commit that answers it.
	xdg_surface_ack_configure(xdgSurface, serial);
	floor->configured = 1;
}


static const struct xdg_surface_listener kSurfaceListener = { HandleSurfaceConfigure };


static void
HandleToplevelConfigure(void* data, struct xdg_toplevel* toplevel, int32_t width,
	int32_t height, struct wl_array* states)
{
	// The size is fixed: whatever the compositor suggests, the frame stays the floor's.
	(void)data;
	(void)toplevel;
	(void)width;
	(void)height;
	(void)states;
}


static void
HandleToplevelClose(void* data, struct xdg_toplevel* toplevel)
{
	struct FloorWayland* floor = data;
	(void)toplevel;
	floor->closed = 1;
}


static const struct xdg_toplevel_listener kToplevelListener = {
	.configure = HandleToplevelConfigure,
	.close = HandleToplevelClose,
};


// Makes the frame's memory, maps it for drawing and hands the same pages to the compositor as a
// wl_buffer. For 212 x 260 the stride is 848 bytes and the size 220480. On failure the descriptor
// is closed and floor->pixels stays null.
static int
MakeBuffer(struct FloorWayland* floor)
{
	int stride = floor->width * 4;
	size_t size = (size_t)stride * (size_t)floor->height;
	int fd = memfd_create("floor-frame", MFD_CLOEXEC);
	if (fd < 0 || ftruncate(fd, (off_t)size) != 0) {
		perror("floor: shared memory");
		if (fd >= 0)
			close(fd);
		return -1;
	}
	void* pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
	if (pixels == MAP_FAILED) {
		perror("floor: mmap");
		close(fd);
		return -1;
	}
	struct wl_shm_pool* pool = wl_shm_create_pool(floor->shm, fd, (int32_t)size);
	floor->buffer = wl_shm_pool_create_buffer(pool, 0, floor->width, floor->height, stride,
		WL_SHM_FORMAT_XRGB8888);
	// The buffer keeps the pool's memory alive, and the mapping outlasts the descriptor, so
	// neither is needed from here on.
	wl_shm_pool_destroy(pool);
	close(fd);
	floor->pixels = pixels;
	return 0;
}


int
FloorWaylandOpen(struct FloorWayland* floor, const char* title, const char* appId, int width,
	int height)
{
	// The null checks on the globals and both flags depend on starting from zero.
	memset(floor, 0, sizeof(*floor));
	floor->width = width;
	floor->height = height;
	floor->display = wl_display_connect(NULL);
	if (floor->display == NULL) {
		fprintf(stderr, "floor: cannot connect to the Wayland display\n");
		return -1;
	}
	struct wl_registry* registry = wl_display_get_registry(floor->display);
	wl_registry_add_listener(registry, &kRegistryListener, floor);
	// After one round trip the registry has announced all the globals it had, so one that is still
	// null is not offered.
	if (wl_display_roundtrip(floor->display) < 0
		|| floor->compositor == NULL || floor->shm == NULL || floor->wmBase == NULL) {
		fprintf(stderr, "floor: the compositor lacks wl_compositor, wl_shm or xdg_wm_base\n");
		return -1;
	}
	if (MakeBuffer(floor) != 0)
		return -1;

	floor->surface = wl_compositor_create_surface(floor->compositor);
	floor->xdgSurface = xdg_wm_base_get_xdg_surface(floor->wmBase, floor->surface);
	xdg_surface_add_listener(floor->xdgSurface, &kSurfaceListener, floor);
	floor->toplevel = xdg_surface_get_toplevel(floor->xdgSurface);
	xdg_toplevel_add_listener(floor->toplevel, &kToplevelListener, floor);
	xdg_toplevel_set_title(floor->toplevel, title);
	xdg_toplevel_set_app_id(floor->toplevel, appId);
	xdg_toplevel_set_min_size(floor->toplevel, width, height);
	xdg_toplevel_set_max_size(floor->toplevel, width, height);
	// This first commit must carry no buffer: it asks for the initial configure, and attaching a
	// buffer before that is acknowledged is a protocol error.
	wl_surface_commit(floor->surface);
	while (!floor->configured) {
		if (wl_display_dispatch(floor->display) < 0) {
			fprintf(stderr, "floor: the connection ended before the window was configured\n");
			return -1;
		}
	}
	return 0;
}


int
FloorWaylandPresent(struct FloorWayland* floor)
{
	wl_surface_attach(floor->surface, floor->buffer, 0, 0);
	wl_surface_damage_buffer(floor->surface, 0, 0, floor->width, floor->height);
	wl_surface_commit(floor->surface);
	// Requests are only queued until a flush, so this sends the frame without waiting for the next
	// dispatch.
	return wl_display_flush(floor->display) < 0 ? -1 : 0;
}


int
FloorWaylandRun(struct FloorWayland* floor)
{
	while (!floor->closed) {
		if (wl_display_dispatch(floor->display) < 0)
			return 1;
	}
	return 0;
}

#ifndef _WAYLAND_BUFFER_H
#define _WAYLAND_BUFFER_H

#include <Painter.h>
#include <SupportDefs.h>

#include <vector>

struct wl_buffer;
struct wl_shm;

namespace BPrivate {

// One wl_shm buffer of a surface (XRGB8888: the bytes B, G, R, X, as our pixels), and what
// of the surface's picture it no longer holds. The surface's frontLock guards its pixels,
// busy and stale; only the display thread makes and destroys it.
struct WaylandBuffer {
							WaylandBuffer() = default;
							~WaylandBuffer();
							WaylandBuffer(const WaylandBuffer&) = delete;
			WaylandBuffer&	operator=(const WaylandBuffer&) = delete;

			// False (and nothing made) when the memory cannot be had.
			bool			Create(wl_shm* shm, int32 width, int32 height);

			uint8*			Row(int32 y) const
								{ return pixels + static_cast<size_t>(y) * width * 4; }

			// Copies rectangles of a picture (whose rows are bytesPerRow apart, of this
			// buffer's size) in.
			void			CopyFrom(const uint8* bits, int32 bytesPerRow,
								const std::vector<IntRect>& rects);

			// Adds a change of the picture this buffer does not have yet.
			void			AddStale(const IntRect& rect);
			void			AddStale(const std::vector<IntRect>& rects);

			wl_buffer*		buffer = nullptr;
			uint8*			pixels = nullptr;
			size_t			size = 0;
			int32			width = 0;
			int32			height = 0;
			bool			busy = false;	// the compositor may still read it
			std::vector<IntRect> stale;		// everything, right after Create
};

}	// namespace BPrivate

#endif	// _WAYLAND_BUFFER_H

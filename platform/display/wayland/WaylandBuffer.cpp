/*
 * Holds one shared-memory pixel buffer that this process draws into and the compositor reads,
 * together with a list of picture areas the buffer still lacks. Create makes both mappings of the
 * memory, ours and the compositor's, and marks the whole area stale. From then on AddStale gathers
 * later changes, while CopyFrom brings pixels in; CopyFrom leaves the stale list alone, so
 * clearing it is up to the caller.
 */
#include "WaylandBuffer.h"

#include <algorithm>
#include <cstring>

#include <fcntl.h>

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {

// Past this many separate rectangles a buffer's missing part becomes their bounding box.
const size_t kMaxStaleParts = 8;

}	// namespace


BPrivate::WaylandBuffer::~WaylandBuffer()
{
	if (buffer != nullptr)
		wl_buffer_destroy(buffer);
	if (pixels != nullptr)
		munmap(pixels, size);
}


bool
BPrivate::WaylandBuffer::Create(wl_shm* shm, int32 newWidth, int32 newHeight)
{
	// Four bytes per pixel and no row padding, so an 800 by 600 buffer takes 1920000 bytes; Row()
	// counts on the same layout.
	size_t bytes = static_cast<size_t>(newWidth) * newHeight * 4;
	int fd = memfd_create("frame", MFD_CLOEXEC | MFD_ALLOW_SEALING);
	if (fd < 0)
		return false;
	if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
		close(fd);
		return false;
	}
	void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
	if (mapped == MAP_FAILED) {
		close(fd);
		return false;
	}
	// The compositor may not shrink it under us.
	fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
	wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
	buffer = wl_shm_pool_create_buffer(pool, 0, newWidth, newHeight, newWidth * 4,
		WL_SHM_FORMAT_XRGB8888);
	wl_shm_pool_destroy(pool);
	// The mapping and the compositor's pool each keep the memory alive, so neither the descriptor
	// nor our pool object is needed any more.
	close(fd);
	pixels = static_cast<uint8*>(mapped);
	size = bytes;
	width = newWidth;
	height = newHeight;
	stale.assign(1, IntRect{ 0, 0, newWidth - 1, newHeight - 1 });
	return buffer != nullptr;
}


void
BPrivate::WaylandBuffer::CopyFrom(const uint8* bits, int32 bytesPerRow,
	const std::vector<IntRect>& rects)
{
	for (IntRect rect : rects) {
		rect.left = std::max(rect.left, 0);
		rect.top = std::max(rect.top, 0);
		rect.right = std::min(rect.right, width - 1);
		rect.bottom = std::min(rect.bottom, height - 1);
		// Clipping can leave nothing, as for a rectangle wholly outside the buffer. The edges are
		// inclusive, so left equal to right is still one column.
		if (rect.left > rect.right || rect.top > rect.bottom)
			continue;
		size_t rowBytes = static_cast<size_t>(rect.right - rect.left + 1) * 4;
		for (int32 y = rect.top; y <= rect.bottom; y++) {
			memcpy(Row(y) + static_cast<size_t>(rect.left) * 4,
				bits + static_cast<size_t>(y) * bytesPerRow + static_cast<size_t>(rect.left) * 4,
				rowBytes);
		}
	}
}


void
BPrivate::WaylandBuffer::AddStale(const IntRect& rect)
{
	if (rect.left > rect.right || rect.top > rect.bottom)
		return;
	stale.push_back(rect);
	if (stale.size() > kMaxStaleParts) {
		IntRect box = stale.front();
		for (const IntRect& part : stale)
			box = UnionOf(box, part);
		stale.assign(1, box);
	}
}


void
BPrivate::WaylandBuffer::AddStale(const std::vector<IntRect>& rects)
{
	for (const IntRect& rect : rects)
		AddStale(rect);
}

// The display thread's side of the Wayland display: toplevels, popups and the buffers they
// show.

#include "WaylandBackend.h"
#include "WaylandProtocols.h"

#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <Application.h>
#include <Message.h>
#include <ProgramIdentity.h>
#include <OS.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cmath>

#include <wayland-client.h>

namespace {

// Buffers per surface: one the compositor shows, one to draw the next frame into.
const size_t kBuffersPerSurface = 2;

// A spare buffer missing this many pixels of the picture is brought up to date while nothing
// else happens, this many at a time, so that the next small change does not wait for it.
const int64 kRefreshPixels = 1 << 18;


BPrivate::WaylandSurface*
SurfaceOf(void* data)
{
	return static_cast<BPrivate::WaylandSurface*>(data);
}


void
XdgSurfaceConfigure(void* data, xdg_surface* xdgSurface, uint32_t serial)
{
	xdg_surface_ack_configure(xdgSurface, serial);
	BPrivate::WaylandSurface* surface = SurfaceOf(data);
	surface->backend->Configured(*surface);
}


const xdg_surface_listener kXdgSurfaceListener = { XdgSurfaceConfigure };


void
ToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*)
{
	BPrivate::WaylandSurface* surface = SurfaceOf(data);
	surface->backend->ToplevelSize(*surface, width, height);
}


void
ToplevelClose(void* data, xdg_toplevel*)
{
	BPrivate::WaylandSurface* surface = SurfaceOf(data);
	surface->backend->CloseRequested(*surface);
}


void
ToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t)
{
}


void
ToplevelCapabilities(void*, xdg_toplevel*, wl_array*)
{
}


const xdg_toplevel_listener kToplevelListener = { ToplevelConfigure, ToplevelClose,
	ToplevelBounds, ToplevelCapabilities };


void
PopupConfigure(void*, xdg_popup*, int32_t, int32_t, int32_t, int32_t)
{
	// Where the compositor put it: input keeps the platform's placement, which the menus
	// hit-test against, so nothing changes here.
}


void
PopupDone(void* data, xdg_popup*)
{
	BPrivate::WaylandSurface* surface = SurfaceOf(data);
	surface->backend->PopupDone(*surface);
}


void
PopupRepositioned(void*, xdg_popup*, uint32_t)
{
}


const xdg_popup_listener kPopupListener = { PopupConfigure, PopupDone, PopupRepositioned };


void
DecorationConfigure(void*, zxdg_toplevel_decoration_v1*, uint32_t)
{
	// Whatever the compositor decides: without server-side decorations there is no frame,
	// as for a borderless window.
}


const zxdg_toplevel_decoration_v1_listener kDecorationListener = { DecorationConfigure };


void
BufferRelease(void* data, wl_buffer* buffer)
{
	BPrivate::WaylandSurface* surface = SurfaceOf(data);
	surface->backend->BufferReleased(buffer);
}


const wl_buffer_listener kBufferListener = { BufferRelease };


void
SurfaceEnter(void* data, wl_surface*, wl_output* output)
{
	BPrivate::WaylandSurface* surface = SurfaceOf(data);
	surface->backend->SurfaceOutput(*surface, output, true);
}


void
SurfaceLeave(void* data, wl_surface*, wl_output* output)
{
	BPrivate::WaylandSurface* surface = SurfaceOf(data);
	surface->backend->SurfaceOutput(*surface, output, false);
}


const wl_surface_listener kSurfaceListener = { SurfaceEnter, SurfaceLeave };


struct FrameSync {
	BPrivate::WaylandBackend*	backend;
	uint64						handed;
};


void
SyncDone(void* data, wl_callback* callback, uint32_t)
{
	FrameSync* sync = static_cast<FrameSync*>(data);
	sync->backend->FrameReached(sync->handed);
	delete sync;
	wl_callback_destroy(callback);
}


const wl_callback_listener kSyncListener = { SyncDone };


struct ActivationRequest {
	BPrivate::WaylandBackend*	backend;
	BPrivate::surface_id		surface;
};


void
ActivationDone(void* data, xdg_activation_token_v1* token, const char* name)
{
	ActivationRequest* request = static_cast<ActivationRequest*>(data);
	request->backend->ActivationToken(name, request->surface);
	delete request;
	xdg_activation_token_v1_destroy(token);
}


const xdg_activation_token_v1_listener kActivationListener = { ActivationDone };

}	// namespace


int32
BPrivate::WaylandBackend::BufferScaleFor(int32 width, int32 height) const
{
	// The compositor's own scale, where the buffer divides into it: then one unit of ours is
	// fScale of its pixels, as on X11.
	if (fOutputScale > 1 && width % fOutputScale == 0 && height % fOutputScale == 0)
		return fOutputScale;
	return 1;
}


int32
BPrivate::WaylandBackend::ToLogical(float units) const
{
	int32 scale = BufferScaleFor(fScale, fScale);
	return static_cast<int32>(std::lround(units * fScale / scale));
}


void
BPrivate::WaylandBackend::MapSurface(const SurfaceRef& surface)
{
	if (surface->shown)
		return;
	if (surface->spec.kind == SURFACE_POPUP)
		MapPopup(surface);
	else
		MapToplevel(surface);
}


void
BPrivate::WaylandBackend::PrepareToplevel(const SurfaceRef& surface)
{
	// Made ahead, while the window is still being built: the compositor's first configure
	// then comes before the window is shown, not after. libdecor maps its frames at once, so
	// those wait for the show.
	if (surface->surface != nullptr || surface->spec.kind == SURFACE_POPUP
		|| UsesDecorLibrary(*surface))
		return;
	CreateToplevel(surface);
}


bool
BPrivate::WaylandBackend::UsesDecorLibrary(const WaylandSurface& surface)
{
	return fDecorationManager == nullptr && surface.spec.kind == SURFACE_TITLED
		&& OpenDecorLibrary();
}


void
BPrivate::WaylandBackend::MapToplevel(const SurfaceRef& surface)
{
	if (surface->surface == nullptr && UsesDecorLibrary(*surface)) {
		surface->surface = wl_compositor_create_surface(fCompositor);
		wl_surface_add_listener(surface->surface, &kSurfaceListener, surface.get());
		fMapped[surface->surface] = surface;
		surface->shown = true;
		surface->configured = surface->mapped = false;
		MapDecorated(surface);
		return;
	}
	if (surface->surface == nullptr)
		CreateToplevel(surface);
	surface->shown = true;
	// Configured already when it was made ahead: the first buffer can go at once.
	if (surface->configured)
		CommitSurface(*surface);
}


void
BPrivate::WaylandBackend::CreateToplevel(const SurfaceRef& surface)
{
	surface->surface = wl_compositor_create_surface(fCompositor);
	// Which outputs it is on decides the scale.
	wl_surface_add_listener(surface->surface, &kSurfaceListener, surface.get());
	fMapped[surface->surface] = surface;
	surface->configured = surface->mapped = false;
	surface->xdgSurface = xdg_wm_base_get_xdg_surface(fWmBase, surface->surface);
	xdg_surface_add_listener(surface->xdgSurface, &kXdgSurfaceListener, surface.get());
	surface->toplevel = xdg_surface_get_toplevel(surface->xdgSurface);
	xdg_toplevel_add_listener(surface->toplevel, &kToplevelListener, surface.get());
	DescribeToplevel(*surface);
	if (fDecorationManager != nullptr) {
		surface->decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(
			fDecorationManager, surface->toplevel);
		zxdg_toplevel_decoration_v1_add_listener(surface->decoration, &kDecorationListener,
			surface.get());
		zxdg_toplevel_decoration_v1_set_mode(surface->decoration,
			surface->spec.kind == SURFACE_TITLED
				? ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE
				: ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
	}
	// No buffer yet: the compositor answers with the first configure, and the first buffer
	// committed, once shown, holds the drawn window.
	wl_surface_commit(surface->surface);
}


void
BPrivate::WaylandBackend::DescribeToplevel(WaylandSurface& surface)
{
	xdg_toplevel* toplevel = surface.toplevel;
	if (surface.frame != nullptr) {
		DescribeDecorated(surface);
		return;
	}
	if (toplevel == nullptr)
		return;
	xdg_toplevel_set_title(toplevel, surface.spec.title.String());
	BString id = DesktopId();
	if (!id.IsEmpty())
		xdg_toplevel_set_app_id(toplevel, id.String());
	if (!surface.spec.resizable) {
		// Equal limits: a tiling compositor floats the window at its own size.
		int32 width = ToLogical(surface.width);
		int32 height = ToLogical(surface.height);
		xdg_toplevel_set_min_size(toplevel, width, height);
		xdg_toplevel_set_max_size(toplevel, width, height);
	}
	if (surface.spec.transientFor >= 0) {
		SurfaceRef parent = FindSurface(surface.spec.transientFor);
		if (parent && parent->shown && parent->toplevel != nullptr)
			xdg_toplevel_set_parent(toplevel, parent->toplevel);
	}
}


BPrivate::WaylandBackend::SurfaceRef
BPrivate::WaylandBackend::PopupParent(const WaylandSurface& popup)
{
	BLooper* owner = popup.ownerKey;
	// A submenu opens on the menu shown last; the first on the window.
	for (auto it = fShownPopups.rbegin(); it != fShownPopups.rend(); ++it) {
		if ((*it)->ownerKey == owner && !(*it)->dismissed)
			return *it;
	}
	std::lock_guard<std::mutex> locker(fLock);
	for (auto& entry : fSurfaces) {
		const SurfaceRef& candidate = entry.second;
		if (candidate->ownerKey == owner && candidate->spec.kind != SURFACE_POPUP
			&& candidate->shown && candidate->configured)
			return candidate;
	}
	return SurfaceRef();
}


void
BPrivate::WaylandBackend::MapPopup(const SurfaceRef& surface)
{
	SurfaceRef parent = PopupParent(*surface);
	xdg_surface* parentSurface = parent ? parent->xdgSurface : nullptr;
	if (parent && parent->frame != nullptr)
		parentSurface = DecoratedXdgSurface(*parent);
	if (parentSurface == nullptr) {
		// Nothing to open on: the menu is closed as by a click elsewhere.
		PostOutsideClick(surface);
		return;
	}

	xdg_positioner* positioner = xdg_wm_base_create_positioner(fWmBase);
	xdg_positioner_set_size(positioner, std::max(1, ToLogical(surface->width)),
		std::max(1, ToLogical(surface->height)));
	int32 parentX = 0;
	int32 parentY = 0;
	if (parent->frame != nullptr)
		DecoratedOrigin(*parent, &parentX, &parentY);
	if (surface->hasAnchor) {
		BRect anchor = surface->anchor;
		int32 left = ToLogical(anchor.left - parent->x) + parentX;
		int32 top = ToLogical(anchor.top - parent->y) + parentY;
		xdg_positioner_set_anchor_rect(positioner, left, top,
			std::max(1, ToLogical(anchor.Width() + 1)),
			std::max(1, ToLogical(anchor.Height() + 1)));
		if (surface->below) {
			// Under the title in the bar; above it where the output ends below.
			xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_BOTTOM_LEFT);
			xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
			xdg_positioner_set_constraint_adjustment(positioner,
				XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X
				| XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y
				| XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
		} else {
			// Beside the item it opens from; on its other side where the output ends.
			xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_RIGHT);
			xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
			xdg_positioner_set_constraint_adjustment(positioner,
				XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_X
				| XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X
				| XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
		}
		xdg_positioner_set_offset(positioner, ToLogical(surface->offset.x),
			ToLogical(surface->offset.y));
	} else {
		xdg_positioner_set_anchor_rect(positioner, ToLogical(surface->x - parent->x) + parentX,
			ToLogical(surface->y - parent->y) + parentY, 1, 1);
		xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
		xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
		xdg_positioner_set_constraint_adjustment(positioner,
			XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X
			| XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
	}

	surface->surface = wl_compositor_create_surface(fCompositor);
	fMapped[surface->surface] = surface;
	surface->xdgSurface = xdg_wm_base_get_xdg_surface(fWmBase, surface->surface);
	xdg_surface_add_listener(surface->xdgSurface, &kXdgSurfaceListener, surface.get());
	surface->popup = xdg_surface_get_popup(surface->xdgSurface, parentSurface, positioner);
	xdg_positioner_destroy(positioner);
	xdg_popup_add_listener(surface->popup, &kPopupListener, surface.get());
	// The press that opened the menu: a click outside it then closes it.
	if (fSeat != nullptr && fInputSerial != 0)
		xdg_popup_grab(surface->popup, fSeat, fInputSerial);
	surface->parent = parent->id;
	surface->shown = true;
	surface->configured = surface->mapped = surface->dismissed = false;
	fShownPopups.push_back(surface);
	wl_surface_commit(surface->surface);
}


void
BPrivate::WaylandBackend::UnmapSurface(const SurfaceRef& surface)
{
	if (!surface->shown && surface->surface == nullptr)
		return;
	// Popups go from the top down: one opened on this one first, and a window's menus
	// before the window.
	while (!fShownPopups.empty() && fShownPopups.back() != surface) {
		bool above = surface->spec.kind == SURFACE_POPUP
			? std::find(fShownPopups.begin(), fShownPopups.end(), surface)
				!= fShownPopups.end()
			: fShownPopups.back()->ownerKey == surface->ownerKey;
		if (!above)
			break;
		UnmapSurface(fShownPopups.back());
	}
	surface->shown = false;
	surface->configured = surface->mapped = false;
	fShownPopups.erase(std::remove(fShownPopups.begin(), fShownPopups.end(), surface),
		fShownPopups.end());
	if (surface->frame != nullptr)
		UnmapDecorated(*surface);
	if (surface->decoration != nullptr)
		zxdg_toplevel_decoration_v1_destroy(surface->decoration);
	if (surface->toplevel != nullptr)
		xdg_toplevel_destroy(surface->toplevel);
	if (surface->popup != nullptr)
		xdg_popup_destroy(surface->popup);
	if (surface->xdgSurface != nullptr)
		xdg_surface_destroy(surface->xdgSurface);
	{
		std::lock_guard<std::mutex> locker(surface->frontLock);
		surface->takesDirect = false;
		if (surface->ready != nullptr) {
			// Never committed: its change is in the front image too, shown at the next map.
			surface->ready->busy = false;
			surface->ready = nullptr;
		}
	}
	surface->decoration = nullptr;
	surface->toplevel = nullptr;
	surface->popup = nullptr;
	surface->xdgSurface = nullptr;
	if (surface->surface != nullptr) {
		fMapped.erase(surface->surface);
		wl_surface_destroy(surface->surface);
	}
	surface->surface = nullptr;
	surface->outputs.clear();
	if (fPointerSurface == surface && fButtons == 0)
		fPointerSurface.reset();
	if (fPointerLeft == surface)
		fPointerLeft.reset();
	if (surface->active)
		SetActive(surface, false);
	if (fKeyboardSurface == surface)
		fKeyboardSurface.reset();
	{
		// What the compositor still holds of it comes back with the surface gone.
		std::lock_guard<std::mutex> locker(surface->frontLock);
		surface->front.MarkAllDirty();
	}
}


void
BPrivate::WaylandBackend::ResizeSurfaceNow(WaylandSurface& surface)
{
	if (surface.spec.kind != SURFACE_POPUP)
		DescribeToplevel(surface);
	else if (surface.shown && surface.popup != nullptr && surface.configured) {
		// A menu whose items changed keeps its place: the new size comes with its next
		// buffer, and its placement is the compositor's.
	}
}


void
BPrivate::WaylandBackend::Configured(WaylandSurface& surface)
{
	bool first = !surface.configured;
	surface.configured = true;
	if (first && surface.popup == nullptr)
		DescribeToplevel(surface);
	// An acknowledged configure counts with the next commit (and libdecor's frame with
	// it): one comes now, with a buffer when something changed.
	if (CommitSurface(surface) != kCommitted && surface.mapped && surface.surface != nullptr)
		wl_surface_commit(surface.surface);
}


void
BPrivate::WaylandBackend::ToplevelSize(WaylandSurface& surface, int32 width, int32 height)
{
	// Only a window that may be resized follows the compositor's size; 0 leaves it to us.
	if (!surface.spec.resizable || width <= 0 || height <= 0)
		return;
	int32 scale = BufferScaleFor(fScale, fScale);
	int32 unitsWidth = std::max<int32>(1, width * scale / fScale);
	int32 unitsHeight = std::max<int32>(1, height * scale / fScale);
	if (unitsWidth == surface.width && unitsHeight == surface.height)
		return;
	surface.width = unitsWidth;
	surface.height = unitsHeight;
	SurfaceRef ref = FindSurface(surface.id);
	if (!ref)
		return;
	BMessage message = fWindowMessages.Resized(unitsWidth * fScale, unitsHeight * fScale);
	Post(ref, message);
}


void
BPrivate::WaylandBackend::CloseRequested(WaylandSurface& surface)
{
	// As on X11: a window that cannot be closed is not, whatever the compositor offers.
	if (!surface.spec.closable)
		return;
	SurfaceRef ref = FindSurface(surface.id);
	if (!ref)
		return;
	BMessage message = fWindowMessages.QuitRequested();
	Post(ref, message);
}


void
BPrivate::WaylandBackend::PostOutsideClick(const SurfaceRef& surface)
{
	// A click far from every window and menu closes the menus and is used up by that.
	BPoint nowhere(-1000000, -1000000);
	BMessage down = fInput.Mouse(B_MOUSE_DOWN, surface->id, nowhere, BPoint(0, 0),
		B_PRIMARY_MOUSE_BUTTON, CurrentModifiers(), 1);
	BMessage up = fInput.Mouse(B_MOUSE_UP, surface->id, nowhere, BPoint(0, 0), 0,
		CurrentModifiers(), 1);
	Post(surface, down);
	Post(surface, up);
}


void
BPrivate::WaylandBackend::PopupDone(WaylandSurface& popup)
{
	if (popup.dismissed)
		return;
	// The compositor dismisses the whole chain, from the top: one click closes them all.
	bool first = true;
	for (const SurfaceRef& shown : fShownPopups) {
		if (shown->ownerKey == popup.ownerKey && shown->dismissed)
			first = false;
	}
	popup.dismissed = true;
	if (!first)
		return;
	SurfaceRef ref = FindSurface(popup.id);
	if (ref)
		PostOutsideClick(ref);
}


void
BPrivate::WaylandBackend::BufferReleased(wl_buffer* buffer)
{
	std::lock_guard<std::mutex> locker(fLock);
	for (auto& entry : fSurfaces) {
		WaylandSurface& surface = *entry.second;
		std::lock_guard<std::mutex> front(surface.frontLock);
		for (auto& candidate : surface.buffers) {
			if (candidate->buffer == buffer) {
				candidate->busy = false;
				return;
			}
		}
	}
}


void
BPrivate::WaylandBackend::CommitDirtySurfaces()
{
	uint64 handed;
	{
		std::lock_guard<std::mutex> locker(fScreenLock);
		handed = fHandedFrames;
	}
	std::vector<SurfaceRef> surfaces;
	{
		std::lock_guard<std::mutex> locker(fLock);
		for (auto& entry : fSurfaces)
			surfaces.push_back(entry.second);
	}
	bool waiting = false;
	bool committed = false;
	for (const SurfaceRef& surface : surfaces) {
		switch (CommitSurface(*surface)) {
			case kCommitted:
				committed = true;
				break;
			case kWaiting:
				waiting = true;
				break;
			case kNothing:
				break;
		}
	}
	if (waiting)
		return;
	if (!committed) {
		// Hidden windows' frames count as taken.
		FrameReached(handed);
		return;
	}
	// The frames are with the compositor once it answers a request sent after them.
	wl_callback* callback = wl_display_sync(fDisplay);
	wl_callback_add_listener(callback, &kSyncListener, new FrameSync{ this, handed });
}


BPrivate::WaylandBackend::commit_result
BPrivate::WaylandBackend::CommitSurface(WaylandSurface& surface)
{
	std::vector<IntRect> damage;
	WaylandBuffer* chosen = nullptr;
	int32 width;
	int32 height;
	{
		std::lock_guard<std::mutex> locker(surface.frontLock);
		PresentedImage& front = surface.front;
		width = front.Width();
		height = front.Height();
		if (surface.ready != nullptr) {
			// Filled by the window's thread: shown as it is.
			chosen = surface.ready;
			damage.swap(surface.readyDamage);
			surface.ready = nullptr;
			if (!surface.shown || surface.surface == nullptr) {
				chosen->busy = false;
				return kNothing;
			}
			width = chosen->width;
			height = chosen->height;
		} else {
			commit_result waiting = FillBuffer(surface, &chosen, &damage);
			if (chosen == nullptr)
				return waiting;
		}
		surface.takesDirect = true;
	}

	int32 scale = BufferScaleFor(width, height);
	if (scale != surface.bufferScale || !surface.mapped) {
		wl_surface_set_buffer_scale(surface.surface, scale);
		surface.bufferScale = scale;
	}
	wl_surface_attach(surface.surface, chosen->buffer, 0, 0);
	for (const IntRect& rect : damage) {
		wl_surface_damage_buffer(surface.surface, rect.left, rect.top,
			rect.right - rect.left + 1, rect.bottom - rect.top + 1);
	}
	wl_surface_commit(surface.surface);
	bool first = !surface.mapped;
	surface.mapped = true;
	if (first && surface.wantsActivation) {
		surface.wantsActivation = false;
		SurfaceRef ref = FindSurface(surface.id);
		if (ref)
			RequestActivation(ref);
	}
	return kCommitted;
}


// Brings a free buffer up to date from the front image. frontLock held; *chosen stays null
// when there is nothing to show or no buffer free.
BPrivate::WaylandBackend::commit_result
BPrivate::WaylandBackend::FillBuffer(WaylandSurface& surface, WaylandBuffer** chosen,
	std::vector<IntRect>* damage)
{
	PresentedImage& front = surface.front;
	int32 width = front.Width();
	int32 height = front.Height();
	// Until the window has drawn, nothing is shown: no empty first frame.
	if (width == 0 || height == 0)
		return kNothing;
	bool whole = !surface.mapped;
	if (!front.HasDirty() && !whole)
		return kNothing;
	if (!surface.shown || !surface.configured || surface.surface == nullptr)
		return surface.shown ? kWaiting : kNothing;
	if (surface.frontBehind)
		return kWaiting;	// the window's thread is bringing it up to date

	auto& buffers = surface.buffers;
	buffers.erase(std::remove_if(buffers.begin(), buffers.end(),
		[width, height](const std::unique_ptr<WaylandBuffer>& buffer) {
			return !buffer->busy && (buffer->width != width || buffer->height != height);
		}), buffers.end());
	WaylandBuffer* found = nullptr;
	for (auto& buffer : buffers) {
		if (!buffer->busy && buffer->width == width) {
			found = buffer.get();
			break;
		}
	}
	if (found == nullptr) {
		size_t sameSize = std::count_if(buffers.begin(), buffers.end(),
			[width, height](const std::unique_ptr<WaylandBuffer>& buffer) {
				return buffer->width == width && buffer->height == height;
			});
		if (sameSize >= kBuffersPerSurface)
			return kWaiting;	// until the compositor gives one back
		auto buffer = std::make_unique<WaylandBuffer>();
		if (!buffer->Create(fShm, width, height))
			return kWaiting;
		wl_buffer_add_listener(buffer->buffer, &kBufferListener, &surface);
		found = buffer.get();
		buffers.push_back(std::move(buffer));
	}

	if (whole)
		damage->assign(1, IntRect{ 0, 0, width - 1, height - 1 });
	else
		*damage = front.DirtyParts();
	for (auto& buffer : buffers)
		buffer->AddStale(*damage);
	found->CopyFrom(front.Row(0), front.BytesPerRow(), found->stale);
	found->stale.clear();
	found->busy = true;
	front.ClearDirty();
	*chosen = found;
	return kCommitted;
}


void
BPrivate::WaylandBackend::RefreshSpareBuffers()
{
	std::vector<SurfaceRef> surfaces;
	{
		std::lock_guard<std::mutex> locker(fLock);
		for (auto& entry : fSurfaces)
			surfaces.push_back(entry.second);
	}
	for (const SurfaceRef& surface : surfaces) {
		// A piece at a time under the lock, which a window's present may need meanwhile.
		while (true) {
			std::lock_guard<std::mutex> locker(surface->frontLock);
			PresentedImage& front = surface->front;
			if (surface->frontBehind || surface->ready != nullptr || front.HasDirty())
				break;
			WaylandBuffer* spare = nullptr;
			for (auto& buffer : surface->buffers) {
				if (buffer->busy || buffer->width != front.Width()
					|| buffer->height != front.Height() || buffer->stale.empty())
					continue;
				int64 missing = 0;
				for (const IntRect& rect : buffer->stale) {
					missing += int64(rect.right - rect.left + 1)
						* (rect.bottom - rect.top + 1);
				}
				if (missing >= kRefreshPixels) {
					spare = buffer.get();
					break;
				}
			}
			if (spare == nullptr)
				break;
			IntRect& rect = spare->stale.front();
			int32 rows = std::max<int32>(1, static_cast<int32>(kRefreshPixels
				/ std::max<int32>(1, rect.right - rect.left + 1)));
			IntRect piece = rect;
			piece.bottom = std::min(rect.bottom, rect.top + rows - 1);
			spare->CopyFrom(front.Row(0), front.BytesPerRow(),
				std::vector<IntRect>(1, piece));
			rect.top = piece.bottom + 1;
			if (rect.top > rect.bottom)
				spare->stale.erase(spare->stale.begin());
		}
	}
}


void
BPrivate::WaylandBackend::RequestActivation(const SurfaceRef& surface)
{
	if (fActivation == nullptr || !surface->shown)
		return;
	if (!surface->mapped) {
		// Asked for once it shows: a compositor may ignore an activation of nothing.
		surface->wantsActivation = true;
		return;
	}
	xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(fActivation);
	xdg_activation_token_v1_add_listener(token, &kActivationListener,
		new ActivationRequest{ this, surface->id });
	// The player's last press or key, in the window that had it: focus-stealing
	// prevention lets a dialog opened by it through.
	if (fSeat != nullptr && fInputSerial != 0)
		xdg_activation_token_v1_set_serial(token, fInputSerial, fSeat);
	if (fKeyboardSurface && fKeyboardSurface->surface != nullptr)
		xdg_activation_token_v1_set_surface(token, fKeyboardSurface->surface);
	BString id = DesktopId();
	if (!id.IsEmpty())
		xdg_activation_token_v1_set_app_id(token, id.String());
	xdg_activation_token_v1_commit(token);
}


void
BPrivate::WaylandBackend::ActivationToken(const char* token, surface_id id)
{
	SurfaceRef surface = FindSurface(id);
	if (surface && surface->shown && surface->surface != nullptr && token != nullptr)
		xdg_activation_v1_activate(fActivation, token, surface->surface);
}

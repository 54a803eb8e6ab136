// The main thread's side of the SDL backend: windows, textures and presenting.

#include "SDLBackend.h"
#include "X11Desktop.h"
#include "X11Events.h"

#include <DisplayScale.h>
#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Looper.h>
#include <Message.h>
#include <PixelCount.h>
#include <ProgramIdentity.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <link.h>

namespace {

// Popups come from a small pool of hidden windows: making one costs 12-17 ms, showing a
// ready one well under a millisecond.
const size_t kPopupPoolSize = 2;

// How long after showing a window its first reported move counts as the window manager's
// placement; without a window manager none comes, and a later move is someone else's.
const uint32 kPlacementTime = 1000;	// ms

const uint32 kPopupFlags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU
	| SDL_WINDOW_SKIP_TASKBAR;

void
SetPanelDrawColor(SDL_Renderer* renderer)
{
	rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	SDL_SetRenderDrawColor(renderer, panel.red, panel.green, panel.blue, 255);
}


void
FillPanelColor(SDL_Surface* target, const SDL_Rect& rect)
{
	if (rect.w <= 0 || rect.h <= 0)
		return;
	rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	SDL_FillRect(target, &rect,
		SDL_MapRGB(target->format, panel.red, panel.green, panel.blue));
}

// Our pixels as the texture holds them. Where the window's own format lays the colour bytes
// out as ours do (and only ignores the fourth), a texture in that format reaches the window
// as a plain copy instead of a conversion of every pixel.
uint32
TextureFormatFor(SDL_Window* window)
{
	if (SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888)
		return SDL_PIXELFORMAT_RGB888;
	return SDL_PIXELFORMAT_ARGB8888;
}

}	// namespace


void
BPrivate::SDLBackend::RefuseLoans(SDLSurface& surface)
{
	std::lock_guard<std::mutex> locker(surface.frontLock);
	surface.takesLoans = false;
	if (surface.lentBits != nullptr && !surface.lentShown) {
		// The window thread copies it into the front image, which keeps it until shown.
		surface.lentBits = nullptr;
		surface.loanReturned.notify_all();
	}
}


SDL_Renderer*
BPrivate::SDLBackend::CreateRendererFor(SDL_Window* window)
{
	// The window's own surface needs no renderer; SDL allows one or the other.
	if (fWindowSurfaces)
		return nullptr;
	SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
	if (renderer == nullptr)
		renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
	return renderer;
}


void
BPrivate::SDLBackend::CreateWindow(const SurfaceRef& surface, const SurfaceSpec& spec)
{
	CheckMainThread();
	BRect frame = spec.frame;
	auto toInt = [](float value) {
		return std::isfinite(value)
			? static_cast<int32>(std::lround(std::clamp(value, -100000.0f, 100000.0f))) : 0;
	};
	surface->x = surface->knownX = toInt(frame.left);
	surface->y = surface->knownY = toInt(frame.top);
	// As large as the window's backing store.
	surface->width = std::clamp<int32>(BPrivate::PixelCount(frame.Width()), 1, 16384);
	surface->height = std::clamp<int32>(BPrivate::PixelCount(frame.Height()), 1, 16384);

	if (spec.kind == SURFACE_POPUP && TakePooledPopup(surface)) {
		SDL_SetWindowTitle(surface->window, spec.title.String());
	} else {
		uint32 flags = SDL_WINDOW_HIDDEN;
		switch (spec.kind) {
			case SURFACE_TITLED:
				if (spec.resizable)
					flags |= SDL_WINDOW_RESIZABLE;
				break;
			case SURFACE_BORDERLESS:
				flags |= SDL_WINDOW_BORDERLESS;
				break;
			case SURFACE_POPUP:
				flags = kPopupFlags;
				break;
		}
		surface->window = SDL_CreateWindow(spec.title.String(), surface->x, surface->y,
			surface->width, surface->height, flags);
		if (surface->window == nullptr) {
			fprintf(stderr, "%s: cannot create a window (%s)\n", ProgramName().String(),
				SDL_GetError());
			return;
		}
		surface->renderer = CreateRendererFor(surface->window);
		if (spec.kind != SURFACE_POPUP)
			DescribeToWindowManager(surface, spec);
	}
	surface->windowID = SDL_GetWindowID(surface->window);
	surface->x11Window = X11WindowID(surface->window);
	NoteServerPosition(*surface);
	fByWindowID[surface->windowID] = surface;
}


void
BPrivate::SDLBackend::NoteServerPosition(SDLSurface& surface)
{
	int32 x, y;
	if (X11ContentPosition(surface.window, &x, &y)) {
		surface.screenX = x;
		surface.screenY = y;
	} else
		SDL_GetWindowPosition(surface.window, &surface.screenX, &surface.screenY);
}


void
BPrivate::SDLBackend::DescribeToWindowManager(const SurfaceRef& surface,
	const SurfaceSpec& spec)
{
	SurfaceRef owner = spec.transientFor >= 0 ? FindSurface(spec.transientFor) : SurfaceRef();
	X11DescribeWindow(surface->window, spec, owner ? owner->window : nullptr);
}


bool
BPrivate::SDLBackend::TakePooledPopup(const SurfaceRef& surface)
{
	if (fPopupPool.empty())
		return false;
	PooledPopup popup = fPopupPool.back();
	fPopupPool.pop_back();
	surface->window = popup.window;
	surface->renderer = popup.renderer;
	SDL_SetWindowSize(surface->window, surface->width, surface->height);
	SDL_SetWindowPosition(surface->window, surface->x, surface->y);
	return true;
}


void
BPrivate::SDLBackend::TopUpPopupPool()
{
	// Only once the application shows something: a program without windows makes none.
	if (!fPopupPool.empty() || fByWindowID.empty() || fPoolFailed)
		return;
	SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, kPopupFlags);
	if (window == nullptr) {
		fPoolFailed = true;
		return;
	}
	SDL_Renderer* renderer = CreateRendererFor(window);
	fPopupPool.push_back({ window, renderer });
}


void
BPrivate::SDLBackend::ReleaseWindowObjects(SDLSurface& surface)
{
	if (surface.texture != nullptr)
		SDL_DestroyTexture(surface.texture);
	surface.texture = nullptr;
	surface.textureWidth = surface.textureHeight = 0;
	RefuseLoans(surface);
	if (surface.window == nullptr)
		return;

	if (surface.kind == SURFACE_POPUP && !surface.gone
		&& (surface.renderer != nullptr || fWindowSurfaces) && fPopupPool.size() < kPopupPoolSize
		&& fOpen && X11CallWhileHeld(surface.window, false, SDL_HideWindow)) {
		fPopupPool.push_back({ surface.window, surface.renderer });
	} else {
		if (surface.renderer != nullptr)
			SDL_DestroyRenderer(surface.renderer);
		// SDL hides it first.
		X11CallWhileHeld(surface.window, false, SDL_DestroyWindow);
	}
	surface.window = nullptr;
	surface.renderer = nullptr;
	surface.windowSurface = nullptr;
	surface.windowSurfaceStale = true;
}


void
BPrivate::SDLBackend::DestroyWindow(const SurfaceRef& surface)
{
	CheckMainThread();
	if (surface->shown)
		HideWindow(surface);
	if (fPressed == surface)
		fPressed.reset();
	fByWindowID.erase(surface->windowID);
	ReleaseWindowObjects(*surface);
}


void
BPrivate::SDLBackend::ShowWindow(const SurfaceRef& surface)
{
	CheckMainThread();
	if (surface->window == nullptr || surface->shown)
		return;
	surface->shown = true;
	surface->needsPresent = true;
	// Mapping (and a window manager's framing) may change the GL drawable behind SDL's back:
	// revalidate it at the first present (see PresentSurface).
	surface->outputWidth = surface->outputHeight = 0;
	if (surface->kind == SURFACE_POPUP) {
		fShownPopups.push_back(surface);
		// Mapped on top; raising would ask the window manager to give it the focus.
		ShowSDLWindow(*surface);
		return;
	}
	// Under a window manager the position given at creation places the frame; the first
	// move it reports after mapping is answered by placing the content area (see
	// HandleWindowEvent). Setting it right here would be too early and wait for nothing.
	surface->placing = true;
	ShowSDLWindow(*surface);
	surface->placingUntil = SDL_GetTicks() + kPlacementTime;
}


void
BPrivate::SDLBackend::ShowSDLWindow(SDLSurface& surface)
{
	if (surface.gone || !X11CallWhileHeld(surface.window, true, SDL_ShowWindow))
		surface.gone = true;
}


void
BPrivate::SDLBackend::HideWindow(const SurfaceRef& surface)
{
	CheckMainThread();
	if (surface->window == nullptr || !surface->shown)
		return;
	surface->shown = false;
	RefuseLoans(*surface);
	bool hadFocus = SDL_GetKeyboardFocus() == surface->window;
	if (!X11CallWhileHeld(surface->window, false, SDL_HideWindow))
		surface->gone = true;
	if (surface->kind == SURFACE_POPUP) {
		fShownPopups.erase(std::remove(fShownPopups.begin(), fShownPopups.end(), surface),
			fShownPopups.end());
		// Without a window manager showing the popup took the keyboard focus from the
		// window the user is using: give it back.
		if (hadFocus)
			RestoreFocusAfterPopup();
	} else if (surface->active) {
		SetActive(surface, false);
		if (hadFocus)
			FocusPreviousWindow(surface);
	}
}


void
BPrivate::SDLBackend::FocusPreviousWindow(const SurfaceRef& leaving)
{
	// A window manager would pass the focus on to the window used before; without one the
	// keyboard would be left to nobody.
	SurfaceRef previous;
	for (auto& entry : fByWindowID) {
		const SurfaceRef& candidate = entry.second;
		if (candidate == leaving || candidate->kind == SURFACE_POPUP || !candidate->shown
			|| candidate->window == nullptr)
			continue;
		if (!previous || candidate->activation > previous->activation)
			previous = candidate;
	}
	if (previous)
		SDL_SetWindowInputFocus(previous->window);
}


void
BPrivate::SDLBackend::RestoreFocusAfterPopup()
{
	for (auto& entry : fByWindowID) {
		const SurfaceRef& surface = entry.second;
		if (surface->kind != SURFACE_POPUP && surface->active && surface->shown) {
			SDL_SetWindowInputFocus(surface->window);
			return;
		}
	}
}


void
BPrivate::SDLBackend::PresentDirtySurfaces()
{
	CheckMainThread();
	fPresentPending.store(false);
	uint64 handed;
	{
		std::lock_guard<std::mutex> locker(fScreenLock);
		handed = fHandedFrames;
	}
	// Every frame counted by then is in its surface's front image, and goes out below.
	for (auto& entry : fByWindowID)
		PresentSurface(*entry.second);
	std::lock_guard<std::mutex> locker(fScreenLock);
	if (handed > fShownFrames) {
		fShownFrames = handed;
		fScreenChanged.notify_all();
	}
}


void
BPrivate::SDLBackend::PresentSurface(SDLSurface& surface)
{
	if (surface.gone)
		return;
	if (surface.renderer == nullptr) {
		if (fWindowSurfaces)
			PresentToWindowSurface(surface);
		return;
	}
	// Only what changed goes to the window when nothing else asks for a whole frame.
	bool partial = false;
	SDL_Rect changed = {0, 0, 0, 0};
	{
		std::lock_guard<std::mutex> locker(surface.frontLock);
		PresentedImage& front = surface.front;
		if (front.HasDirty()) {
			if (surface.texture == nullptr || surface.textureWidth != front.Width()
				|| surface.textureHeight != front.Height()) {
				if (surface.texture != nullptr)
					SDL_DestroyTexture(surface.texture);
				surface.texture = SDL_CreateTexture(surface.renderer,
					TextureFormatFor(surface.window), SDL_TEXTUREACCESS_STREAMING,
					front.Width(), front.Height());
				if (surface.texture == nullptr)
					return;
				// The window's alpha is not a see-through mask.
				SDL_SetTextureBlendMode(surface.texture, SDL_BLENDMODE_NONE);
				surface.textureWidth = front.Width();
				surface.textureHeight = front.Height();
				front.MarkAllDirty();
				surface.needsPresent = true;
			}
			IntRect dirty = front.Dirty();
			SDL_Rect rect = { dirty.left, dirty.top, dirty.right - dirty.left + 1,
				dirty.bottom - dirty.top + 1 };
			SDL_UpdateTexture(surface.texture, &rect, front.Row(rect.y) + rect.x * 4,
				front.BytesPerRow());
			front.ClearDirty();
			partial = !surface.needsPresent;
			changed = rect;
			surface.needsPresent = true;
		}
	}
	if (!surface.needsPresent || !surface.shown || surface.texture == nullptr)
		return;
	surface.needsPresent = false;

	int outputWidth = 0;
	int outputHeight = 0;
	SDL_GetRendererOutputSize(surface.renderer, &outputWidth, &outputHeight);
	if (outputWidth != surface.outputWidth || outputHeight != surface.outputHeight) {
		// After a size change (above all one made while hidden, as with a pooled popup or a
		// window fitted before its first Show) the GL drawable keeps its old size until the
		// viewport changes after a buffer swap; SDL skips setting an unchanged viewport. So
		// swap once and pass through another viewport before the real frame.
		// The panel colour, as the window shows until its first frame: nothing flashes.
		SetPanelDrawColor(surface.renderer);
		SDL_RenderClear(surface.renderer);
		SDL_RenderPresent(surface.renderer);
		SDL_Rect other = { 0, 0, 1, 1 };
		SDL_RenderSetViewport(surface.renderer, &other);
		SDL_RenderDrawPoint(surface.renderer, 0, 0);
		SDL_RenderFlush(surface.renderer);
		SDL_RenderSetViewport(surface.renderer, nullptr);
		surface.outputWidth = outputWidth;
		surface.outputHeight = outputHeight;
		partial = false;
	}
	if (outputWidth > surface.textureWidth || outputHeight > surface.textureHeight) {
		SetPanelDrawColor(surface.renderer);
		SDL_RenderClear(surface.renderer);
		partial = false;
	}
	SDL_RendererInfo info;
	if (partial && SDL_GetRendererInfo(surface.renderer, &info) == 0
		&& (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
		// The software renderer draws straight into the window's surface, which keeps the
		// last frame: copying the changed part and showing only that is the same frame,
		// without a copy of the whole window to the surface and on to the X server.
		SDL_RenderCopy(surface.renderer, surface.texture, &changed, &changed);
		SDL_RenderFlush(surface.renderer);
		if (SDL_UpdateWindowSurfaceRects(surface.window, &changed, 1) == 0)
			return;
	}
	SDL_Rect destination = { 0, 0, surface.textureWidth, surface.textureHeight };
	SDL_RenderCopy(surface.renderer, surface.texture, nullptr, &destination);
	SDL_RenderPresent(surface.renderer);
}


// Copies a rectangle of our pixels into a window's surface; adds what it took to changed.
static void
CopyIntoWindowSurface(SDL_Surface* target, const uint8* bits, int32 bytesPerRow,
	BPrivate::IntRect dirty, std::vector<SDL_Rect>& changed)
{
	int32 right = std::min(dirty.right, target->w - 1);
	int32 bottom = std::min(dirty.bottom, target->h - 1);
	if (dirty.left > right || dirty.top > bottom)
		return;
	SDL_Rect rect = { dirty.left, dirty.top, right - dirty.left + 1, bottom - dirty.top + 1 };
	const uint8* source = bits + static_cast<size_t>(rect.y) * bytesPerRow
		+ static_cast<size_t>(rect.x) * 4;
	uint8* pixels = static_cast<uint8*>(target->pixels);
	uint32 format = target->format->format;
	// Our bytes are the window's own in its usual formats: a copy of each row.
	if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
		size_t bytes = static_cast<size_t>(rect.w) * 4;
		for (int32 y = 0; y < rect.h; y++) {
			memcpy(pixels + static_cast<size_t>(rect.y + y) * target->pitch
				+ static_cast<size_t>(rect.x) * 4,
				source + static_cast<size_t>(y) * bytesPerRow, bytes);
		}
	} else {
		SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_ARGB8888, source, bytesPerRow,
			format, pixels + static_cast<size_t>(rect.y) * target->pitch
				+ static_cast<size_t>(rect.x) * target->format->BytesPerPixel,
			target->pitch);
	}
	changed.push_back(rect);
}


// Copies what changed (all of it when whole, which a frame of another size also makes it)
// from the front image and from a window thread's loan into the window's surface, and gives
// a complete loan back. Returns whether to hold it back from the screen: the bands of an
// update still being drawn go out with its last one.
static bool
CopyFrameIntoWindowSurface(BPrivate::SDLSurface& surface, SDL_Surface* target, bool* whole,
	int32* frontWidth, int32* frontHeight)
{
	std::lock_guard<std::mutex> locker(surface.frontLock);
	BPrivate::PresentedImage& front = surface.front;
	// Kept from a call that held them back while an update's bands came in.
	std::vector<SDL_Rect>& changed = surface.unshownRects;
	*frontWidth = front.Width();
	*frontHeight = front.Height();
	// A frame of another size leaves parts of the window that it no longer covers.
	if (*frontWidth != surface.filledWidth || *frontHeight != surface.filledHeight)
		*whole = true;
	if (*whole)
		front.MarkAllDirty();
	for (const BPrivate::IntRect& part : front.DirtyParts())
		CopyIntoWindowSurface(target, front.Row(0), front.BytesPerRow(), part, changed);
	front.ClearDirty();
	// Lent by a window thread: newer than the front image, until that thread has copied it in
	// (a whole frame must take it again meanwhile).
	if (surface.lentBits != nullptr) {
		for (size_t i = *whole ? 0 : surface.lentCopied; i < surface.lentBands.size(); i++) {
			CopyIntoWindowSurface(target, surface.lentBits, surface.lentBytesPerRow,
				surface.lentBands[i], changed);
		}
		surface.lentCopied = surface.lentBands.size();
		if (surface.lentComplete && !surface.lentShown) {
			surface.lentShown = true;
			surface.loanReturned.notify_all();
		}
	}
	surface.takesLoans = true;
	return surface.lentBits != nullptr && !surface.lentComplete;
}


// Shows the window's surface: all of it when asked (a new surface, an expose, a show), else
// what was copied into it.
static void
ShowWindowSurface(BPrivate::SDLSurface& surface)
{
	std::vector<SDL_Rect>& changed = surface.unshownRects;
	if (surface.needsPresent) {
		surface.needsPresent = false;
		if (SDL_UpdateWindowSurface(surface.window) != 0)
			surface.windowSurfaceStale = surface.needsPresent = true;
	} else if (!changed.empty()) {
		if (SDL_UpdateWindowSurfaceRects(surface.window, changed.data(),
				static_cast<int>(changed.size())) != 0)
			surface.windowSurfaceStale = surface.needsPresent = true;
	}
	changed.clear();
}


void
BPrivate::SDLBackend::PresentToWindowSurface(SDLSurface& surface)
{
	if (surface.window == nullptr || surface.gone)
		return;
	if (!surface.shown) {
		// The front image gathers what changes meanwhile; the first present shows it all.
		RefuseLoans(surface);
		surface.needsPresent = true;
		return;
	}
	{
		// Until the first frame the window shows its background, the panel colour.
		std::lock_guard<std::mutex> locker(surface.frontLock);
		if (surface.front.Width() == 0 || surface.front.Height() == 0)
			return;
	}
	SDL_Surface* target = SDL_GetWindowSurface(surface.window);
	if (target == nullptr) {
		RefuseLoans(surface);
		return;
	}
	// A new surface holds nothing of ours: fill all of it.
	bool whole = surface.windowSurfaceStale || target != surface.windowSurface;
	int32 frontWidth;
	int32 frontHeight;
	bool holdBack = CopyFrameIntoWindowSurface(surface, target, &whole, &frontWidth,
		&frontHeight);
	if (whole) {
		// The panel colour, as the window shows before its first frame, where ours is
		// smaller than the window.
		FillPanelColor(target, { frontWidth, 0, target->w - frontWidth, target->h });
		FillPanelColor(target, { 0, frontHeight, std::min(frontWidth, target->w),
			target->h - frontHeight });
		surface.windowSurface = target;
		surface.windowSurfaceStale = false;
		surface.filledWidth = frontWidth;
		surface.filledHeight = frontHeight;
		surface.needsPresent = true;
	}
	if (!holdBack)
		ShowWindowSurface(surface);
}


void
BPrivate::SDLBackend::RefreshScreenFrame()
{
	SDL_Rect bounds;
	if (SDL_GetDisplayBounds(0, &bounds) != 0)
		return;
	std::lock_guard<std::mutex> locker(fLock);
	fScreenPixels = bounds;
	ScreenFrameFromPixels();
}


// In units: a program places its windows on the screen it would have at one pixel each.
void
BPrivate::SDLBackend::ScreenFrameFromPixels()
{
	const SDL_Rect& bounds = fScreenPixels;
	fScreenFrame = BRect(bounds.x / fScale, bounds.y / fScale,
		(bounds.x + bounds.w) / fScale - 1, (bounds.y + bounds.h) / fScale - 1);
}


bool
BPrivate::SDLBackend::LowerScaleToFit(int32 width, int32 height)
{
	std::lock_guard<std::mutex> locker(fLock);
	int32 scale = LargestFittingScale(fScale, fScreenPixels.w, fScreenPixels.h, width,
		height);
	if (!fOpen || !fSurfaces.empty() || scale == fScale)
		return false;
	fScale = scale;
	fInput.SetScale(scale);
	fWindowMessages.SetScale(scale);
	ScreenFrameFromPixels();
	return true;
}


void
BPrivate::SDLBackend::TearDown()
{
	{
		std::lock_guard<std::mutex> locker(fLock);
		fOpen = false;
		fRunning = false;
		fRequests.clear();
		fReplied.notify_all();
	}
	fPressed.reset();
	fShownPopups.clear();
	for (auto& entry : fByWindowID)
		ReleaseWindowObjects(*entry.second);
	fByWindowID.clear();
	for (PooledPopup& popup : fPopupPool) {
		if (popup.renderer != nullptr)
			SDL_DestroyRenderer(popup.renderer);
		SDL_DestroyWindow(popup.window);
	}
	fPopupPool.clear();
	SDL_StopTextInput();
	X11SettleErrors(fKeepAlive);
	if (fKeepAlive != nullptr)
		SDL_DestroyWindow(fKeepAlive);
	fKeepAlive = nullptr;
#if defined(__SANITIZE_ADDRESS__)
	// The GL drivers SDL loaded are unloaded with the video subsystem, and what they leak
	// would then be reported from an unknown module, past any suppression. Keep them.
	dl_iterate_phdr([](struct dl_phdr_info* info, size_t, void*) {
		if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
			dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
		return 0;
	}, nullptr);
#endif
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

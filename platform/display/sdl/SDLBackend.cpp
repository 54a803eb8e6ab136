// The SDL backend's surface calls. They may come from any thread: the bookkeeping happens
// here at once, and the SDL work is carried out on the main thread (see Perform).

#include "SDLBackend.h"
#include "SDLVideoDriver.h"
#include "X11Desktop.h"
#include "X11Events.h"

#include <ComposeCache.h>
#include <DisplayScale.h>
#include <FontWarmUp.h>
#include <Looper.h>
#include <Message.h>
#include <PixelCount.h>
#include <SDLDisplay.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <malloc.h>

#include <unistd.h>


namespace {

// Changes this large (pixels; a whole window of 3600 x 1944 is 7 million) are lent to the main thread
// rather than copied: a copy that size costs some milliseconds before the screen.
const int64 kLendPixels = 1 << 20;

// How long a window thread waits for the main thread to take a loan (ms).
const int kLoanWait = 100;

}	// namespace


BPrivate::SDLBackend::SDLBackend()
	:
	fScreenFrame(0, 0, 1023, 767)
{
}


BPrivate::SDLBackend::~SDLBackend()
{
	SetMainLoopHook(nullptr);
}


bool
BPrivate::SDLBackend::Open(BString* failure)
{
	SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
	SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
	SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
	SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
	// Our hidden window must not count: closing the last real window is the program's business.
	SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
	// Signals keep their ordinary meaning instead of becoming SDL_QUIT events.
	SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
	// A program left open must let the screen blank and lock; SDL holds the screen saver off
	// by default.
	SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
	// Our frames are CPU pixels already: blitting them straight to the window starts three
	// times faster and needs a sixth of the memory of a GL renderer, which would load a whole
	// GL stack (on machines without a GPU, a software one with LLVM) to copy a few hundred
	// kilobytes. The environment's SDL_RENDER_DRIVER still wins.
	SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
	SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

	const char* renderDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
	fWindowSurfaces = renderDriver != nullptr && SDL_strcasecmp(renderDriver, "software") == 0;

	// Before SDL's video: SDL keeps the handler it finds and puts it back when it closes the
	// display, which is when the errors of the last requests arrive.
	X11SurviveGoneWindows();
	if (!OpenSDLVideo(failure))
		return false;
	// SDL_WaitEventTimeout only really blocks while some window exists.
	fKeepAlive = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
	fEventType = SDL_RegisterEvents(1);
	if (fKeepAlive == nullptr || fEventType == static_cast<uint32>(-1)) {
		*failure = "";
		*failure << "x11: cannot open the display (" << SDL_GetError() << ")";
		if (fKeepAlive != nullptr)
			SDL_DestroyWindow(fKeepAlive);
		fKeepAlive = nullptr;
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		return false;
	}
	SDL_StartTextInput();
	fX11EventType = X11WatchEvents(fKeepAlive);
	fScale = DisplayScaleFromEnvironment(X11ResourceText(fKeepAlive).String());
	fInput.SetScale(fScale);
	fWindowMessages.SetScale(fScale);
	RefreshScreenFrame();
	std::lock_guard<std::mutex> locker(fLock);
	fOpen = true;
	return true;
}


bool
BPrivate::SDLBackend::IsMainThread() const
{
	// The process's first thread, whichever thread happened to open the display: that is
	// where BApplication::Run() hands over, and SDL's windows and GL contexts must all live
	// on the thread that pumps the events.
	return gettid() == getpid();
}


BPrivate::SDLBackend::SurfaceRef
BPrivate::SDLBackend::FindSurface(surface_id id)
{
	std::lock_guard<std::mutex> locker(fLock);
	auto found = fSurfaces.find(id);
	return found != fSurfaces.end() ? found->second : SurfaceRef();
}


void
BPrivate::SDLBackend::Perform(Request request)
{
	if (IsMainThread()) {
		// Earlier requests from other threads go first, so the order stays the one of the
		// calls.
		RunRequests();
		bool open;
		{
			std::lock_guard<std::mutex> locker(fLock);
			open = fOpen;
		}
		if (open)
			request();
		return;
	}
	{
		std::lock_guard<std::mutex> locker(fLock);
		if (!fOpen)
			return;
		fRequests.push_back(std::move(request));
	}
	PushWakeEvent(fRequestPending);
}


void
BPrivate::SDLBackend::RunRequests()
{
	fRequestPending.store(false);
	while (true) {
		Request request;
		{
			std::lock_guard<std::mutex> locker(fLock);
			if (fRequests.empty() || !fOpen)
				return;
			request = std::move(fRequests.front());
			fRequests.pop_front();
		}
		request();
	}
}


void
BPrivate::SDLBackend::PushWakeEvent(std::atomic<bool>& pending)
{
	// One event in flight per kind is enough: the main thread looks at all the work each
	// time it wakes.
	if (pending.exchange(true))
		return;
	SDL_Event event;
	SDL_zero(event);
	event.type = fEventType;
	// Under the lock, so SDL's event queue cannot be shut down meanwhile.
	std::lock_guard<std::mutex> locker(fLock);
	if (fOpen)
		SDL_PushEvent(&event);
}


BPrivate::surface_id
BPrivate::SDLBackend::CreateSurface(const SurfaceSpec& spec, BLooper* owner)
{
	SurfaceRef surface = std::make_shared<SDLSurface>();
	surface->kind = spec.kind;
	surface->resizable = spec.resizable;
	surface->closable = spec.closable;
	surface->owner = owner;
	{
		std::lock_guard<std::mutex> locker(fLock);
		surface->id = fNextID++;
		fSurfaces[surface->id] = surface;
	}
	// Below here everything is in screen pixels.
	SurfaceSpec physical = spec;
	if (fScale != 1) {
		physical.frame.left = spec.frame.left * fScale;
		physical.frame.top = spec.frame.top * fScale;
		physical.frame.right = physical.frame.left
			+ PixelCount(spec.frame.Width()) * fScale - 1;
		physical.frame.bottom = physical.frame.top
			+ PixelCount(spec.frame.Height()) * fScale - 1;
	}
	Perform([this, surface, physical]() { CreateWindow(surface, physical); });
	return surface->id;
}


void
BPrivate::SDLBackend::DestroySurface(surface_id id)
{
	SurfaceRef surface;
	{
		std::lock_guard<std::mutex> locker(fLock);
		auto found = fSurfaces.find(id);
		if (found == fSurfaces.end())
			return;
		surface = found->second;
		// From here on nothing more is posted to the owner.
		surface->owner = nullptr;
		fSurfaces.erase(found);
	}
	Perform([this, surface]() { DestroyWindow(surface); });
}


void
BPrivate::SDLBackend::SetSurfaceTitle(surface_id id, const char* title)
{
	SurfaceRef surface = FindSurface(id);
	if (!surface)
		return;
	BString copy(title != nullptr ? title : "");
	Perform([surface, copy]() {
		if (surface->window != nullptr && !surface->gone)
			SDL_SetWindowTitle(surface->window, copy.String());
	});
}


void
BPrivate::SDLBackend::MoveSurface(surface_id id, BPoint leftTop)
{
	SurfaceRef surface = FindSurface(id);
	if (!surface || !std::isfinite(leftTop.x) || !std::isfinite(leftTop.y))
		return;
	int32 x = static_cast<int32>(std::lround(std::clamp(leftTop.x, -100000.0f, 100000.0f)))
		* fScale;
	int32 y = static_cast<int32>(std::lround(std::clamp(leftTop.y, -100000.0f, 100000.0f)))
		* fScale;
	Perform([this, surface, x, y]() {
		// The owner believes it there now; if the window manager refuses, it hears otherwise.
		surface->x = surface->knownX = x;
		surface->y = surface->knownY = y;
		if (surface->window == nullptr || surface->gone)
			return;
		// SDL waits up to 100 ms for a move to be confirmed; one that changes nothing would
		// never be.
		if (surface->screenX != x || surface->screenY != y)
			RequestPosition(surface, x, y);
		else
			ReportPosition(surface);
	});
}


void
BPrivate::SDLBackend::ResizeSurface(surface_id id, int32 width, int32 height)
{
	SurfaceRef surface = FindSurface(id);
	if (!surface)
		return;
	width = std::clamp<int32>(width * fScale, 1, 16384);
	height = std::clamp<int32>(height * fScale, 1, 16384);
	Perform([surface, width, height]() {
		surface->width = width;
		surface->height = height;
		if (surface->window == nullptr || surface->gone)
			return;
		// As with moves: the window answering an outside resize must not wait for nothing.
		int currentWidth, currentHeight;
		SDL_GetWindowSize(surface->window, &currentWidth, &currentHeight);
		if (currentWidth != width || currentHeight != height) {
			SDL_SetWindowSize(surface->window, width, height);
			surface->windowSurfaceStale = true;
		}
	});
}


void
BPrivate::SDLBackend::ShowSurface(surface_id id)
{
	SurfaceRef surface = FindSurface(id);
	if (surface)
		Perform([this, surface]() { ShowWindow(surface); });
}


void
BPrivate::SDLBackend::HideSurface(surface_id id)
{
	SurfaceRef surface = FindSurface(id);
	if (surface)
		Perform([this, surface]() { HideWindow(surface); });
}


void
BPrivate::SDLBackend::ActivateSurface(surface_id id)
{
	SurfaceRef surface = FindSurface(id);
	if (!surface || surface->kind == SURFACE_POPUP)
		return;
	Perform([surface]() {
		if (surface->window != nullptr && surface->shown)
			X11ActivateWindow(surface->window);
	});
}


// Whether a window thread's backing store may be lent for this surface now. frontLock held.
static bool
MayLend(const BPrivate::SDLSurface& surface, const uint8* bits, int32 width, int32 height,
	int32 bytesPerRow)
{
	return surface.takesLoans && bits != nullptr && width == surface.front.Width()
		&& height == surface.front.Height() && bytesPerRow >= width * 4
		&& (surface.lentBands.empty() || surface.lentBits == bits);
}


// Adds a part of an update to the loan. frontLock held.
static void
AddToLoan(BPrivate::SDLSurface& surface, const uint8* bits, int32 bytesPerRow,
	BPrivate::IntRect covered, const BRect* rects, int32 count)
{
	surface.lentBits = bits;
	surface.lentBytesPerRow = bytesPerRow;
	surface.lentShown = false;
	if (covered.left <= covered.right && covered.top <= covered.bottom)
		surface.lentBands.push_back(covered);
	surface.lentRects.insert(surface.lentRects.end(), rects, rects + count);
}


void
BPrivate::SDLBackend::Present(surface_id id, const uint8* bits, int32 width, int32 height,
	int32 bytesPerRow, const BRect* rects, int32 count)
{
	SurfaceRef surface = FindSurface(id);
	if (!surface)
		return;
	// Null rectangles stand for the whole frame.
	BRect whole(0, 0, float(width) - 1, float(height) - 1);
	if (rects == nullptr) {
		rects = &whole;
		count = 1;
	}
	{
		std::unique_lock<std::mutex> locker(surface->frontLock);
		PresentedImage& front = surface->front;
		bool banded = !surface->lentRects.empty();
		bool lending = MayLend(*surface, bits, width, height, bytesPerRow);
		IntRect covered = { 0, 0, -1, -1 };
		int64 pixels = 0;
		if (lending)
			covered = front.Covered(rects, count, pixels);
		if (banded || pixels >= kLendPixels) {
			if (lending) {
				AddToLoan(*surface, bits, bytesPerRow, covered, rects, count);
				surface->lentComplete = true;
				{
					std::lock_guard<std::mutex> counting(fScreenLock);
					fHandedFrames++;
				}
				PushWakeEvent(fPresentPending);
				// Bounded, should the main thread be held up: then the loan is copied as
				// usual.
				surface->loanReturned.wait_for(locker, std::chrono::milliseconds(kLoanWait),
					[&surface]() { return surface->lentBits == nullptr || surface->lentShown; });
			} else
				surface->lentRects.insert(surface->lentRects.end(), rects, rects + count);
			bool shown = lending && surface->lentBits != nullptr && surface->lentShown;
			std::vector<BRect> parts;
			parts.swap(surface->lentRects);
			surface->lentBits = nullptr;
			surface->lentBands.clear();
			surface->lentCopied = 0;
			surface->lentComplete = false;
			std::vector<IntRect> dirty = front.DirtyParts();
			front.CopyFrom(bits, width, height, bytesPerRow, parts.data(),
				static_cast<int32>(parts.size()));
			if (shown) {
				// The window holds this part already; only what was dirty before still is.
				front.SetDirtyParts(dirty);
				return;
			}
			if (!lending) {
				if (!front.HasDirty())
					return;
				std::lock_guard<std::mutex> counting(fScreenLock);
				fHandedFrames++;
			}
		} else {
			front.CopyFrom(bits, width, height, bytesPerRow, rects, count);
			if (!front.HasDirty())
				return;
			std::lock_guard<std::mutex> counting(fScreenLock);
			fHandedFrames++;
		}
	}
	PushWakeEvent(fPresentPending);
}


int64
BPrivate::SDLBackend::BandPixels()
{
	// Only a window's own surface takes loans, and so bands.
	return fWindowSurfaces ? kLendPixels : 0;
}


void
BPrivate::SDLBackend::PresentBand(surface_id id, const uint8* bits, int32 width,
	int32 height, int32 bytesPerRow, const BRect* rects, int32 count)
{
	SurfaceRef surface = FindSurface(id);
	if (!surface || rects == nullptr || count <= 0)
		return;
	std::lock_guard<std::mutex> locker(surface->frontLock);
	PresentedImage& front = surface->front;
	if (!MayLend(*surface, bits, width, height, bytesPerRow)) {
		// Into the front image, to be shown with the rest; earlier lent bands follow it there.
		front.CopyFrom(bits, width, height, bytesPerRow, rects, count);
		if (!surface->lentRects.empty())
			surface->lentRects.insert(surface->lentRects.end(), rects, rects + count);
		return;
	}
	int64 pixels = 0;
	AddToLoan(*surface, bits, bytesPerRow, front.Covered(rects, count, pixels), rects, count);
	PushWakeEvent(fPresentPending);
}


bool
BPrivate::SDLBackend::WaitForScreen(bigtime_t timeout)
{
	std::unique_lock<std::mutex> locker(fScreenLock);
	uint64 handed = fHandedFrames;
	return fScreenChanged.wait_for(locker, std::chrono::microseconds(std::max<bigtime_t>(
		timeout, 0)), [this, handed]() { return fShownFrames >= handed; });
}


BRect
BPrivate::SDLBackend::ScreenFrame()
{
	std::lock_guard<std::mutex> locker(fLock);
	return fScreenFrame;
}


BString
BPrivate::SDLBackend::ClipboardText()
{
	auto read = []() {
		BString text;
		if (SDL_HasClipboardText()) {
			char* data = SDL_GetClipboardText();
			if (data != nullptr) {
				text = data;
				SDL_free(data);
			}
		}
		return text;
	};
	if (IsMainThread()) {
		std::lock_guard<std::mutex> locker(fLock);
		if (!fOpen)
			return BString();
	}
	if (IsMainThread())
		return read();

	// The only request that waits: the text has to come from the main thread. It gives up
	// when the display closes meanwhile.
	struct Reply {
		BString	text;
		bool	done = false;
	};
	auto reply = std::make_shared<Reply>();
	Perform([this, reply, read]() {
		BString text = read();
		std::lock_guard<std::mutex> locker(fLock);
		reply->text = text;
		reply->done = true;
		fReplied.notify_all();
	});
	std::unique_lock<std::mutex> locker(fLock);
	fReplied.wait(locker, [&]() { return reply->done || !fOpen; });
	return reply->text;
}


void
BPrivate::SDLBackend::SetClipboardText(const char* text)
{
	BString copy(text != nullptr ? text : "");
	Perform([copy]() { SDL_SetClipboardText(copy.String()); });
}


void
BPrivate::PrepareSDLDisplay()
{
	// Every thread of ours would otherwise get a malloc arena of its own, each keeping its
	// freed pages; the program's few threads allocate little, so one arena is enough and
	// saves 0.2-0.4 MB of peak memory.
	mallopt(M_ARENA_MAX, 1);
	// Changes the environment, so it comes before the helper thread below and SDL's own.
	UseComposeCache();
	// Fonts, then the window icon, get ready on a helper thread while SDL connects to the X
	// server: it finishes a few milliseconds before SDL does.
	StartFontWarmUp(X11PrepareIcon);
}


BPrivate::DisplayBackend*
BPrivate::CreateSDLDisplay(BString* failure)
{
	SDLBackend* backend = new SDLBackend;
	if (!backend->Open(failure)) {
		delete backend;
		return nullptr;
	}
	SetMainLoopHook(backend);
	return backend;
}

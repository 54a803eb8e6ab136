// The Wayland display's connection, its thread, and the calls of the display contract. The
// calls may come from any thread: the bookkeeping happens here at once, and every Wayland
// request is made on the display thread (see Perform).

#include "WaylandBackend.h"
#include "WaylandProtocols.h"

#include <AppDefs.h>
#include <Application.h>
#include <DisplayScale.h>
#include <FontWarmUp.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <PixelCount.h>
#include <ProgramIdentity.h>
#include <WaylandDisplay.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <malloc.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>

namespace {

// Changes this large (pixels; a whole large board is 7 million) go from the window's
// backing store straight into a buffer for the compositor: a copy that size costs
// milliseconds before the compositor has the frame.
const int64 kDirectPixels = 1 << 20;

// A connection lost ends the game this long after, saved or not: nothing may hold it up.
const int kLostGrace = 750;	// ms

// Set by Lost() on the display thread and read by the exit handler on whichever thread ends the
// process, so it is atomic.
std::atomic<bool> sLost{false};


void
ExitAsLost()
{
	// Run at exit, after the settings were saved: the game ends as it does, but says it did
	// not end by the player's choice.
	if (sLost.load()) {
		// _exit() skips the remaining exit handlers and the flushing of streams, so buffered
		// output is written out by hand first.
		fflush(nullptr);
		_exit(1);
	}
}


void
HandleGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
	uint32_t version)
{
	static_cast<BPrivate::WaylandBackend*>(data)->Global(registry, name, interface, version);
}


void
HandleGlobalRemove(void* data, wl_registry*, uint32_t name)
{
	static_cast<BPrivate::WaylandBackend*>(data)->GlobalRemoved(name);
}


const wl_registry_listener kRegistryListener = { HandleGlobal, HandleGlobalRemove };


void
HandlePing(void*, xdg_wm_base* base, uint32_t serial)
{
	// An unanswered ping lets the compositor treat the game as hung. The answer goes out from the
	// display thread, so a request that blocks there delays it.
	xdg_wm_base_pong(base, serial);
}


const xdg_wm_base_listener kWmBaseListener = { HandlePing };


void OutputGeometry(void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t,
	const char*, const char*, int32_t transform);
void OutputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height,
	int32_t);
void OutputDone(void* data, wl_output*);
void OutputScale(void* data, wl_output*, int32_t factor);

void
OutputText(void*, wl_output*, const char*)
{
}


// The last two entries are for the output's name and description. Outputs are bound at version 2
// at most, which does not send them, but the table still needs the slots filled.
const wl_output_listener kOutputListener = { OutputGeometry, OutputMode, OutputDone,
	OutputScale, OutputText, OutputText };


void
SeatCapabilitiesChanged(void* data, wl_seat*, uint32_t capabilities)
{
	static_cast<BPrivate::WaylandBackend*>(data)->SeatCapabilities(capabilities);
}


void
SeatName(void*, wl_seat*, const char*)
{
}


const wl_seat_listener kSeatListener = { SeatCapabilitiesChanged, SeatName };


}	// namespace


// #pragma mark - output listener


namespace {

void
OutputGeometry(void* data, wl_output* output, int32_t, int32_t, int32_t, int32_t, int32_t,
	const char*, const char*, int32_t transform)
{
	if (auto* known = static_cast<BPrivate::WaylandBackend*>(data)->OutputFor(output))
		known->transform = transform;
}


void
OutputMode(void* data, wl_output* output, uint32_t flags, int32_t width, int32_t height, int32_t)
{
	// An output may announce several modes; the ones not in use must not overwrite the size the
	// screen frame is worked out from.
	if ((flags & WL_OUTPUT_MODE_CURRENT) == 0)
		return;
	if (auto* known = static_cast<BPrivate::WaylandBackend*>(data)->OutputFor(output)) {
		known->width = width;
		known->height = height;
	}
}


// Ends a batch of geometry, mode and scale events, so scale and screen frame are worked out once
// from values that belong together.
void
OutputDone(void* data, wl_output*)
{
	static_cast<BPrivate::WaylandBackend*>(data)->OutputChanged();
}


void
OutputScale(void* data, wl_output* output, int32_t factor)
{
	// At least 1, because fScale is taken from this and sizes are divided by it.
	if (auto* known = static_cast<BPrivate::WaylandBackend*>(data)->OutputFor(output))
		known->scale = std::clamp<int32_t>(factor, 1, BPrivate::kMaxDisplayScale);
}

}	// namespace


BPrivate::WaylandBackend::WaylandBackend()
	:
	fScreenFrame(0, 0, 1023, 767)
{
}


BPrivate::WaylandBackend::~WaylandBackend()
{
	// Kept for the life of the process once open; only a failed Open comes here.
	if (fDisplay != nullptr)
		wl_display_disconnect(fDisplay);
	if (fWakeFd >= 0)
		close(fWakeFd);
}


// Runs before any other thread knows the backend. On failure it leaves whatever it had made:
// CreateWaylandDisplay deletes the object, and the destructor closes the connection.
bool
BPrivate::WaylandBackend::Open(BString* failure)
{
	fDisplay = wl_display_connect(nullptr);
	if (fDisplay == nullptr) {
		const char* name = getenv("WAYLAND_DISPLAY");
		*failure = "";
		*failure << "cannot connect to " << (name != nullptr && name[0] != '\0' ? name
			: "wayland-0");
		return false;
	}
	fRegistry = wl_display_get_registry(fDisplay);
	wl_registry_add_listener(fRegistry, &kRegistryListener, this);
	// The globals, then what the bound ones tell at once (outputs, the seat).
	if (wl_display_roundtrip(fDisplay) < 0 || wl_display_roundtrip(fDisplay) < 0) {
		*failure = "the compositor closed the connection";
		return false;
	}
	if (fCompositor == nullptr || fShm == nullptr || fWmBase == nullptr) {
		*failure = "the compositor offers no desktop windows (xdg-shell)";
		return false;
	}
	// Non-blocking, so neither Wake() nor the display thread's read can stall on it;
	// close-on-exec, so a program started from the game does not inherit it.
	fWakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
	if (fWakeFd < 0) {
		*failure = "";
		*failure << "cannot make a wake-up event (" << strerror(errno) << ")";
		return false;
	}

	int32 outputScale = 1;
	for (const auto& output : fOutputs)
		outputScale = std::max(outputScale, output->scale);
	fOutputScale = outputScale;
	// The variables win when they hold a scale: then no resource changes the answer.
	int32 scale = DisplayScaleFromEnvironment("Xft.dpi: 96");
	// The two resources stand for densities a factor of four apart. The same answer to both means
	// the environment decided; different answers mean the resource did, and the outputs are asked
	// instead.
	fScaleForced = scale == DisplayScaleFromEnvironment("Xft.dpi: 384");
	if (!fScaleForced)
		scale = outputScale;
	fScale = scale;
	fInput.SetScale(scale);
	fWindowMessages.SetScale(scale);
	// The outputs reported while fScale was still 1, so the frame is worked out again: a 3840 by
	// 2160 mode at scale 2 goes from 3839, 2159 to 1919, 1079. With fThreadStarted and fOpen still
	// false, this neither rescales nor posts anything.
	OutputChanged();

	{
		// Must come before the thread starts and before any call arrives: Perform() drops requests
		// and RunRequests() returns at once while this is false.
		std::lock_guard<std::mutex> locker(fLock);
		fOpen = true;
	}
	atexit(ExitAsLost);
	fThreadStarted = true;
	fThread = std::thread([this]() { Loop(); });
	// Never joined. The loop uses this object until the connection is lost, which is why an opened
	// backend must not be deleted.
	fThread.detach();
	return true;
}


void
BPrivate::WaylandBackend::Global(wl_registry* registry, uint32 name, const char* interface,
	uint32 version)
{
	// Versions are capped at what the listeners and requests here know: a compositor offering
	// wl_output 4 is bound at 2, and so sends scale and done but no later events. Globals not
	// named here are ignored.
	if (strcmp(interface, wl_compositor_interface.name) == 0) {
		fCompositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name,
			&wl_compositor_interface, std::min<uint32>(version, 4)));
	} else if (strcmp(interface, wl_shm_interface.name) == 0) {
		fShm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
	} else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
		fWmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name,
			&xdg_wm_base_interface, std::min<uint32>(version, 3)));
		xdg_wm_base_add_listener(fWmBase, &kWmBaseListener, this);
	} else if (strcmp(interface, zxdg_decoration_manager_v1_interface.name) == 0) {
		fDecorationManager = static_cast<zxdg_decoration_manager_v1*>(wl_registry_bind(
			registry, name, &zxdg_decoration_manager_v1_interface, 1));
	} else if (strcmp(interface, xdg_activation_v1_interface.name) == 0) {
		fActivation = static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name,
			&xdg_activation_v1_interface, 1));
	} else if (strcmp(interface, wl_data_device_manager_interface.name) == 0) {
		fDataDeviceManager = static_cast<wl_data_device_manager*>(wl_registry_bind(registry,
			name, &wl_data_device_manager_interface, std::min<uint32>(version, 3)));
	} else if (strcmp(interface, wl_seat_interface.name) == 0 && fSeat == nullptr) {
		// The first seat is the player's.
		fSeatVersion = std::min<uint32>(version, 7);
		fSeat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface,
			fSeatVersion));
		wl_seat_add_listener(fSeat, &kSeatListener, this);
	} else if (strcmp(interface, wl_output_interface.name) == 0) {
		auto output = std::make_unique<Output>();
		output->name = name;
		output->output = static_cast<wl_output*>(wl_registry_bind(registry, name,
			&wl_output_interface, std::min<uint32>(version, 2)));
		wl_output_add_listener(output->output, &kOutputListener, this);
		// Listed before its first event can be dispatched, so OutputFor() finds it by then. Each
		// Output has its own allocation and keeps its address when the vector grows.
		fOutputs.push_back(std::move(output));
	}
}


void
BPrivate::WaylandBackend::GlobalRemoved(uint32 name)
{
	for (auto it = fOutputs.begin(); it != fOutputs.end(); ++it) {
		if ((*it)->name == name) {
			// Surfaces may still list this output. UpdateScale() looks their entries up through
			// OutputFor(), so one that is no longer known adds nothing.
			wl_output_destroy((*it)->output);
			fOutputs.erase(it);
			OutputChanged();
			return;
		}
	}
}


BPrivate::WaylandBackend::Output*
BPrivate::WaylandBackend::OutputFor(wl_output* output)
{
	for (const auto& known : fOutputs) {
		if (known->output == output)
			return known.get();
	}
	return nullptr;
}


// Returns true only when the scale really changed. With shown windows on outputs of scale 1 and 2
// the answer is 2; once none is left on the second, it falls back to 1.
bool
BPrivate::WaylandBackend::UpdateScale()
{
	if (fScaleForced)
		return false;
	// The densest output a shown window is on; before any is, the densest there is.
	int32 wanted = 0;
	std::vector<SurfaceRef> surfaces;
	{
		// The references are copied so the lock is not held while the windows and their outputs
		// are gone through.
		std::lock_guard<std::mutex> locker(fLock);
		for (auto& entry : fSurfaces)
			surfaces.push_back(entry.second);
	}
	for (const SurfaceRef& surface : surfaces) {
		if (!surface->shown || surface->spec.kind == SURFACE_POPUP)
			continue;
		for (wl_output* entered : surface->outputs) {
			if (Output* output = OutputFor(entered))
				wanted = std::max(wanted, output->scale);
		}
	}
	if (wanted == 0) {
		wanted = 1;
		for (const auto& output : fOutputs)
			wanted = std::max(wanted, output->scale);
	}
	if (wanted == fScale)
		return false;
	fScale = wanted;
	fOutputScale = wanted;
	fInput.SetScale(wanted);
	fWindowMessages.SetScale(wanted);
	// The pointer's image comes again at the new size.
	if (fCursorSurface != nullptr)
		wl_surface_destroy(fCursorSurface);
	if (fCursorTheme != nullptr)
		wl_cursor_theme_destroy(fCursorTheme);
	// Cleared because the next change of scale would otherwise destroy the same objects a second
	// time.
	fCursorSurface = nullptr;
	fCursorTheme = nullptr;
	return true;
}


void
BPrivate::WaylandBackend::SurfaceOutput(WaylandSurface& surface, wl_output* output,
	bool entered)
{
	auto& outputs = surface.outputs;
	// Removed first in either case: a repeated enter leaves a single entry, and a leave for an
	// output not listed does nothing.
	outputs.erase(std::remove(outputs.begin(), outputs.end(), output), outputs.end());
	if (entered)
		outputs.push_back(output);
	OutputChanged();
}


void
BPrivate::WaylandBackend::OutputChanged()
{
	// Every window hears of a new scale, and draws itself again at it.
	bool rescaled = fThreadStarted && UpdateScale();
	// The first output is the main screen; in units, which the output's scale makes its
	// logical size when ours is the same.
	BRect frame(0, 0, 1023, 767);
	// Until the first output has told its mode its size is 0, and the fallback frame stands.
	if (!fOutputs.empty() && fOutputs.front()->width > 0 && fOutputs.front()->height > 0) {
		const Output& output = *fOutputs.front();
		bool turned = (output.transform & 1) != 0;	// 90 or 270 degrees
		int32 width = turned ? output.height : output.width;
		int32 height = turned ? output.width : output.height;
		// The right and bottom edges are inclusive, hence the - 1. A 3840 by 2160 mode turned by
		// 90 degrees at scale 2 gives 2160 / 2 - 1 = 1079 and 3840 / 2 - 1 = 1919.
		frame = BRect(0, 0, width / fScale - 1, height / fScale - 1);
	}
	bool changed;
	{
		std::lock_guard<std::mutex> locker(fLock);
		// Nothing is announced before Open() is done or after the connection is lost. A new scale
		// counts even when the frame comes out the same, since windows must redraw.
		changed = fOpen && (frame != fScreenFrame || rescaled);
		fScreenFrame = frame;
	}
	if (changed) {
		// Posted after the lock is released: PostToAll() takes fLock itself, and the mutex is not
		// recursive.
		BMessage message = fWindowMessages.ScreenChanged(frame);
		PostToAll(message);
	}
}


// #pragma mark - the display thread


void
BPrivate::WaylandBackend::Wake()
{
	// Many calls between two turns of the loop cost one write: whoever sets the flag first writes,
	// the others rely on that wake-up.
	if (fWakePending.exchange(true))
		return;
	uint64_t one = 1;
	ssize_t written = write(fWakeFd, &one, sizeof(one));
	(void)written;
}


// The request is queued before the wake-up, so the loop finds it when it looks. Once the
// connection is lost requests are dropped, along with the surface references they hold.
void
BPrivate::WaylandBackend::Perform(Request request)
{
	{
		std::lock_guard<std::mutex> locker(fLock);
		if (!fOpen)
			return;
		fRequests.push_back(std::move(request));
	}
	Wake();
}


void
BPrivate::WaylandBackend::RunRequests()
{
	while (true) {
		Request request;
		{
			std::lock_guard<std::mutex> locker(fLock);
			if (fRequests.empty() || !fOpen)
				return;
			request = std::move(fRequests.front());
			fRequests.pop_front();
		}
		// Run without the lock, because requests may take fLock themselves and other threads must
		// be able to queue more meanwhile. Those are run in this same pass, in order.
		request();
	}
}


void
BPrivate::WaylandBackend::Loop()
{
	int fd = wl_display_get_fd(fDisplay);
	while (true) {
		// prepare_read refuses while events are waiting, so they are dispatched until the queue is
		// empty. Once it succeeds, each way on must either read the events or cancel the read.
		while (wl_display_prepare_read(fDisplay) != 0) {
			if (wl_display_dispatch_pending(fDisplay) < 0) {
				Lost(nullptr);
				return;
			}
		}
		// Done with the queue empty, so a leave and the enter that came with it have both been
		// seen before focus and pointer are settled.
		SettleFocus();
		SettlePointer();
		PointerFrame();
		// Sent before sleeping, or requests would sit in the buffer until something else woke the
		// loop. EAGAIN means the socket is full: poll then also waits for room, and the next turn
		// sends the rest.
		bool flushing = wl_display_flush(fDisplay) < 0 && errno == EAGAIN;
		if (wl_display_get_error(fDisplay) != 0) {
			wl_display_cancel_read(fDisplay);
			Lost(nullptr);
			return;
		}
		pollfd fds[2] = {
			{ fd, static_cast<short>(POLLIN | (flushing ? POLLOUT : 0)), 0 },
			{ fWakeFd, POLLIN, 0 }
		};
		// The timeout lets a held key repeat while neither the compositor nor another thread has
		// anything to say.
		int ready = poll(fds, 2, RepeatTimeout());
		if (ready < 0 && errno != EINTR) {
			wl_display_cancel_read(fDisplay);
			Lost(strerror(errno));
			return;
		}
		// Errors and hang-ups are read as well, so that the read reports them. After an
		// interrupted poll, ready is -1 and the read is cancelled instead.
		if (ready > 0 && (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
			if (wl_display_read_events(fDisplay) < 0) {
				Lost(nullptr);
				return;
			}
		} else
			wl_display_cancel_read(fDisplay);
		if (wl_display_dispatch_pending(fDisplay) < 0) {
			Lost(nullptr);
			return;
		}
		if (ready > 0 && (fds[1].revents & POLLIN) != 0) {
			uint64_t count;
			ssize_t got = read(fWakeFd, &count, sizeof(count));
			(void)got;
		}
		// Cleared after the event is read and before the requests are run. A call that queues
		// later writes a new wake-up; clearing it after RunRequests() could lose one that came in
		// between.
		fWakePending.store(false);
		RunRequests();
		RepeatKeys();
		// Present() queues no request, it only wakes the loop: its pixels are picked up here. What
		// is committed leaves with the flush of the next turn.
		CommitDirtySurfaces();
		RefreshSpareBuffers();
	}
}


// The loop returns right after this, so no request is run any more. The steps below release
// whoever waits, then get the game to end.
void
BPrivate::WaylandBackend::Lost(const char* why)
{
	BString reason;
	int error = wl_display_get_error(fDisplay);
	if (why != nullptr)
		reason = why;
	else if (error == EPROTO) {
		const wl_interface* interface = nullptr;
		uint32 id = 0;
		uint32 code = wl_display_get_protocol_error(fDisplay, &interface, &id);
		reason << "protocol error " << code << " on " << (interface != nullptr
			? interface->name : "an object");
	} else
		reason = error != 0 ? strerror(error) : "the connection closed";
	fprintf(stderr, "%s: lost the connection to the Wayland compositor (%s)\n",
		ProgramName().String(), reason.String());

	{
		std::lock_guard<std::mutex> locker(fLock);
		fOpen = false;
		fRequests.clear();
		fReplied.notify_all();
	}
	{
		std::lock_guard<std::mutex> locker(fScreenLock);
		// No frame will reach the screen now; counting those handed over as taken lets
		// WaitForScreen() return at once instead of sitting out its timeout.
		fReachedFrames = fHandedFrames;
		fScreenChanged.notify_all();
	}
	// Set before the quit message, so that the exit handler sees it however quickly the game ends.
	sLost.store(true);
	// The game quits as when the player closes it, settings saved; should anything hold that
	// up, the process ends anyway.
	if (be_app != nullptr)
		BMessenger(be_app).SendMessage(B_QUIT_REQUESTED);
	std::thread([]() {
		std::this_thread::sleep_for(std::chrono::milliseconds(kLostGrace));
		fflush(nullptr);
		_exit(1);
	}).detach();
}


// #pragma mark - the contract's calls


BPrivate::WaylandBackend::SurfaceRef
BPrivate::WaylandBackend::FindSurface(surface_id id)
{
	// The shared reference keeps the surface alive for the caller and its queued requests, even if
	// DestroySurface() takes it off the table meanwhile. An unknown id gives an empty reference.
	std::lock_guard<std::mutex> locker(fLock);
	auto found = fSurfaces.find(id);
	return found != fSurfaces.end() ? found->second : SurfaceRef();
}


BPrivate::surface_id
BPrivate::WaylandBackend::CreateSurface(const SurfaceSpec& spec, BLooper* owner)
{
	SurfaceRef surface = std::make_shared<WaylandSurface>();
	surface->backend = this;
	surface->spec = spec;
	surface->owner = surface->ownerKey = owner;
	// NaN and infinities become 0, and the rest is clamped before rounding so that it fits an
	// int32; 12.5 becomes 13.
	auto toInt = [](float value) {
		return std::isfinite(value)
			? static_cast<int32>(std::lround(std::clamp(value, -100000.0f, 100000.0f))) : 0;
	};
	surface->x = toInt(spec.frame.left);
	surface->y = toInt(spec.frame.top);
	// The limit is 16384 pixels a side, in units: 8192 at scale 2. An empty frame still gets one
	// unit.
	surface->width = std::clamp<int32>(PixelCount(spec.frame.Width()), 1, 16384 / fScale);
	surface->height = std::clamp<int32>(PixelCount(spec.frame.Height()), 1, 16384 / fScale);
	{
		std::lock_guard<std::mutex> locker(fLock);
		surface->id = fNextID++;
		fSurfaces[surface->id] = surface;
	}
	if (spec.kind != SURFACE_POPUP)
		Perform([this, surface]() { PrepareToplevel(surface); });
	return surface->id;
}


void
BPrivate::WaylandBackend::DestroySurface(surface_id id)
{
	SurfaceRef surface;
	{
		std::lock_guard<std::mutex> locker(fLock);
		auto found = fSurfaces.find(id);
		if (found == fSurfaces.end())
			return;
		surface = found->second;
		// Cleared under the lock that Post() holds while posting: once this call returns, the
		// owner gets no further message for this surface and may go away.
		surface->owner = nullptr;
		fSurfaces.erase(found);
	}
	// Queued behind the earlier requests for this surface. The pointer, focus and press references
	// must be let go too, or they would keep it alive and go on naming it.
	Perform([this, surface]() {
		UnmapSurface(surface);
		if (fPointerSurface == surface)
			fPointerSurface.reset();
		if (fKeyboardSurface == surface)
			fKeyboardSurface.reset();
		if (fLeftSurface == surface)
			fLeftSurface.reset();
		if (fPointerLeft == surface)
			fPointerLeft.reset();
		if (fPressed == surface)
			fPressed.reset();
		// A window thread may still be in PresentDirect(), copying into one of these buffers under
		// the same lock.
		std::lock_guard<std::mutex> locker(surface->frontLock);
		surface->buffers.clear();
	});
}


void
BPrivate::WaylandBackend::SetSurfaceTitle(surface_id id, const char* title)
{
	SurfaceRef surface = FindSurface(id);
	if (!surface)
		return;
	// Copied because the request runs later, when the caller's text may be gone.
	BString copy(title != nullptr ? title : "");
	Perform([this, surface, copy]() {
		surface->spec.title = copy;
		DescribeToplevel(*surface);
	});
}


void
BPrivate::WaylandBackend::MoveSurface(surface_id id, BPoint leftTop)
{
	SurfaceRef surface = FindSurface(id);
	if (!surface || !std::isfinite(leftTop.x) || !std::isfinite(leftTop.y))
		return;
	int32 x = static_cast<int32>(std::lround(std::clamp(leftTop.x, -100000.0f, 100000.0f)));
	int32 y = static_cast<int32>(std::lround(std::clamp(leftTop.y, -100000.0f, 100000.0f)));
	// Only remembered: a Wayland client cannot place its windows. Popups are placed from it
	// when they are shown.
	Perform([surface, x, y]() {
		surface->x = x;
		surface->y = y;
	});
}


void
BPrivate::WaylandBackend::ResizeSurface(surface_id id, int32 width, int32 height)
{
	SurfaceRef surface = FindSurface(id);
	if (!surface)
		return;
	width = std::clamp<int32>(width, 1, 16384 / fScale);
	height = std::clamp<int32>(height, 1, 16384 / fScale);
	Perform([this, surface, width, height]() {
		// Compared when the request runs, not in the caller: earlier requests in the queue may
		// have changed the size by then.
		if (surface->width == width && surface->height == height)
			return;
		surface->width = width;
		surface->height = height;
		ResizeSurfaceNow(*surface);
	});
}


void
BPrivate::WaylandBackend::SetPopupAnchor(surface_id id, BRect anchor, bool below,
	BPoint offset)
{
	SurfaceRef surface = FindSurface(id);
	if (!surface || !anchor.IsValid() || !std::isfinite(offset.x) || !std::isfinite(offset.y))
		return;
	// Queued like the other calls, so an anchor set before ShowSurface() is in place when the
	// popup is mapped.
	Perform([surface, anchor, below, offset]() {
		surface->anchor = anchor;
		surface->hasAnchor = true;
		surface->below = below;
		surface->offset = offset;
	});
}


void
BPrivate::WaylandBackend::ShowSurface(surface_id id)
{
	SurfaceRef surface = FindSurface(id);
	if (surface)
		Perform([this, surface]() { MapSurface(surface); });
}


void
BPrivate::WaylandBackend::HideSurface(surface_id id)
{
	SurfaceRef surface = FindSurface(id);
	if (surface)
		Perform([this, surface]() { UnmapSurface(surface); });
}


void
BPrivate::WaylandBackend::ActivateSurface(surface_id id)
{
	SurfaceRef surface = FindSurface(id);
	if (!surface || surface->spec.kind == SURFACE_POPUP)
		return;
	Perform([this, surface]() {
		// Looked at when its turn comes, so a show or hide called just before this counts.
		if (surface->shown)
			RequestActivation(surface);
	});
}


void
BPrivate::WaylandBackend::Present(surface_id id, const uint8* bits, int32 width,
	int32 height, int32 bytesPerRow, const BRect* rects, int32 count)
{
	SurfaceRef surface = FindSurface(id);
	if (!surface)
		return;
	if (PresentDirect(*surface, bits, width, height, bytesPerRow, rects, count))
		return;
	{
		std::lock_guard<std::mutex> locker(surface->frontLock);
		surface->front.CopyFrom(bits, width, height, bytesPerRow, rects, count);
		// With nothing to show, no frame is counted; otherwise WaitForScreen() would wait for one
		// that never comes.
		if (!surface->front.HasDirty())
			return;
		// Taken while frontLock is held, here as in PresentDirect(). Code that needs both locks
		// must keep this order, or two threads can deadlock.
		std::lock_guard<std::mutex> counting(fScreenLock);
		fHandedFrames++;
	}
	Wake();
}


// Returns false, before writing any pixels, when the change has to go through the front image;
// Present() then does that.
bool
BPrivate::WaylandBackend::PresentDirect(WaylandSurface& surface, const uint8* bits,
	int32 width, int32 height, int32 bytesPerRow, const BRect* rects, int32 count)
{
	if (bits == nullptr || rects == nullptr || count <= 0 || bytesPerRow < width * 4)
		return false;
	std::vector<IntRect> dirtyBefore;
	{
		std::lock_guard<std::mutex> locker(surface.frontLock);
		PresentedImage& front = surface.front;
		// One direct frame at a time: refused while the last is not yet taken or the front image
		// still lacks it, and while the sizes differ.
		if (!surface.takesDirect || surface.ready != nullptr || surface.frontBehind
			|| width != front.Width() || height != front.Height())
			return false;
		int64 pixels = 0;
		IntRect covered = front.Covered(rects, count, pixels);
		// A change of 1048576 pixels goes direct, one pixel less does not. Left beyond right means
		// the rectangles cover nothing.
		if (pixels < kDirectPixels || covered.left > covered.right)
			return false;
		WaylandBuffer* chosen = nullptr;
		for (auto& buffer : surface.buffers) {
			if (!buffer->busy && buffer->width == width && buffer->height == height) {
				chosen = buffer.get();
				break;
			}
		}
		if (chosen == nullptr)
			return false;
		// What it lacks of earlier frames and of what waits in the front image, from there;
		// the change itself straight from the backing store.
		std::vector<IntRect> damage = front.DirtyParts();
		damage.push_back(covered);
		// The other buffers lack both what was waiting in the front image and the new change, so
		// both are noted as stale for them.
		for (auto& buffer : surface.buffers) {
			if (buffer.get() != chosen)
				buffer->AddStale(damage);
		}
		chosen->AddStale(front.DirtyParts());
		// The front image goes first and the new pixels over it: where the two overlap, the front
		// image still holds the older picture.
		chosen->CopyFrom(front.Row(0), front.BytesPerRow(), chosen->stale);
		chosen->CopyFrom(bits, bytesPerRow, std::vector<IntRect>(1, covered));
		chosen->stale.clear();
		chosen->busy = true;
		// What was waiting is now in the chosen buffer and in its damage, so the front image must
		// not offer it again.
		front.ClearDirty();
		surface.ready = chosen;
		surface.readyDamage = damage;
		surface.frontBehind = true;
		std::lock_guard<std::mutex> counting(fScreenLock);
		fHandedFrames++;
	}
	Wake();
	// The compositor has the change once the display thread commits it; the front image
	// gets it meanwhile, as the picture later buffers are brought up to date from.
	{
		std::lock_guard<std::mutex> locker(surface.frontLock);
		PresentedImage& front = surface.front;
		dirtyBefore = front.DirtyParts();
		front.CopyFrom(bits, width, height, bytesPerRow, rects, count);
		// CopyFrom() marks the change as dirty, but it is already on its way. Putting back the
		// earlier list avoids sending it twice and keeps what was truly waiting.
		front.SetDirtyParts(dirtyBefore);
		surface.frontBehind = false;
	}
	Wake();
	return true;
}


bool
BPrivate::WaylandBackend::WaitForScreen(bigtime_t timeout)
{
	std::unique_lock<std::mutex> locker(fScreenLock);
	// Remembered at the start, so frames handed over during the wait do not prolong it: with 5
	// handed and 3 taken, it ends at 5. False means the time ran out; a negative timeout only
	// checks.
	uint64 handed = fHandedFrames;
	return fScreenChanged.wait_for(locker, std::chrono::microseconds(std::max<bigtime_t>(
		timeout, 0)), [this, handed]() { return fReachedFrames >= handed; });
}


void
BPrivate::WaylandBackend::FrameReached(uint64 handed)
{
	std::lock_guard<std::mutex> locker(fScreenLock);
	// The count never goes back: after 7, a late report of 5 changes nothing.
	if (handed > fReachedFrames) {
		fReachedFrames = handed;
		fScreenChanged.notify_all();
	}
}


BRect
BPrivate::WaylandBackend::ScreenFrame()
{
	std::lock_guard<std::mutex> locker(fLock);
	return fScreenFrame;
}


void
BPrivate::WaylandBackend::Post(const SurfaceRef& surface, BMessage& message)
{
	// Held through the posting, so DestroySurface() cannot clear the owner between the test and
	// its use. Messages for a destroyed surface are dropped.
	std::lock_guard<std::mutex> locker(fLock);
	if (surface->owner != nullptr)
		surface->owner->PostMessage(&message);
}


void
BPrivate::WaylandBackend::PostToAll(BMessage& message)
{
	std::lock_guard<std::mutex> locker(fLock);
	// Goes out once per window, so a looper that owns several gets it several times. Popups are
	// left out.
	for (auto& entry : fSurfaces) {
		if (entry.second->owner != nullptr && entry.second->spec.kind != SURFACE_POPUP)
			entry.second->owner->PostMessage(&message);
	}
}


bool
BPrivate::WaylandDisplayWanted()
{
	const char* display = getenv("WAYLAND_DISPLAY");
	const char* socket = getenv("WAYLAND_SOCKET");
	// Either variable is enough, and an empty one counts as not set. No connection is tried here.
	return (display != nullptr && display[0] != '\0') || (socket != nullptr && socket[0] != '\0');
}


void
BPrivate::PrepareWaylandDisplay()
{
	// One malloc arena for the game's few threads, as on X11: each thread's own would keep
	// its freed pages.
	mallopt(M_ARENA_MAX, 1);
	// Comes after the limit, which does not undo arenas that already exist.
	StartFontWarmUp();
}


BPrivate::DisplayBackend*
BPrivate::CreateWaylandDisplay(BString* failure)
{
	WaylandBackend* backend = new WaylandBackend;
	// On failure the caller gets nullptr and the reason in failure; on success the backend stays
	// for the life of the process.
	if (!backend->Open(failure)) {
		delete backend;
		return nullptr;
	}
	return backend;
}

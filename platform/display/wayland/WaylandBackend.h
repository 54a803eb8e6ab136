#ifndef _WAYLAND_BACKEND_H
#define _WAYLAND_BACKEND_H

#include "WaylandKeys.h"
#include "WaylandSurface.h"

#include <DisplayBackend.h>
#include <InputMessages.h>
#include <WindowMessages.h>
#include <OS.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class BMessage;
struct libdecor;
struct libdecor_configuration;
struct wl_compositor;
struct wl_cursor_theme;
struct wl_data_device;
struct wl_data_device_manager;
struct wl_data_offer;
struct wl_data_source;
struct wl_display;
struct wl_keyboard;
struct wl_output;
struct wl_pointer;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wl_buffer;
struct xdg_activation_v1;
struct xdg_surface;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct xkb_compose_state;
struct xkb_compose_table;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace BPrivate {

// A native Wayland display on libwayland-client. One thread of its own (the display thread)
// owns the connection and every Wayland object: it waits on the compositor's socket and on
// the requests other threads queue for it together, never polling. Window threads hand
// their pixels over and go on at once.
//
// Wayland tells a client nothing about where its windows are: every surface keeps the
// position the platform gave it, popups are placed relative to the window they open on, and
// pointer positions come from surface-local coordinates plus that position.
class WaylandBackend : public DisplayBackend {
public:
							WaylandBackend();
	virtual					~WaylandBackend() override;

			// Connects and learns what the compositor offers; false, with the reason in
			// failure, when there is no usable compositor.
			bool			Open(BString* failure);

	// DisplayBackend
	virtual	const char*		Name() const override { return "wayland"; }
	virtual	surface_id		CreateSurface(const SurfaceSpec& spec, BLooper* owner) override;
	virtual	void			DestroySurface(surface_id surface) override;
	virtual	void			SetSurfaceTitle(surface_id surface, const char* title) override;
	virtual	void			MoveSurface(surface_id surface, BPoint leftTop) override;
	virtual	void			ResizeSurface(surface_id surface, int32 width, int32 height)
								override;
	virtual	void			SetPopupAnchor(surface_id surface, BRect anchor, bool below,
								BPoint offset) override;
	virtual	void			ShowSurface(surface_id surface) override;
	virtual	void			HideSurface(surface_id surface) override;
	virtual	void			ActivateSurface(surface_id surface) override;
	virtual	int32			Scale() override { return fScale; }
	virtual	void			Present(surface_id surface, const uint8* bits, int32 width,
								int32 height, int32 bytesPerRow, const BRect* rects,
								int32 count) override;
	virtual	bool			WaitForScreen(bigtime_t timeout) override;
	virtual	BRect			ScreenFrame() override;
	virtual	BString			ClipboardText() override;
	virtual	void			SetClipboardText(const char* text) override;

	// For the listeners (display thread).
	typedef std::shared_ptr<WaylandSurface> SurfaceRef;

			void			Global(wl_registry* registry, uint32 name,
								const char* interface, uint32 version);
			void			GlobalRemoved(uint32 name);
			void			OutputChanged();
			bool			UpdateScale();
			void			SurfaceOutput(WaylandSurface& surface, wl_output* output,
								bool entered);
			void			SeatCapabilities(uint32 capabilities);

			void			Configured(WaylandSurface& surface);
			void			CloseRequested(WaylandSurface& surface);
			void			ToplevelSize(WaylandSurface& surface, int32 width,
								int32 height);
			void			PopupDone(WaylandSurface& surface);
			void			BufferReleased(wl_buffer* buffer);
			void			FrameReached(uint64 handed);

			void			PointerEnter(uint32 serial, wl_surface* surface, double x,
								double y);
			void			PointerLeave(wl_surface* surface);
			void			PointerMotion(double x, double y);
			void			PointerButton(uint32 serial, uint32 time, uint32 button,
								bool down);
			void			PointerAxis(uint32 axis, double value);
			void			PointerAxisDiscrete(uint32 axis, int32 steps);
			void			PointerFrame();

			void			KeyboardKeymap(int fd, uint32 size);
			void			KeyboardEnter(uint32 serial, wl_surface* surface);
			void			KeyboardLeave(wl_surface* surface);
			void			KeyboardKey(uint32 serial, uint32 key, bool down);
			void			KeyboardModifiers(uint32 depressed, uint32 latched,
								uint32 locked, uint32 group);
			void			KeyboardRepeat(int32 rate, int32 delay);

			void			DataOffer(wl_data_offer* offer);
			void			OfferMimeType(wl_data_offer* offer, const char* mime);
			void			Selection(wl_data_offer* offer);
			void			SourceSend(wl_data_source* source, const char* mime, int fd);
			void			SourceCancelled(wl_data_source* source);

			void			ActivationToken(const char* token, surface_id surface);
			void			DecoratedConfigure(WaylandSurface& surface,
								libdecor_configuration* configuration);
			void			DropOffer(wl_data_offer* offer);

private:
	typedef std::function<void()> Request;

			SurfaceRef		FindSurface(surface_id id);
			SurfaceRef		SurfaceFor(wl_surface* surface);
			bool			PresentDirect(WaylandSurface& surface, const uint8* bits,
								int32 width, int32 height, int32 bytesPerRow,
								const BRect* rects, int32 count);
			// Carries a request out on the display thread, in the order the calls came.
			void			Perform(Request request);
			void			Wake();
			void			Loop();
			void			RunRequests();
			void			Lost(const char* why);

	// display thread: windows (WaylandWindows.cpp)
			void			MapSurface(const SurfaceRef& surface);
			void			PrepareToplevel(const SurfaceRef& surface);
			bool			UsesDecorLibrary(const WaylandSurface& surface);
			void			MapToplevel(const SurfaceRef& surface);
			void			CreateToplevel(const SurfaceRef& surface);
			void			MapPopup(const SurfaceRef& surface);
			void			UnmapSurface(const SurfaceRef& surface);
			void			DescribeToplevel(WaylandSurface& surface);
			SurfaceRef		PopupParent(const WaylandSurface& popup);
			void			PostOutsideClick(const SurfaceRef& surface);
			enum commit_result { kNothing, kCommitted, kWaiting };
			void			CommitDirtySurfaces();
			void			RefreshSpareBuffers();
			commit_result	CommitSurface(WaylandSurface& surface);
			commit_result	FillBuffer(WaylandSurface& surface, WaylandBuffer** chosen,
								std::vector<IntRect>* damage);
			void			ResizeSurfaceNow(WaylandSurface& surface);
			void			RequestActivation(const SurfaceRef& surface);
			int32			BufferScaleFor(int32 width, int32 height) const;
			int32			ToLogical(float units) const;

	// display thread: input (WaylandInput.cpp)
			void			SendMouse(const SurfaceRef& surface, uint32 what, int32 clicks,
								bool away = false);
			void			SettlePointer();
			void			SetActive(const SurfaceRef& surface, bool active);
			void			SettleFocus();
			SurfaceRef		KeyTarget();
			void			SendKey(xkb_keysym_t keysym, uint32 keycode, bool down,
								bool repeat);
			uint32			CurrentModifiers();
			void			UpdateCursor(uint32 serial);
			void			RepeatKeys();
			int				RepeatTimeout() const;
			void			LoadCompose();
			void			Post(const SurfaceRef& surface, BMessage& message);
			void			PostToAll(BMessage& message);

	// display thread: decorations drawn by libdecor (WaylandDecor.cpp)
			bool			OpenDecorLibrary();
			void			MapDecorated(const SurfaceRef& surface);
			void			DescribeDecorated(WaylandSurface& surface);
			xdg_surface*	DecoratedXdgSurface(WaylandSurface& surface);
			void			DecoratedOrigin(WaylandSurface& surface, int32* x, int32* y);
			void			UnmapDecorated(WaylandSurface& surface);

	// display thread: the clipboard (WaylandClipboard.cpp)
			void			OpenDataDevice();

			wl_display*		fDisplay = nullptr;
			wl_registry*	fRegistry = nullptr;
			wl_compositor*	fCompositor = nullptr;
			wl_shm*			fShm = nullptr;
			xdg_wm_base*	fWmBase = nullptr;
			zxdg_decoration_manager_v1* fDecorationManager = nullptr;
			xdg_activation_v1* fActivation = nullptr;
			wl_data_device_manager* fDataDeviceManager = nullptr;
			wl_seat*		fSeat = nullptr;
			uint32			fSeatVersion = 0;
			wl_pointer*		fPointer = nullptr;
			wl_keyboard*	fKeyboard = nullptr;
			wl_data_device*	fDataDevice = nullptr;
			libdecor*		fDecor = nullptr;
			bool			fDecorTried = false;
			int				fWakeFd = -1;
			std::thread		fThread;

			struct Output {
				wl_output*	output = nullptr;
				uint32		name = 0;
				int32		width = 0;	// the current mode, in pixels as shown
				int32		height = 0;
				int32		transform = 0;
				int32		scale = 1;
			};
			std::vector<std::unique_ptr<Output>> fOutputs;
	public:
			// For the output listener.
			Output*			OutputFor(wl_output* output);
	private:

			// Guards the surface table, owners, the request queue, the screen frame and
			// the open/lost state.
			std::mutex		fLock;
			std::condition_variable fReplied;
			std::map<surface_id, SurfaceRef> fSurfaces;
			surface_id		fNextID = 1;
			std::deque<Request> fRequests;
			BRect			fScreenFrame;
			bool			fOpen = false;
			bool			fThreadStarted = false;	// set before the thread, then only read
			std::atomic<bool> fWakePending{false};

			// Set by Open(), before any other thread asks.
			// Our pixels per unit: set by Open(), and by the display thread when the windows
			// go to an output of another scale.
			std::atomic<int32> fScale{1};
			bool			fScaleForced = false;
			// The compositor's pixels per logical pixel.
			std::atomic<int32> fOutputScale{1};

			// Frames handed to Present, and how many the compositor has taken.
			std::mutex		fScreenLock;
			std::condition_variable fScreenChanged;
			uint64			fHandedFrames = 0;
			uint64			fReachedFrames = 0;

			// display thread
			InputMessageBuilder fInput;
			WindowMessageBuilder fWindowMessages;	// set up by Open(), then only read
			std::map<wl_surface*, SurfaceRef> fMapped;
			std::vector<SurfaceRef> fShownPopups;	// in the order they were shown
			SurfaceRef		fPressed;			// got the press of the buttons held
			SurfaceRef		fPointerLeft;		// left, unless another of its window's surfaces
												// has the pointer now
			SurfaceRef		fPointerSurface;	// under the pointer, or holding its grab
			double			fPointerX = 0;		// surface-local, logical pixels
			double			fPointerY = 0;
			uint32			fButtons = 0;
			uint32			fPointerEnterSerial = 0;
			uint32			fInputSerial = 0;	// of the player's last press or key
			bigtime_t		fLastClickTime = 0;
			uint32			fLastClickButton = 0;
			double			fLastClickX = 0;
			double			fLastClickY = 0;
			int32			fClicks = 0;
			float			fWheelX = 0;
			float			fWheelY = 0;
			int32			fWheelStepsX = 0;
			int32			fWheelStepsY = 0;
			bool			fWheelPending = false;
			wl_surface*		fCursorSurface = nullptr;
			int32			fCursorScale = 1;
			wl_cursor_theme* fCursorTheme = nullptr;
			SurfaceRef		fKeyboardSurface;	// what has the keyboard focus
			SurfaceRef		fLeftSurface;		// lost it, unless a popup of its own took it
			uint32			fActivations = 0;
			xkb_context*	fXkb = nullptr;
			xkb_keymap*		fKeymap = nullptr;
			xkb_state*		fKeyState = nullptr;
			xkb_compose_table* fComposeTable = nullptr;
			xkb_compose_state* fCompose = nullptr;
			bool			fComposeTried = false;
			ModifierKeys	fModifierKeys;
			std::vector<uint32> fHeldKeys;		// key codes (xkb's)
			int32			fRepeatRate = 25;	// per second; 0: no repeat
			int32			fRepeatDelay = 600;	// ms
			uint32			fRepeatKey = 0;
			bigtime_t		fRepeatNext = 0;
			wl_data_offer*	fSelectionOffer = nullptr;
			std::map<wl_data_offer*, BString> fOfferTypes;	// the text type each offers
			wl_data_source*	fSource = nullptr;
			BString			fSourceText;
			// Under fLock: the clipboard is ours, and holds this.
			bool			fOwnSelection = false;
			BString			fOwnText;
};

}	// namespace BPrivate

#endif	// _WAYLAND_BACKEND_H

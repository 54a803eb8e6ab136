#ifndef _SDL_BACKEND_H
#define _SDL_BACKEND_H

#include "SDLSurface.h"
#include "X11Events.h"

#include <DebugChecks.h>
#include <DisplayBackend.h>
#include <InputMessages.h>
#include <WindowMessages.h>
#include <MainLoop.h>

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class BMessage;

namespace BPrivate {

// Real windows through SDL2. The thread that opened the display (the main thread) owns every
// SDL window, renderer and texture; it runs BApplication::Run() through the main-loop hook and
// waits on SDL events and application messages together. Other threads hand their requests
// over and only push a wake-up event.
class SDLBackend : public DisplayBackend, public MainLoopHook {
public:
							SDLBackend();
	virtual					~SDLBackend() override;

			// Opens SDL's video subsystem; false, with the reason in failure, when no
			// display can be had.
			bool			Open(BString* failure);

	// DisplayBackend
	virtual	const char*		Name() const override { return "sdl"; }
	virtual	surface_id		CreateSurface(const SurfaceSpec& spec, BLooper* owner) override;
	virtual	void			DestroySurface(surface_id surface) override;
	virtual	void			SetSurfaceTitle(surface_id surface, const char* title) override;
	virtual	void			MoveSurface(surface_id surface, BPoint leftTop) override;
	virtual	void			ResizeSurface(surface_id surface, int32 width, int32 height)
								override;
	virtual	void			ShowSurface(surface_id surface) override;
	virtual	void			HideSurface(surface_id surface) override;
	virtual	void			ActivateSurface(surface_id surface) override;
	virtual	void			Present(surface_id surface, const uint8* bits, int32 width,
								int32 height, int32 bytesPerRow, const BRect* rects,
								int32 count) override;
	virtual	int64			BandPixels() override;
	virtual	void			PresentBand(surface_id surface, const uint8* bits, int32 width,
								int32 height, int32 bytesPerRow, const BRect* rects,
								int32 count) override;
	virtual	bool			WaitForScreen(bigtime_t timeout) override;
	virtual	BRect			ScreenFrame() override;
	virtual	int32			Scale() override { return fScale; }
	virtual	bool			LowerScaleToFit(int32 width, int32 height) override;
	virtual	BString			ClipboardText() override;
	virtual	void			SetClipboardText(const char* text) override;

	// MainLoopHook
	virtual	void			Run(BApplication* application) override;
	virtual	void			Wake() override;

private:
	typedef std::shared_ptr<SDLSurface> SurfaceRef;
	typedef std::function<void()> Request;

			bool			IsMainThread() const;
			// Stops a debug build where work of the main thread's is done on another one.
			// At the doors of that work: the four window operations the requests carry
			// out, the event handling and the present pass.
			void			CheckMainThread() const
								{ DEBUG_CHECK(IsMainThread(),
									"SDL display work off the main thread"); }
			SurfaceRef		FindSurface(surface_id id);
			// Carries a request out on the main thread: at once when called there, otherwise
			// queued and the main thread woken. Requests run in the order they were made.
			void			Perform(Request request);
			void			RunRequests();
			void			PushWakeEvent(std::atomic<bool>& pending);

	// main thread: windows
			void			CreateWindow(const SurfaceRef& surface, const SurfaceSpec& spec);
			void			DestroyWindow(const SurfaceRef& surface);
			void			ShowWindow(const SurfaceRef& surface);
			void			HideWindow(const SurfaceRef& surface);
			void			ShowSDLWindow(SDLSurface& surface);
			void			WindowDestroyed(const SurfaceRef& surface);
			void			NoteServerPosition(SDLSurface& surface);
			void			DescribeToWindowManager(const SurfaceRef& surface,
								const SurfaceSpec& spec);
			bool			TakePooledPopup(const SurfaceRef& surface);
			void			TopUpPopupPool();
			void			ReleaseWindowObjects(SDLSurface& surface);
			void			PresentDirtySurfaces();
			void			PresentSurface(SDLSurface& surface);
			void			PresentToWindowSurface(SDLSurface& surface);
			void			RefuseLoans(SDLSurface& surface);
			SDL_Renderer*	CreateRendererFor(SDL_Window* window);
			void			RefreshScreenFrame();
			// Under fLock.
			void			ScreenFrameFromPixels();
			void			TearDown();

	// main thread: events
			void			HandleEvents(std::vector<SDL_Event>& events);
			void			HandleWindowEvent(const SDL_WindowEvent& event,
								const std::vector<SDL_Event>& events, size_t index);
			void			HandleX11Event(const X11Event& event);
			void			WindowResized(const SurfaceRef& surface, int32 width,
								int32 height);
			void			FocusGained(const SurfaceRef& surface);
			void			FocusLost(const SurfaceRef& surface,
								const std::vector<SDL_Event>& events, size_t index);
			void			CloseRequested(const SurfaceRef& surface);
			void			HandleMouseWheel(const SDL_MouseWheelEvent& event);
			void			HandleKey(const SDL_KeyboardEvent& event, const char* text);
			void			HandleText(const SDL_TextInputEvent& event);
			void			SetActive(const SurfaceRef& surface, bool active);
			void			RestoreFocusAfterPopup();
			void			FocusPreviousWindow(const SurfaceRef& leaving);
			SurfaceRef		SurfaceForWindow(uint32 windowID);
			SurfaceRef		SurfaceForX11Window(unsigned long window);
			SurfaceRef		KeyTarget(uint32 windowID);
			void			Post(const SurfaceRef& surface, BMessage& message);
			void			PostToAll(BMessage& message);
			uint32			CurrentModifiers();

	// main thread: where the windows are. Only the server and the window manager say it:
	// a move asked for may be refused or carried out elsewhere.
			void			ContentMovedTo(const SurfaceRef& surface, int32 x, int32 y);
			void			RequestPosition(const SurfaceRef& surface, int32 x, int32 y);
			void			ReportPosition(const SurfaceRef& surface);

	// main thread: the pointer (SDLPointer.cpp); positions in screen pixels
			void			HandleX11Pointer(const SurfaceRef& surface, const X11Event& event);
			void			HandleMouseButton(const SDL_MouseButtonEvent& event, bool down);
			void			HandleMouseMotion(const SDL_MouseMotionEvent& event);
			void			PointerLeftSDL(const SurfaceRef& surface);
			void			PointerDown(const SurfaceRef& surface, uint32 button, int32 screenX,
								int32 screenY, int32 clicks);
			void			PointerUp(uint32 button, int32 screenX, int32 screenY);
			void			PointerMoved(const SurfaceRef& surface, int32 screenX,
								int32 screenY);
			void			ForgetUnheardReleases(uint32 held, int32 screenX, int32 screenY);
			int32			CountClicks(const SurfaceRef& surface, uint32 button, uint32 time,
								int32 screenX, int32 screenY);
			void			SendMouse(const SurfaceRef& surface, uint32 what, int32 screenX,
								int32 screenY, int32 clicks);

			uint32			fEventType = 0;
			SDL_Window*		fKeepAlive = nullptr;

			// Guards the surface table, owners, the request queue, the screen frame and
			// the open/closed state.
			std::mutex		fLock;
			std::condition_variable fReplied;
			std::map<surface_id, SurfaceRef> fSurfaces;
			surface_id		fNextID = 1;
			std::deque<Request> fRequests;
			BRect			fScreenFrame;
			SDL_Rect		fScreenPixels = {0, 0, 0, 0};
			// Screen pixels per unit: set by Open(), before any other thread asks, and
			// lowered under fLock only while no surface exists.
			std::atomic<int32> fScale{1};
			bool			fOpen = false;
			bool			fRunning = false;

			// Frames handed to Present, and how many of them the screen shows: a present
			// of a window returns once the X server has taken its image.
			std::mutex		fScreenLock;
			std::condition_variable fScreenChanged;
			uint64			fHandedFrames = 0;	// under each surface's frontLock too
			uint64			fShownFrames = 0;

			std::atomic<bool> fWakePending{false};
			std::atomic<bool> fPresentPending{false};
			std::atomic<bool> fRequestPending{false};

			// main thread
			InputMessageBuilder fInput;
			WindowMessageBuilder fWindowMessages;
			std::map<uint32, SurfaceRef> fByWindowID;
			std::vector<SurfaceRef> fShownPopups;	// in the order they were shown
			struct PooledPopup {
				SDL_Window*		window;
				SDL_Renderer*	renderer;
			};
			std::vector<PooledPopup> fPopupPool;	// hidden, ready-made popup windows
			SurfaceRef		fPressed;		// the surface that got the first press
			uint32			fButtons = 0;
			uint32			fActivations = 0;
			bool			fPoolFailed = false;
			// The software renderer's case: our frames go straight into the windows' own
			// surfaces, which saves the renderer's texture and its copy of every frame.
			bool			fWindowSurfaces = false;
			int32			fLastX = -1;	// the last pointer position sent
			int32			fLastY = -1;
			struct LastPress {
				surface_id		surface = -1;
				uint32			button = 0;
				uint32			time = 0;	// ms, the X server's
				int32			x = 0;
				int32			y = 0;
				int32			clicks = 0;
			};
			LastPress		fLastPress;
			// The type of the X events carried as our own (X11Events.h); 0 when the display
			// is not X11, and SDL's pointer events and window moves serve instead.
			uint32			fX11EventType = 0;
};

}	// namespace BPrivate

#endif	// _SDL_BACKEND_H

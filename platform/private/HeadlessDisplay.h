#ifndef _PRIVATE_HEADLESS_DISPLAY_H
#define _PRIVATE_HEADLESS_DISPLAY_H

#include <DisplayBackend.h>
#include <InputMessages.h>
#include <WindowMessages.h>
#include <InterfaceDefs.h>
#include <OS.h>

#include <atomic>
#include <mutex>
#include <vector>

class BBitmap;
class BWindow;

namespace BPrivate {

// What the headless screen knows of one surface.
struct HeadlessSurfaceInfo {
	surface_id		id = -1;
	BRect			frame;			// content area in screen pixels
	BString			title;
	surface_kind	kind = SURFACE_TITLED;
	bool			visible = false;
	bool			focused = false;
	bool			modal = false;
	surface_id		transientFor = -1;	// the surface of the window it belongs to
	int32			presents = 0;	// number of Present calls so far
	int32			bands = 0;		// number of PresentBand calls so far
};

// An in-memory screen for tests: it keeps the latest pixels of every surface and lets a test
// inject pointer and key input at screen points, as a user would. Its size, the surfaces'
// frames, the test API's points and the grabbed images are in screen pixels, of which a
// unit has scale x scale.
class HeadlessDisplay : public DisplayBackend {
public:
							HeadlessDisplay(int32 width = 1024, int32 height = 768,
								int32 scale = 1);
	virtual					~HeadlessDisplay();

	// DisplayBackend
	virtual	const char*		Name() const;
	virtual	surface_id		CreateSurface(const SurfaceSpec& spec, BLooper* owner);
	virtual	void			DestroySurface(surface_id surface);
	virtual	void			SetSurfaceTitle(surface_id surface, const char* title);
	virtual	void			MoveSurface(surface_id surface, BPoint leftTop);
	virtual	void			ResizeSurface(surface_id surface, int32 width, int32 height);
	virtual	void			ShowSurface(surface_id surface);
	virtual	void			HideSurface(surface_id surface);
	virtual	void			ActivateSurface(surface_id surface);
	virtual	void			Present(surface_id surface, const uint8* bits, int32 width,
								int32 height, int32 bytesPerRow, const BRect* rects,
								int32 count);
	virtual	int64			BandPixels();
	virtual	void			PresentBand(surface_id surface, const uint8* bits, int32 width,
								int32 height, int32 bytesPerRow, const BRect* rects,
								int32 count);
	virtual	BRect			ScreenFrame();
	virtual	int32			Scale();
	virtual	bool			LowerScaleToFit(int32 width, int32 height);
	virtual	BString			ClipboardText();
	virtual	void			SetClipboardText(const char* text);

	// Test API. Input goes to the topmost shown surface under the point (popups above the
	// others); a press keeps the pointer on its surface until every button is released,
	// and brings a window forward and focuses it. Keys go to the focused surface. The
	// modifiers given with an event are added to the held ones and stay in modifiers()
	// until the next injected event, since windows handle their input later.
			void			SetScreenSize(int32 width, int32 height);
			// Updates of this many pixels or more come in bands (0, the default: never).
			// Each band's pixels are taken as it is handed over, so a band handed over
			// before its drawing was done shows in the grabbed images.
			void			SetBandPixels(int64 pixels);
			void			MouseDown(BPoint screenPoint,
								uint32 buttons = B_PRIMARY_MOUSE_BUTTON,
								uint32 modifiers = 0, int32 clicks = 1);
			void			MouseMove(BPoint screenPoint);
			void			MouseUp(BPoint screenPoint);
			void			Click(BPoint screenPoint, uint32 buttons = B_PRIMARY_MOUSE_BUTTON,
								uint32 modifiers = 0);
			void			Wheel(BPoint screenPoint, float deltaX, float deltaY);

			// bytes is the UTF-8 text of the key (B_TAB, B_ENTER, "a", ...).
			void			KeyDown(const char* bytes, int32 key = 0, uint32 modifiers = 0);
			void			KeyUp(const char* bytes, int32 key = 0, uint32 modifiers = 0);
			void			PressKey(const char* bytes, int32 key = 0, uint32 modifiers = 0);
			void			PressKey(char byte, uint32 modifiers = 0);
			void			TypeText(const char* text);
			// Modifier keys held down, as by a keyboard (also reported by modifiers()).
			void			SetHeldModifiers(uint32 modifiers);

			void			ActivateWindow(BWindow* window);
			// What a window manager does to a window (the surface of this owner) and tells
			// it of: moves its content's left-top to a screen point, gives its content a
			// size, asks it to close (only a closable one).
			void			WindowManagerMove(BLooper* owner, BPoint screenPoint);
			void			WindowManagerResize(BLooper* owner, int32 width, int32 height);
			void			WindowManagerClose(BLooper* owner);

			// Returns once the application and every window have nothing left to
			// dispatch; false if that did not happen within the timeout.
			bool			WaitUntilIdle(bigtime_t timeout = 5000000);

			// Copies of presented pixels (B_RGBA32), owned by the caller; null if the
			// window has no surface.
			BBitmap*		GrabWindow(BWindow* window);
			BBitmap*		GrabScreen();
			static	bool	SavePNG(const BBitmap* bitmap, const char* path);

			// The window whose shown surface is topmost at a screen point, or null.
			BWindow*		WindowAt(BPoint screenPoint);
			bool			GetSurfaceInfo(BWindow* window, HeadlessSurfaceInfo* info);
			std::vector<HeadlessSurfaceInfo> Surfaces();	// bottom to top
			BWindow*		FocusedWindow();

private:
	struct Surface;

	// Only _Owners and _Take take the lock; every other private call expects it held.
			std::vector<BLooper*> _Owners();
			Surface*		_Find(surface_id id);
			void			_Take(surface_id id, const uint8* bits, int32 width,
								int32 height, int32 bytesPerRow, const BRect* rects,
								int32 count, bool band);
			Surface*		_FindByOwner(BLooper* owner);
			Surface*		_TopAt(BPoint screenPoint);
			void			_Raise(Surface* surface);
			void			_Focus(Surface* surface);
			void			_Activate(Surface* surface);
			void			_MouseDown(BPoint screenPoint, uint32 buttons, uint32 modifiers,
								int32 clicks);
			void			_MouseMove(BPoint screenPoint);
			void			_MouseUp(BPoint screenPoint);
			void			_Key(uint32 what, const char* bytes, int32 key,
								uint32 modifiers);
			void			_PostMouse(Surface* surface, uint32 what, BPoint screenPoint,
								uint32 buttons, int32 clicks);
			void			_PostKey(uint32 what, const char* bytes, int32 key,
								uint32 modifiers);
			BRect			_UnitFrame() const;

	mutable	std::mutex		fLock;
			InputMessageBuilder fInput;
			WindowMessageBuilder fWindowMessages;
			std::vector<Surface*> fSurfaces;	// stacking order, bottom first
			surface_id		fNextId;
			int32			fWidth;
			int32			fHeight;
			std::atomic<int32> fScale;	// written under fLock, and only while no surface exists
			BString			fClipboard;
			uint32			fHeldModifiers;
			uint32			fButtons;
			surface_id		fPointerSurface;	// holds the pointer while buttons are down
			surface_id		fHoverSurface;
			surface_id		fFocusSurface;
			BPoint			fPointer;
			int64			fBandPixels = 0;
};

// The headless display when it is the active backend, else null.
HeadlessDisplay* Headless();

// The in-memory screen a program gets when it asks for no real one: 1024 x 768 units, at the
// scale the environment asks for.
DisplayBackend* CreateHeadlessDisplay();

}	// namespace BPrivate

#endif	// _PRIVATE_HEADLESS_DISPLAY_H

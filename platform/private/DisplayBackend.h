#ifndef _PRIVATE_DISPLAY_BACKEND_H
#define _PRIVATE_DISPLAY_BACKEND_H

#include <Rect.h>
#include <String.h>
#include <SupportDefs.h>

class BLooper;

namespace BPrivate {

typedef int32 surface_id;

enum surface_kind {
	SURFACE_TITLED,		// decorated by the window manager
	SURFACE_BORDERLESS,	// no decoration (B_NO_BORDER_WINDOW_LOOK)
	SURFACE_POPUP		// menus: borderless, placed exactly, never takes the focus
};

struct SurfaceSpec {
	BRect			frame;		// content area in screen coordinates
	BString			title;
	surface_kind	kind = SURFACE_TITLED;
	bool			resizable = false;
	bool			minimizable = true;
	bool			modal = false;	// B_MODAL_APP_WINDOW_FEEL
	// What the window manager is told beyond that (titled and borderless kinds).
	bool			closable = true;
	bool			zoomable = true;
	bool			movable = true;
	bool			borderOnly = false;	// a frame without a title bar (modal, bordered looks)
	bool			dialog = false;		// an alert: a dialog to the window manager
	surface_id		transientFor = -1;	// the surface this one belongs to, or -1
};

// What the platform needs of a screen. Every call may come from any thread; the backend
// does its own synchronisation (the SDL one forwards to the main thread).
//
// Positions and sizes, in calls and in messages, are in units; the screen has Scale() x
// Scale() pixels for each unit, and only the pixels handed to Present are in pixels.
//
// Events flow back to the surface's owner as BMessages posted to it, built by
// InputMessageBuilder (InputMessages.h) and WindowMessageBuilder (WindowMessages.h) and
// carrying exactly these fields (tests/support/MessageFields.h holds the same list, which
// the tests check each display against). Each carries int64 "when", the time the display
// saw the event. Input messages name the surface they came from in int32 "be:surface" (an
// owner may have several, as a window with open menus does):
//   B_MOUSE_DOWN, B_MOUSE_MOVED, B_MOUSE_UP: BPoint "be:window_where" (content coordinates
//       of that surface), BPoint "screen_where", int32 "buttons" (held after the event),
//       int32 "modifiers", int32 "clicks" (down only)
//   B_MOUSE_WHEEL_CHANGED: float "be:wheel_delta_x", "be:wheel_delta_y" (down and right
//       positive), int32 "modifiers"
//   B_KEY_DOWN, B_KEY_UP: string "bytes" (one character, UTF-8), int32 "raw_char" (the
//       key's character without modifiers; the code point of input-method text; the byte
//       of keys without a character), int32 "key", int32 "modifiers", and int32
//       "be:key_repeat" on a repeated key down. An open popup gets the keys.
// Window messages go to the owner of a titled or borderless surface, never a popup's:
//   B_WINDOW_ACTIVATED: bool "active"
//   B_WINDOW_MOVED: BPoint "where" (content left-top, when the window manager moved it)
//   B_WINDOW_RESIZED: float "width", float "height" (the content's new size less one, as a
//       frame's Width() and Height(), when the window manager resized it)
//   B_SCREEN_CHANGED: BRect "frame", int32 "mode"
//   B_QUIT_REQUESTED: nothing else (the close box of a closable surface was clicked)
class DisplayBackend {
public:
	virtual					~DisplayBackend() = default;

	virtual	const char*		Name() const = 0;

	virtual	surface_id		CreateSurface(const SurfaceSpec& spec, BLooper* owner) = 0;
	virtual	void			DestroySurface(surface_id surface) = 0;
	virtual	void			SetSurfaceTitle(surface_id surface, const char* title) = 0;
	virtual	void			MoveSurface(surface_id surface, BPoint leftTop) = 0;
	virtual	void			ResizeSurface(surface_id surface, int32 width, int32 height) = 0;
	// A popup opens from this rectangle (screen units; below it, or else beside its right
	// edge), moved by offset from where the rectangle's corner puts it. A display that
	// places popups itself keeps them next to it on the screen; the others use the frame.
	virtual	void			SetPopupAnchor(surface_id surface, BRect anchor, bool below,
								BPoint offset)
								{ (void)surface; (void)anchor; (void)below; (void)offset; }
	virtual	void			ShowSurface(surface_id surface) = 0;
	virtual	void			HideSurface(surface_id surface) = 0;
	virtual	void			ActivateSurface(surface_id surface) = 0;

	// Screen pixels per unit along each axis, from 1 to kMaxDisplayScale; set when the
	// display opens (LowerScaleToFit may lower it before the first surface). A display that
	// changes it (windows gone to a denser screen) then sends every window
	// B_SCREEN_CHANGED, and each draws itself again at the new scale.
	virtual	int32			Scale() { return 1; }
	// Lowers the scale to the largest (down to 1) at which a window of width x height units
	// fits the screen, as long as the display has no surface: those have pixels at the scale
	// they were made at. Never raises it. True when it changed. (The Wayland display, whose
	// scale follows the outputs, keeps this default.)
	virtual	bool			LowerScaleToFit(int32 width, int32 height)
								{ (void)width; (void)height; return false; }

	// Hands rectangles (window pixel coordinates, inclusive) of a window's backing store
	// (B_RGBA32, width x height, in pixels) to the display. Copies them and returns at once; never
	// waits for the screen. (The SDL display may instead copy a large change straight to the
	// window while this waits, briefly and bounded, for its main thread.)
	virtual	void			Present(surface_id surface, const uint8* bits, int32 width,
								int32 height, int32 bytesPerRow, const BRect* rects,
								int32 count) = 0;

	// A large update may be drawn and handed over in horizontal bands from the top, so that
	// the display takes one band while the window draws the next. A display that can hold
	// bands back and show them with the update's last part, handed to Present, gives the
	// fewest pixels worth a band; 0, the default, asks for whole updates.
	virtual	int64			BandPixels() { return 0; }

	// Hands over one band of an update that more will follow (as Present; the window draws
	// nothing there again before its Present): shown together with that last part.
	virtual	void			PresentBand(surface_id surface, const uint8* bits, int32 width,
								int32 height, int32 bytesPerRow, const BRect* rects,
								int32 count)
								{ Present(surface, bits, width, height, bytesPerRow, rects,
									count); }

	// Waits until the screen shows every frame handed to Present before the call (one for a
	// hidden surface counts once the display has taken it), at most timeout microseconds;
	// false when the time ran out. For benchmarks that time what reaches the screen; a
	// display that shows a frame as it is handed over returns at once.
	virtual	bool			WaitForScreen(bigtime_t timeout)
								{ (void)timeout; return true; }

	virtual	BRect			ScreenFrame() = 0;

	virtual	BString			ClipboardText() = 0;
	virtual	void			SetClipboardText(const char* text) = 0;
};

// How the program opens its display. The display chooser (platform/display/DisplayChooser.cpp,
// linked into every program through `platform`) registers one before main(); a test program
// without the chooser registers its own. warmUp (may be null) runs once while the process has
// no other thread of ours, before the display opens: it may change the environment and start
// helper work. open makes the display, never null (it ends the program when none opens).
struct DisplayOpener {
	void			(*warmUp)();
	DisplayBackend*	(*open)();
};

// Registers the opener (not owned; it lives for the whole program), and with it the
// display's part in BApplication's start-up (see MainLoop.h).
void SetDisplayOpener(const DisplayOpener* opener);

// The backend of this process, made on first use by the registered opener.
DisplayBackend* Display();

// Runs the opener's warm-up, once, unless a backend was set with SetDisplay before. The
// application's constructor calls it, and Display() before it opens the display.
void StartDisplayWarmUp();

// Replaces the process's backend (tests). Not owned; null restores the default choice.
void SetDisplay(DisplayBackend* backend);

}	// namespace BPrivate

#endif	// _PRIVATE_DISPLAY_BACKEND_H

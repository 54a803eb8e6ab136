/*
 * Declares the window class together with the type, look, feel and flag constants it is built
 * from. A window joins a numbered surface on the display, a tree of views under a private top
 * view, and a bitmap that the views paint into through one shared painter. Input arrives as
 * messages on the window's thread and is routed to views, while areas to repaint collect in fDirty
 * and painted ones wait in fPending for the display. Once the thread runs, views may be touched
 * only with the looper's lock held; fStateLock covers just small pieces of state such as the
 * frame.
 */
#ifndef _WINDOW_H
#define _WINDOW_H

#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Looper.h>
#include <Rect.h>
#include <String.h>

#include <mutex>
#include <vector>

class BBitmap;
class BButton;
class BMenuBar;
class BMessage;
class BMessageRunner;
class BView;

namespace BPrivate {
struct IntRect;
class Painter;
class ViewAccess;
class WindowAccess;
}

enum window_type {
	B_UNTYPED_WINDOW	= 0,
	B_TITLED_WINDOW		= 1,
	B_MODAL_WINDOW		= 3,
	B_DOCUMENT_WINDOW	= 11,
	B_BORDERED_WINDOW	= 20,
	B_FLOATING_WINDOW	= 21
};

// The bordered, titled, document and modal looks have the same numbers as their window_type, but
// floating is 7 here and 21 there. A cast is therefore no valid conversion; the constructor that
// takes a type goes through a switch instead.
enum window_look {
	B_BORDERED_WINDOW_LOOK	= 20,
	B_NO_BORDER_WINDOW_LOOK	= 19,
	B_TITLED_WINDOW_LOOK	= 1,
	B_DOCUMENT_WINDOW_LOOK	= 11,
	B_MODAL_WINDOW_LOOK		= 3,
	B_FLOATING_WINDOW_LOOK	= 7
};

enum window_feel {
	B_NORMAL_WINDOW_FEEL			= 0,
	B_MODAL_SUBSET_WINDOW_FEEL		= 2,
	B_MODAL_APP_WINDOW_FEEL			= 1,
	B_MODAL_ALL_WINDOW_FEEL			= 3,
	B_FLOATING_SUBSET_WINDOW_FEEL	= 5,
	B_FLOATING_APP_WINDOW_FEEL		= 4,
	B_FLOATING_ALL_WINDOW_FEEL		= 6
};

// Window flags
enum {
	B_NOT_MOVABLE				= 0x00000001,
	B_NOT_CLOSABLE				= 0x00000020,
	B_NOT_ZOOMABLE				= 0x00000040,
	B_NOT_MINIMIZABLE			= 0x00004000,
	B_NOT_RESIZABLE				= 0x00000002,
	// On its own this leaves the surface resizable. Together with B_NOT_V_RESIZABLE it has the
	// same effect on the surface as B_NOT_RESIZABLE.
	B_NOT_H_RESIZABLE			= 0x00000004,
	B_NOT_V_RESIZABLE			= 0x00000008,
	B_AVOID_FRONT				= 0x00000080,
	// Show() does not ask the display to activate a window that has this flag.
	B_AVOID_FOCUS				= 0x00002000,
	B_WILL_ACCEPT_FIRST_CLICK	= 0x00000010,
	B_OUTLINE_RESIZE			= 0x00001000,
	B_NO_WORKSPACE_ACTIVATION	= 0x00000100,
	B_NOT_ANCHORED_ON_ACTIVATE	= 0x00020000,
	B_ASYNCHRONOUS_CONTROLS		= 0x00080000,
	// Makes Quit() post B_QUIT_REQUESTED to the application, which can still refuse to end.
	B_QUIT_ON_WINDOW_CLOSE		= 0x00100000,
	B_AUTO_UPDATE_SIZE_LIMITS	= 0x00200000
};

#define B_CURRENT_WORKSPACE	0
#define B_ALL_WORKSPACES	0xffffffff

// A window on the screen: a looper with its own thread (started at the first Show()), a tree
// of views and a backing store that the views draw into. The frame is the content area in
// screen coordinates.
class BWindow : public BLooper {
public:
							BWindow(BRect frame, const char* title, window_type type,
								uint32 flags, uint32 workspace = B_CURRENT_WORKSPACE);
							BWindow(BRect frame, const char* title, window_look look,
								window_feel feel, uint32 flags,
								uint32 workspace = B_CURRENT_WORKSPACE);
	virtual					~BWindow();

	// Hooks
	virtual	void			WindowActivated(bool active);
	virtual	void			WorkspaceActivated(int32 workspace, bool active);
	virtual	void			Zoom(BPoint origin, float width, float height);
			// Calls the virtual Zoom() with the screen's frame, so an override decides what
			// zooming does.
			void			Zoom();
	virtual	void			ScreenChanged(BRect screenFrame, color_space depth);
	virtual	void			FrameMoved(BPoint newPosition);
	virtual	void			FrameResized(float newWidth, float newHeight);
	virtual	void			Minimize(bool minimize);
	virtual	void			MenusBeginning();
	virtual	void			MenusEnded();

	virtual	void			Show();
	virtual	void			Hide();
			bool			IsHidden() const;
			bool			IsMinimized() const;

	virtual	bool			QuitRequested();
	virtual	void			Quit();
	virtual	void			DispatchMessage(BMessage* message, BHandler* target);
	virtual	void			MessageReceived(BMessage* message);

			void			Activate(bool active = true);
			bool			IsActive() const;

	// Geometry
			BRect			Frame() const;
			BRect			Bounds() const;
			void			MoveTo(BPoint where);
			void			MoveTo(float x, float y);
			void			MoveBy(float dx, float dy);
			void			ResizeTo(float width, float height);
			void			ResizeBy(float dw, float dh);
			void			SetSizeLimits(float minWidth, float maxWidth, float minHeight,
								float maxHeight);
			void			GetSizeLimits(float* minWidth, float* maxWidth,
								float* minHeight, float* maxHeight);
			void			SetZoomLimits(float maxWidth, float maxHeight);
			void			CenterOnScreen();

			void			ConvertToScreen(BPoint* point) const;
			BPoint			ConvertToScreen(BPoint point) const;
			void			ConvertFromScreen(BPoint* point) const;
			BPoint			ConvertFromScreen(BPoint point) const;
			void			ConvertToScreen(BRect* rect) const;
			BRect			ConvertToScreen(BRect rect) const;
			void			ConvertFromScreen(BRect* rect) const;
			BRect			ConvertFromScreen(BRect rect) const;

	// Views
			void			AddChild(BView* child, BView* before = NULL);
			// Takes the view out without deleting it: the destructor deletes its children in a
			// separate step after this call. Whoever removes a view is left to delete it or add it
			// elsewhere.
			bool			RemoveChild(BView* child);
			int32			CountChildren() const;
			BView*			ChildAt(int32 index) const;
			BView*			FindView(const char* name) const;
			BView*			FindView(BPoint point) const;
			BView*			CurrentFocus() const;
			BView*			LastMouseMovedView() const;

	// Updates
			void			UpdateIfNeeded();
			bool			NeedsUpdate() const;
			void			DisableUpdates();
			void			EnableUpdates();
			void			BeginViewTransaction();
			void			EndViewTransaction();
			void			Flush() const;
			void			Sync() const;

	// Properties
			const char*		Title() const;
			void			SetTitle(const char* title);
			window_look		Look() const;
			status_t		SetLook(window_look look);
			window_feel		Feel() const;
			status_t		SetFeel(window_feel feel);
			window_type		Type() const;
			uint32			Flags() const;
			status_t		SetFlags(uint32 flags);
			uint32			Workspaces() const;
			void			SetWorkspaces(uint32 workspaces);

			void			SetPulseRate(bigtime_t rate);
			bigtime_t		PulseRate() const;

	// Keyboard
			void			SetDefaultButton(BButton* button);
			BButton*		DefaultButton() const;
			void			AddShortcut(uint32 key, uint32 modifiers, BMessage* message);
			void			AddShortcut(uint32 key, uint32 modifiers, BMessage* message,
								BHandler* target);
			void			RemoveShortcut(uint32 key, uint32 modifiers);
			bool			HasShortcut(uint32 key, uint32 modifiers);
			BMenuBar*		KeyMenuBar() const;
			void			SetKeyMenuBar(BMenuBar* bar);

private:
	friend class BView;
	// Attaches, detaches and invalidates views and starts their drawing, for which it needs the
	// private update, pulse and painter members.
	friend class BPrivate::ViewAccess;
	friend class BPrivate::WindowAccess;

	// The window owns message and deletes it in its destructor; target is not deleted there.
	// Copying the struct copies only the pointers, so code that drops an entry from the list has
	// to delete its message exactly once.
	struct Shortcut {
		uint32		key;
		uint32		modifiers;	// beside Command
		BMessage*	message;
		BHandler*	target;
	};

							// The window owns its top view, bitmap, painter and surface through
							// plain pointers and a number, so a copy would release each of them a
							// second time.
							BWindow(const BWindow&) = delete;
			BWindow&		operator=(const BWindow&) = delete;

			void			_Init(BRect frame, const char* title, window_look look,
								window_feel feel, uint32 flags, uint32 workspace);

			// Input routing
			bool			_HandleWindowMessage(BMessage* message);
			bool			_IsBlockedByModal(BMessage* message);
			void			_HandleMouse(BMessage* message);
			void			_HandleKey(BMessage* message);
			// The messages a display sends about the window itself.
			void			_HandleWheel(BMessage* message);
			void			_HandleMoved(BMessage* message);
			void			_HandleResized(BMessage* message);
			void			_PulseViews();
			bool			_HandleShortcut(BMessage* message);
			int32			_FindShortcut(uint32 key, uint32 modifiers) const;
			bool			_HandleTab(bool backwards);
			BView*			_ViewAt(BView* view, BPoint windowPoint) const;
			void			_ViewDetached(BView* view);
			void			_Activated(bool active);
			void			_UpdatePulse();

			// Drawing
			void			_Invalidate(BRect windowRect);
			void			_Update();
			std::vector<BRect> _UpdateBands(const std::vector<BRect>& region) const;
			void			_DrawUpdateRegion(bool moreToCome);
			void			_DrawView(BView* view);
			BPrivate::Painter* _BeginDrawing(BView* view);
			void			_EndDrawing(BView* view, BRect area);
			void			_SetUpPainter(BView* view, BPoint offset,
								const std::vector<BPrivate::IntRect>& clip);
			// Has to be called when a view moves or changes size, because fPainterOffset and
			// fPainterVisible were worked out from the old geometry.
			void			_ForgetPainterView();
			void			_PresentPending(bool moreToCome = false);
			void			_ResizeBackingStore();

			// Set to -1 once the surface is destroyed; the destructor tests for a negative number
			// first.
			int32			fSurface;
			BString			fTitle;
			window_type		fType;
			window_look		fLook;
			window_feel		fFeel;
			uint32			fFlags;
			uint32			fWorkspaces;
			BRect			fFrame;			// content area on the screen
			BView*			fTopView;		// covers the window; holds the children
			BView*			fFocus;
			BView*			fMouseView;		// view that last received pointer events
			BView*			fMaskView;		// view holding a pointer event mask
			BView*			fDefaultButton;
			BMenuBar*		fKeyMenuBar;
			std::vector<Shortcut> fShortcuts;
			int32			fShowLevel;		// hidden while > 0
			bool			fMinimized;
			bool			fActive;
			// Set by the first Show() just before the thread starts. Until then the check in
			// ViewAccess lets views be touched without the lock.
			bool			fRunning;
			bool			fQuitting;
			bool			fDispatching;
			bool			fInUpdate;
			// True while an update message is queued, so that Show() does not post a second one.
			bool			fUpdatePosted;
			int32			fUpdatesDisabled;
			std::vector<BRect> fDirty;		// window coordinates, whole pixels
			std::vector<BRect> fUpdateRegion;	// being repainted now
			std::vector<BRect> fPending;	// painted but not yet handed to the display
			BBitmap*		fBackingStore;
			BPrivate::Painter* fPainter;
			BView*			fPainterView;	// the view the painter is set up for, or null
			BPoint			fPainterOffset;	// and that view's offset and visible part
			BRect			fPainterVisible;
			BView*			fInterruptedView;	// set up again when the drawing call ends
			BPoint			fMousePoint;	// last pointer position, window coordinates
			uint32			fMouseButtons;
			bigtime_t		fPulseRate;
			BMessageRunner*	fPulseRunner;
	// Not recursive. Frame(), Bounds(), IsHidden() and IsActive() take it, so none of them may be
	// called while it is held.
	mutable	std::mutex		fStateLock;		// guards what other threads read: frame, state
};

#endif	// _WINDOW_H

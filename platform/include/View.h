/*
 * Defines the view, a node in a tree that holds its frame, drawing state and event masks. A view
 * can be configured and given children before it belongs to a window; fWindow is null until then,
 * and invalidating it does nothing. Adding it to a parent that is already in a window attaches it
 * to that window too. The drawing methods borrow a painter through ViewAccess, and the focus,
 * mouse position and held buttons are kept in BWindow, whose private fields BView reads and writes
 * as a friend.
 */
#ifndef _VIEW_H
#define _VIEW_H

#include <Font.h>
#include <GraphicsDefs.h>
#include <Handler.h>
#include <InterfaceDefs.h>
#include <Rect.h>

#include <vector>

class BBitmap;
class BMessage;
class BWindow;

namespace BPrivate {
class ViewAccess;
}

// Resizing modes: each edge of a view follows an edge (or the centre) of its parent.
// Nibbles from the high end: top, left, bottom, right edge rule.
enum {
	B_FOLLOW_NONE			= 0,
	// The left and right nibbles are both 2, the parent's left edge, so the two sides move
	// together and the width stays as it is.
	B_FOLLOW_LEFT			= 0x0202,
	B_FOLLOW_RIGHT			= 0x0404,
	// The left side keeps to the parent's left (2) and the right side to its right (4), so the
	// view widens with the parent. A horizontal and a vertical mode use different nibbles and can
	// be joined with |: with B_FOLLOW_TOP this gives 0x1214. Two horizontal modes cannot:
	// B_FOLLOW_LEFT | B_FOLLOW_RIGHT is 0x0606, which matches none of the rules here.
	B_FOLLOW_LEFT_RIGHT		= 0x0204,
	B_FOLLOW_H_CENTER		= 0x0505,
	B_FOLLOW_TOP			= 0x1010,
	B_FOLLOW_BOTTOM			= 0x3030,
	B_FOLLOW_TOP_BOTTOM		= 0x1030,
	B_FOLLOW_V_CENTER		= 0x5050,
	// The same as B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP_BOTTOM (0x0204 | 0x1030), so the view
	// stretches in both directions.
	B_FOLLOW_ALL			= 0x1234,
	B_FOLLOW_ALL_SIDES		= 0x1234
};

// View flags
enum {
	B_FULL_UPDATE_ON_RESIZE		= 0x80000000,
	B_WILL_DRAW					= 0x20000000,
	// When SetFlags() changes this bit on an attached view, the window is told; a change to the
	// other bits is just stored.
	B_PULSE_NEEDED				= 0x10000000,
	B_NAVIGABLE_JUMP			= 0x08000000,
	// MoveBy() and ResizeBy() call FrameMoved() and FrameResized() only when this flag is set and
	// the view is attached.
	B_FRAME_EVENTS				= 0x04000000,
	B_NAVIGABLE					= 0x02000000,
	B_SUBPIXEL_PRECISE			= 0x01000000,
	B_DRAW_ON_CHILDREN			= 0x00800000,
	B_INPUT_METHOD_AWARE		= 0x00400000,
	B_TRANSPARENT_BACKGROUND	= 0x00100000
};

// Transit codes of MouseMoved
enum {
	B_ENTERED_VIEW = 0,
	B_INSIDE_VIEW,
	B_EXITED_VIEW,
	B_OUTSIDE_VIEW
};

// Event masks and options of SetMouseEventMask / SetEventMask
enum {
	B_POINTER_EVENTS		= 0x00000001,
	B_KEYBOARD_EVENTS		= 0x00000002
};

enum {
	B_LOCK_WINDOW_FOCUS		= 0x00000001,
	B_SUSPEND_VIEW_FOCUS	= 0x00000002,
	B_NO_POINTER_HISTORY	= 0x00000004,
	B_FULL_POINTER_HISTORY	= 0x00000008
};

// A rectangle of a window that draws itself and takes input. Every hook runs in the
// window's thread with the window locked.
class BView : public BHandler {
public:
							BView(BRect frame, const char* name, uint32 resizingMode,
								uint32 flags);
	virtual					~BView();

	// Hooks
	virtual	void			AttachedToWindow();
	virtual	void			AllAttached();
	virtual	void			DetachedFromWindow();
	virtual	void			AllDetached();

	virtual	void			Draw(BRect updateRect);
	virtual	void			DrawAfterChildren(BRect updateRect);

	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit,
								const BMessage* dragMessage);
	virtual	void			KeyDown(const char* bytes, int32 numBytes);
	virtual	void			KeyUp(const char* bytes, int32 numBytes);
	virtual	void			Pulse();
	virtual	void			FrameMoved(BPoint newPosition);
	virtual	void			FrameResized(float newWidth, float newHeight);
	virtual	void			WindowActivated(bool active);
	// An override has to call BView::MakeFocus(), because that is where the window's focus pointer
	// changes.
	virtual	void			MakeFocus(bool focus = true);
	virtual	void			MessageReceived(BMessage* message);

	// Tree
			void			AddChild(BView* child, BView* before = NULL);
			// Returns false if the view is not a direct child of this one. After a successful call
			// the parent no longer deletes the child, so the caller must.
			bool			RemoveChild(BView* child);
			bool			RemoveSelf();
			int32			CountChildren() const;
			BView*			ChildAt(int32 index) const;
			BView*			NextSibling() const;
			BView*			PreviousSibling() const;
			BView*			Parent() const;
			BView*			FindView(const char* name) const;
			BWindow*		Window() const;

			void			SetName(const char* name);

	// Geometry
			BRect			Frame() const;
			// The origin is fixed at (0, 0). Edges are inclusive: a frame of (10, 10, 19, 19)
			// gives (0, 0, 9, 9), which covers ten pixels each way.
			BRect			Bounds() const;
			void			MoveTo(BPoint where);
			void			MoveTo(float x, float y);
			void			MoveBy(float dx, float dy);
			void			ResizeTo(float width, float height);
			void			ResizeBy(float dw, float dh);
	virtual	void			ResizeToPreferred();
	virtual	void			GetPreferredSize(float* width, float* height);

			void			ConvertToScreen(BPoint* point) const;
			BPoint			ConvertToScreen(BPoint point) const;
			void			ConvertFromScreen(BPoint* point) const;
			BPoint			ConvertFromScreen(BPoint point) const;
			void			ConvertToScreen(BRect* rect) const;
			BRect			ConvertToScreen(BRect rect) const;
			void			ConvertFromScreen(BRect* rect) const;
			BRect			ConvertFromScreen(BRect rect) const;
			void			ConvertToParent(BPoint* point) const;
			BPoint			ConvertToParent(BPoint point) const;
			void			ConvertFromParent(BPoint* point) const;
			BPoint			ConvertFromParent(BPoint point) const;
			void			ConvertToParent(BRect* rect) const;
			BRect			ConvertToParent(BRect rect) const;
			void			ConvertFromParent(BRect* rect) const;
			BRect			ConvertFromParent(BRect rect) const;

	// State
			uint32			Flags() const;
			void			SetFlags(uint32 flags);
			uint32			ResizingMode() const;
			void			SetResizingMode(uint32 mode);
			bool			IsFocus() const;
	virtual	void			Show();
	virtual	void			Hide();
			bool			IsHidden() const;
			// Looks only as far up as the given ancestor, itself included; with null it goes to
			// the root and then asks the window.
			bool			IsHidden(const BView* looking) const;

	// Input
			void			GetMouse(BPoint* location, uint32* buttons,
								bool checkMessageQueue = true);
			status_t		SetMouseEventMask(uint32 mask, uint32 options = 0);
			status_t		SetEventMask(uint32 mask, uint32 options = 0);
			uint32			EventMask();

	// Drawing state
	virtual	void			SetViewColor(rgb_color color);
			void			SetViewColor(uint8 r, uint8 g, uint8 b, uint8 a = 255);
			rgb_color		ViewColor() const;
	virtual	void			SetHighColor(rgb_color color);
			// A subclass that overrides just the rgb_color form hides this one by the C++ name
			// lookup rules, unless it adds a using declaration. The same holds for the view and
			// low colours.
			void			SetHighColor(uint8 r, uint8 g, uint8 b, uint8 a = 255);
			rgb_color		HighColor() const;
	virtual	void			SetLowColor(rgb_color color);
			void			SetLowColor(uint8 r, uint8 g, uint8 b, uint8 a = 255);
			rgb_color		LowColor() const;
	virtual	void			SetDrawingMode(drawing_mode mode);
			drawing_mode	DrawingMode() const;
			void			SetBlendingMode(source_alpha srcAlpha, alpha_function alphaFunc);
	virtual	void			SetPenSize(float size);
			float			PenSize() const;
			void			MovePenTo(BPoint point);
			void			MovePenTo(float x, float y);
			void			MovePenBy(float x, float y);
			BPoint			PenLocation() const;

	virtual	void			SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
			void			GetFont(BFont* font) const;
			void			SetFontSize(float size);
			float			StringWidth(const char* string) const;
			float			StringWidth(const char* string, int32 length) const;
			void			GetFontHeight(font_height* height) const;

	// Drawing
			void			FillRect(BRect rect, pattern p = B_SOLID_HIGH);
			void			StrokeRect(BRect rect, pattern p = B_SOLID_HIGH);
			void			StrokeLine(BPoint to, pattern p = B_SOLID_HIGH);
			void			StrokeLine(BPoint from, BPoint to, pattern p = B_SOLID_HIGH);
			void			FillEllipse(BRect rect, pattern p = B_SOLID_HIGH);
			void			FillEllipse(BPoint center, float xRadius, float yRadius,
								pattern p = B_SOLID_HIGH);
			void			StrokeEllipse(BRect rect, pattern p = B_SOLID_HIGH);
			void			StrokeEllipse(BPoint center, float xRadius, float yRadius,
								pattern p = B_SOLID_HIGH);
			void			FillRoundRect(BRect rect, float xRadius, float yRadius,
								pattern p = B_SOLID_HIGH);
			void			StrokeRoundRect(BRect rect, float xRadius, float yRadius,
								pattern p = B_SOLID_HIGH);
			void			FillTriangle(BPoint a, BPoint b, BPoint c,
								pattern p = B_SOLID_HIGH);
			void			StrokeTriangle(BPoint a, BPoint b, BPoint c,
								pattern p = B_SOLID_HIGH);

			void			DrawBitmap(const BBitmap* bitmap);
			void			DrawBitmap(const BBitmap* bitmap, BPoint where);
			void			DrawBitmap(const BBitmap* bitmap, BRect destination);
			void			DrawBitmap(const BBitmap* bitmap, BRect source,
								BRect destination);
			// The asynchronous forms draw before they return, exactly like DrawBitmap(), so the
			// bitmap need not outlive the call on their account.
			void			DrawBitmapAsync(const BBitmap* bitmap);
			void			DrawBitmapAsync(const BBitmap* bitmap, BPoint where);
			void			DrawBitmapAsync(const BBitmap* bitmap, BRect destination);
			void			DrawBitmapAsync(const BBitmap* bitmap, BRect source,
								BRect destination);

			void			DrawString(const char* string);
			void			DrawString(const char* string, BPoint location);
			void			DrawString(const char* string, int32 length);
			void			DrawString(const char* string, int32 length, BPoint location);

			void			Invalidate();
			void			Invalidate(BRect rect);
			void			Flush() const;
			void			Sync() const;

private:
	friend class BWindow;
	friend class BPrivate::ViewAccess;

							// A copy would hold the same child pointers, and both destructors
							// would delete them.
							BView(const BView&) = delete;
			BView&			operator=(const BView&) = delete;

			BWindow*		fWindow;
			BView*			fParent;
			// Owned: whatever is still in the list when the view is destroyed is deleted with it.
			std::vector<BView*> fChildren;
			BRect			fFrame;			// in the parent's coordinates
			uint32			fResizingMode;
			uint32			fFlags;
			// Counts Hide() calls not yet undone by Show(); the view itself is hidden while this
			// is above 0.
			int32			fHiddenLevel;
			rgb_color		fViewColor;
			rgb_color		fHighColor;
			rgb_color		fLowColor;
			drawing_mode	fDrawingMode;
			float			fPenSize;
			// In the view's own coordinates. StrokeLine() leaves it at the line's end and
			// DrawString() at the end of the text; fills and bitmaps do not move it.
			BPoint			fPenLocation;
			BFont			fFont;
			// Stays until SetEventMask() replaces it; EventMask() reports it joined with the mouse
			// mask below.
			uint32			fEventMask;
			uint32			fEventOptions;
			uint32			fMouseEventMask;	// cleared at the next release
			uint32			fMouseEventOptions;
			bool			fMouseInside;
};

#endif	// _VIEW_H

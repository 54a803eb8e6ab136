#ifndef _PRIVATE_VIEW_PRIVATE_H
#define _PRIVATE_VIEW_PRIVATE_H

#include <Rect.h>

#include <vector>

class BView;
class BWindow;

namespace BPrivate {

class Painter;

// The window and its views work on each other's state through here. Every call that reaches
// the window of an attached view checks (in debug builds) that the window may be touched: by
// the thread that holds its lock, or by anyone before its thread starts at the first Show().
class ViewAccess {
public:
	// Gives a detached subtree to a window: handlers, hooks (AttachedToWindow parents
	// first, AllAttached children first).
	static	void			Attach(BView* view, BWindow* window);
	static	void			Detach(BView* view);

	// Offset of the view's coordinate system in its window.
	static	BPoint			WindowOffset(const BView* view);

	// The part of the window the view shows, in window coordinates; invalid when the
	// view or one of its parents is hidden.
	static	BRect			VisibleRect(const BView* view);

	// Marks rect (view coordinates) for repainting, clipped to what the view shows.
	static	void			InvalidateInWindow(BView* view, BRect rect);

	// Moves and resizes a child after its parent grew by (dw, dh), by its resizing mode.
	static	void			FollowParent(BView* child, float dw, float dh);

	// A painter set up for the view (origin, clipping, colours), or null when nothing of
	// the view can be drawn. After drawing, EndDrawing hands what an out-of-update call
	// painted (area in view coordinates) on to the display.
	static	Painter*		BeginDrawing(BView* view);
	static	void			EndDrawing(BView* view, BRect area);

	// The painter when it is set up for the view now (its drawing state changes go there at
	// once), otherwise null.
	static	Painter*		PainterSetUpFor(const BView* view);

	// The view moved, changed size or was shown or hidden: what the painter was set up for
	// may no longer hold.
	static	void			GeometryChanged(BView* view);

	static	void			PulseNeedChanged(BWindow* window);

	// Appends the views below root (root left out) in drawing order: parents before their
	// children, children in their order. With visibleOnly a hidden view and everything
	// below it are left out. Collected first, so hooks called on them may change the tree.
	static	void			CollectTree(const BView* root, std::vector<BView*>& out,
								bool visibleOnly = false);

private:
	static	void			_CheckTouchable(const BWindow* window);
	static	void			_AttachTree(BView* view, BWindow* window);
	static	void			_AllAttachedTree(BView* view);
	static	void			_DetachTree(BView* view, BWindow* window);
};

}	// namespace BPrivate

#endif	// _PRIVATE_VIEW_PRIVATE_H

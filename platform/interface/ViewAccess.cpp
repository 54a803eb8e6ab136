/*
 * Gives the toolkit's own code access to the private side of views and windows. Attaching and
 * detaching walk a view's subtree, link each view to the window's handler chain and call the hooks
 * in a fixed order. The geometry helpers turn view coordinates into window coordinates and clip
 * them by the ancestors, which invalidation builds on. The drawing calls pass through to the
 * window, whose single painter is shared by its views, and return null for a view without a
 * window.
 */
#include <ViewPrivate.h>

#include <View.h>
#include <Window.h>

#include <DebugChecks.h>
#include <WindowPrivate.h>

namespace BPrivate {

void
ViewAccess::_AttachTree(BView* view, BWindow* window)
{
	// Set before AttachedToWindow() is called, so the hook can already use its window.
	view->fWindow = window;
	window->AddHandler(view);
	// Messages a view leaves alone go up to its parent, and from the top to the window.
	BView* parent = view->Parent();
	view->SetNextHandler(parent != NULL ? static_cast<BHandler*>(parent)
		: static_cast<BHandler*>(window));
	view->AttachedToWindow();
	// AttachedToWindow() may add children; they are attached by AddChild() then.
	std::vector<BView*> children = view->fChildren;
	// Walks a copy because the hooks may change the child list. The test skips a child that a hook
	// has meanwhile moved to another parent or that is already attached.
	for (BView* child : children) {
		if (child->fParent == view && child->fWindow != window)
			_AttachTree(child, window);
	}
}


// A second pass, run once the whole subtree is attached. Children come first, so a view's
// AllAttached() can count on its descendants having had theirs.
void
ViewAccess::_AllAttachedTree(BView* view)
{
	std::vector<BView*> children = view->fChildren;
	for (BView* child : children)
		_AllAttachedTree(child);
	view->AllAttached();
}


void
ViewAccess::Attach(BView* view, BWindow* window)
{
	_AttachTree(view, window);
	_AllAttachedTree(view);
	window->_UpdatePulse();
}


// DetachedFromWindow() runs from the parent down and AllDetached() from the children up. Both
// hooks still see the view's own window, because the pointer is cleared only afterwards.
// _ViewDetached() is called before that, to let the window drop its references to the view.
void
ViewAccess::_DetachTree(BView* view, BWindow* window)
{
	view->DetachedFromWindow();
	std::vector<BView*> children = view->fChildren;
	for (BView* child : children)
		_DetachTree(child, window);
	view->AllDetached();
	window->_ViewDetached(view);
	window->RemoveHandler(view);
	view->SetNextHandler(NULL);
	view->fWindow = NULL;
	view->fMouseInside = false;
	view->fMouseEventMask = 0;
}


void
ViewAccess::Detach(BView* view)
{
	BWindow* window = view->fWindow;
	if (window == NULL)
		return;
	_DetachTree(view, window);
	window->_UpdatePulse();
}


// Appends the descendants to out, each parent before its children, without root itself. With
// visibleOnly a hidden view is left out along with everything below it.
void
ViewAccess::CollectTree(const BView* root, std::vector<BView*>& out, bool visibleOnly)
{
	for (BView* child : root->fChildren) {
		if (visibleOnly && child->fHiddenLevel > 0)
			continue;
		out.push_back(child);
		CollectTree(child, out, visibleOnly);
	}
}


// Adds up frame origins but leaves out the top view, which has no parent. A view at (10, 20)
// inside one at (5, 5) directly below the top view gives (15, 25).
BPoint
ViewAccess::WindowOffset(const BView* view)
{
	BPoint offset(0, 0);
	for (; view != NULL && view->fParent != NULL; view = view->fParent)
		offset += view->fFrame.LeftTop();
	return offset;
}


// Climbs towards the top view, shifting the rectangle into each parent's coordinates and clipping
// it there. A view with the frame (80, 0, 129, 19) in a parent with bounds (0, 0, 99, 99) keeps
// (80, 0, 99, 19). A hidden ancestor or an empty overlap gives an invalid rectangle, which callers
// must test for.
BRect
ViewAccess::VisibleRect(const BView* view)
{
	if (view->fWindow == NULL)
		return BRect();
	BRect visible = view->Bounds();
	for (const BView* v = view; v != NULL; v = v->fParent) {
		if (v->fHiddenLevel > 0)
			return BRect();
		if (v->fParent == NULL)
			break;
		visible.OffsetBy(v->fFrame.LeftTop());
		visible = visible & v->fParent->Bounds();
		if (!visible.IsValid())
			return BRect();
	}
	return PixelAlign(visible) & view->fWindow->Bounds();
}


// Views can be set up freely before the first Show(), since no window thread is running yet;
// afterwards the caller must hold the lock.
void
ViewAccess::_CheckTouchable(const BWindow* window)
{
	DEBUG_CHECK(window->IsLocked() || !window->fRunning,
		"a view of a shown window was touched without its window's lock");
	(void)window;
}


void
ViewAccess::InvalidateInWindow(BView* view, BRect rect)
{
	BWindow* window = view->fWindow;
	if (window == NULL)
		return;
	_CheckTouchable(window);
	BRect visible = VisibleRect(view);
	if (!visible.IsValid())
		return;
	BRect area = PixelAlign(rect.OffsetByCopy(WindowOffset(view))) & visible;
	window->_Invalidate(area);
}


static float
EdgeDelta(uint32 rule, float delta)
{
	// Rules of one edge: 1 top, 2 left, 3 bottom, 4 right, 5 centre of the parent.
	switch (rule) {
		case 3:
		case 4:
			return delta;
		case 5:
			return delta / 2;
		default:
			return 0;
	}
}


// The mode packs one rule per edge into four bits each: top, left, bottom, right, from high to
// low. When the parent grows by 10, following left and right gives deltas 0 and 10, so the view
// widens by 10. Following only the right gives 10 and 10, so it moves by 10 and keeps its width.
void
ViewAccess::FollowParent(BView* child, float dw, float dh)
{
	uint32 mode = child->fResizingMode;
	float left = EdgeDelta((mode >> 8) & 0xf, dw);
	float right = EdgeDelta(mode & 0xf, dw);
	float top = EdgeDelta((mode >> 12) & 0xf, dh);
	float bottom = EdgeDelta((mode >> 4) & 0xf, dh);
	if (left == 0 && right == 0 && top == 0 && bottom == 0)
		return;

	BRect frame = child->fFrame;
	float newWidth = frame.Width() + right - left;
	float newHeight = frame.Height() + bottom - top;
	if (left != 0 || top != 0)
		child->MoveBy(left, top);
	if (newWidth != frame.Width() || newHeight != frame.Height())
		child->ResizeTo(newWidth, newHeight);
	// Also reached when the view has only moved.
	if ((child->fFlags & B_FULL_UPDATE_ON_RESIZE) != 0)
		child->Invalidate();
}


Painter*
ViewAccess::BeginDrawing(BView* view)
{
	if (view->fWindow == NULL)
		return nullptr;
	_CheckTouchable(view->fWindow);
	return view->fWindow->_BeginDrawing(view);
}


void
ViewAccess::EndDrawing(BView* view, BRect area)
{
	if (view->fWindow != NULL)
		view->fWindow->_EndDrawing(view, area);
}


// Returns the painter only while it is still set up for this very view, so a caller can pass on a
// changed drawing state at once. Null means there is nothing to update.
Painter*
ViewAccess::PainterSetUpFor(const BView* view)
{
	BWindow* window = view->fWindow;
	if (window == NULL)
		return nullptr;
	_CheckTouchable(window);
	return window->fPainterView == view ? window->fPainter : nullptr;
}


void
ViewAccess::GeometryChanged(BView* view)
{
	if (view->fWindow != NULL) {
		_CheckTouchable(view->fWindow);
		view->fWindow->_ForgetPainterView();
	}
}


void
ViewAccess::PulseNeedChanged(BWindow* window)
{
	window->_UpdatePulse();
}

}	// namespace BPrivate

/*
 * Implements the window's life, visibility, geometry and properties. Construction builds the top
 * view and the bitmap, then creates a hidden surface on the display; the first Show() makes it
 * visible and starts the looper's thread. Moving and resizing change fFrame under fStateLock, tell
 * the display and then post a message about the change to the window itself. View calls are handed
 * to the private top view, which never shows up in the results of a search. The destructor takes
 * the parts down in an order that keeps the window usable until its views are gone.
 */
#include <Window.h>

#include <AppDefs.h>
#include <Application.h>
#include <Bitmap.h>
#include <Message.h>
#include <MessageRunner.h>
#include <View.h>

#include <AppPrivate.h>
#include <DesktopRoles.h>
#include <DisplayBackend.h>
#include <Painter.h>
#include <PixelCount.h>
#include <ViewPrivate.h>
#include <WindowPrivate.h>

#include <algorithm>
#include <cmath>

using BPrivate::AddShownModal;
using BPrivate::Display;
using BPrivate::kUpdateMessage;
using BPrivate::PixelCount;
using BPrivate::RemoveShownModal;
using BPrivate::ViewAccess;

namespace {

// Splits the older single type into look and feel. Only modal and floating windows get a special
// feel, and an unknown type ends up as a normal titled window.
void
LookAndFeelOf(window_type type, window_look* look, window_feel* feel)
{
	*feel = B_NORMAL_WINDOW_FEEL;
	switch (type) {
		case B_DOCUMENT_WINDOW:
			*look = B_DOCUMENT_WINDOW_LOOK;
			break;
		case B_MODAL_WINDOW:
			*look = B_MODAL_WINDOW_LOOK;
			*feel = B_MODAL_APP_WINDOW_FEEL;
			break;
		case B_FLOATING_WINDOW:
			*look = B_FLOATING_WINDOW_LOOK;
			*feel = B_FLOATING_APP_WINDOW_FEEL;
			break;
		case B_BORDERED_WINDOW:
			*look = B_BORDERED_WINDOW_LOOK;
			break;
		case B_TITLED_WINDOW:
		case B_UNTYPED_WINDOW:
		default:
			*look = B_TITLED_WINDOW_LOOK;
			break;
	}
}

}	// namespace


BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags,
	uint32 workspace)
	:
	BLooper(title)
{
	window_look look;
	window_feel feel;
	LookAndFeelOf(type, &look, &feel);
	fType = type;
	_Init(frame, title, look, feel, flags, workspace);
}


BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel,
	uint32 flags, uint32 workspace)
	:
	BLooper(title)
{
	// A free choice of look and feel need not match a window_type, so Type() reports untyped for
	// such windows.
	fType = B_UNTYPED_WINDOW;
	_Init(frame, title, look, feel, flags, workspace);
}


// The order matters: fFrame must be set before Bounds() can size the top view. The display
// receives the window's pointer only after the views and the bitmap exist.
void
BWindow::_Init(BRect frame, const char* title, window_look look, window_feel feel,
	uint32 flags, uint32 workspace)
{
	fTitle = title != NULL ? title : "";
	fLook = look;
	fFeel = feel;
	fFlags = flags;
	fWorkspaces = workspace;
	fFrame = frame;
	// A negative size collapses to 0, which still covers one pixel, so the bitmap is never asked
	// for an inverted rectangle.
	if (fFrame.Width() < 0)
		fFrame.right = fFrame.left;
	if (fFrame.Height() < 0)
		fFrame.bottom = fFrame.top;
	fFocus = NULL;
	fMouseView = NULL;
	fMaskView = NULL;
	fDefaultButton = NULL;
	fKeyMenuBar = NULL;
	// One level hidden: the first Show() brings this to 0 and makes the window visible.
	fShowLevel = 1;
	fMinimized = false;
	fActive = false;
	fRunning = false;
	fQuitting = false;
	fDispatching = false;
	fInUpdate = false;
	fUpdatePosted = false;
	fUpdatesDisabled = 0;
	fBackingStore = NULL;
	fPainter = NULL;
	fPainterView = NULL;
	fInterruptedView = NULL;
	fMousePoint.Set(-1, -1);
	fMouseButtons = 0;
	// In microseconds, so half a second.
	fPulseRate = 500000;
	fPulseRunner = NULL;

	fTopView = new BView(Bounds(), NULL, B_FOLLOW_ALL, B_WILL_DRAW);
	// Linked by hand instead of through ViewAccess::Attach(), so no attach hooks run for the top
	// view. Messages its children leave alone pass through it to the window.
	fTopView->fWindow = this;
	AddHandler(fTopView);
	fTopView->SetNextHandler(this);

	_ResizeBackingStore();

	BPrivate::SurfaceSpec spec;
	spec.frame = fFrame;
	spec.title = fTitle;
	if (look == B_NO_BORDER_WINDOW_LOOK || look == B_BORDERED_WINDOW_LOOK)
		spec.kind = BPrivate::SURFACE_BORDERLESS;
	else
		spec.kind = BPrivate::SURFACE_TITLED;
	// Forbidding one direction still leaves the surface resizable; it takes B_NOT_RESIZABLE or
	// both single flags to fix its size.
	spec.resizable = (flags & B_NOT_RESIZABLE) == 0
		&& (flags & (B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE))
			!= (B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE);
	spec.minimizable = (flags & B_NOT_MINIMIZABLE) == 0;
	spec.modal = feel == B_MODAL_APP_WINDOW_FEEL || feel == B_MODAL_ALL_WINDOW_FEEL;
	BPrivate::DescribeToDesktop(spec, look, flags);
	fSurface = Display()->CreateSurface(spec, this);

	BPrivate::RegisterWindow(this, this);
}


// Unregisters the window and stops the pulse first, so neither reaches a half-destroyed window.
// The surface goes only after the views, whose detach hooks may still use it.
BWindow::~BWindow()
{
	fQuitting = true;
	BPrivate::UnregisterWindow(this);
	RemoveShownModal(this);

	delete fPulseRunner;
	fPulseRunner = NULL;

	// Views go first, while the window they belong to is still whole.
	while (fTopView->CountChildren() > 0) {
		BView* child = fTopView->ChildAt(fTopView->CountChildren() - 1);
		// Removed before being deleted, so that the detach hooks run on a complete object. The
		// loop asks for the count anew each time because those hooks may change the list.
		fTopView->RemoveChild(child);
		delete child;
	}
	RemoveHandler(fTopView);
	fTopView->fWindow = NULL;
	delete fTopView;
	fTopView = NULL;

	if (fSurface >= 0)
		Display()->DestroySurface(fSurface);
	fSurface = -1;

	for (Shortcut& shortcut : fShortcuts)
		delete shortcut.message;
	delete fPainter;
	delete fBackingStore;
}


// #pragma mark - hooks


void BWindow::WindowActivated(bool) {}
void BWindow::WorkspaceActivated(int32, bool) {}
void BWindow::ScreenChanged(BRect, color_space) {}
void BWindow::FrameMoved(BPoint) {}
void BWindow::FrameResized(float, float) {}
void BWindow::MenusBeginning() {}
void BWindow::MenusEnded() {}


void
BWindow::Zoom(BPoint origin, float width, float height)
{
	MoveTo(origin);
	ResizeTo(width, height);
}


void
BWindow::Zoom()
{
	BRect screen = Display()->ScreenFrame();
	Zoom(screen.LeftTop(), screen.Width(), screen.Height());
}


// While the window is hidden only the flag changes; Show() looks at it later and leaves a
// minimized surface off the screen.
void
BWindow::Minimize(bool minimize)
{
	if (minimize == fMinimized)
		return;
	fMinimized = minimize;
	if (fShowLevel > 0)
		return;
	if (minimize)
		Display()->HideSurface(fSurface);
	else
		Display()->ShowSurface(fSurface);
}


bool
BWindow::QuitRequested()
{
	return true;
}


// The lock is taken if the caller does not hold it, as BLooper::Quit() requires it. That call may
// delete the window, so it comes last and nothing after it may touch a member.
void
BWindow::Quit()
{
	if (!IsLocked())
		Lock();
	fQuitting = true;
	RemoveShownModal(this);
	// Gone from the screen at once, even if the thread takes a moment to end.
	if (fShowLevel <= 0)
		Display()->HideSurface(fSurface);
	if ((fFlags & B_QUIT_ON_WINDOW_CLOSE) != 0 && be_app != NULL)
		be_app->PostMessage(B_QUIT_REQUESTED);
	BLooper::Quit();
}


// Calls are counted. Two calls on a new window take the level from 1 to 0 to -1, so one Hide()
// only returns it to 0 and the window stays visible; the second Hide() removes it.
void
BWindow::Show()
{
	bool becameVisible = false;
	{
		std::lock_guard<std::mutex> lock(fStateLock);
		fShowLevel--;
		becameVisible = fShowLevel == 0;
	}
	// The state lock is released by now, which is essential: Bounds() and Activate() take the same
	// non-recursive mutex and would otherwise deadlock.
	if (becameVisible) {
		if (fFeel == B_MODAL_APP_WINDOW_FEEL || fFeel == B_MODAL_ALL_WINDOW_FEEL)
			AddShownModal(this);
		_Invalidate(Bounds());
		if (!fMinimized)
			Display()->ShowSurface(fSurface);
		if ((fFlags & B_AVOID_FOCUS) == 0)
			Activate(true);
	}
	// Queued before the thread starts, so the first paint needs no lock from the caller.
	if (becameVisible && !fDispatching && !fUpdatePosted) {
		fUpdatePosted = true;
		PostMessage(kUpdateMessage);
	}
	if (!fRunning) {
		// Set before Run(), because from then on another thread uses the views. It also keeps a
		// later Show() from starting the looper again.
		fRunning = true;
		_UpdatePulse();
		Run();
	}
}


// Only the step from 0 to 1 takes the surface off the screen. The thread keeps running and handles
// messages while the window is hidden.
void
BWindow::Hide()
{
	bool becameHidden = false;
	{
		std::lock_guard<std::mutex> lock(fStateLock);
		becameHidden = fShowLevel == 0;
		fShowLevel++;
	}
	if (becameHidden) {
		RemoveShownModal(this);
		Display()->HideSurface(fSurface);
	}
}


bool
BWindow::IsHidden() const
{
	std::lock_guard<std::mutex> lock(fStateLock);
	return fShowLevel > 0;
}


bool
BWindow::IsMinimized() const
{
	return fMinimized;
}


// Only a request to the display; fActive is not changed here. Passing false, or calling it on a
// hidden window, does nothing.
void
BWindow::Activate(bool active)
{
	if (active && !IsHidden())
		Display()->ActivateSurface(fSurface);
}


bool
BWindow::IsActive() const
{
	std::lock_guard<std::mutex> lock(fStateLock);
	return fActive;
}


// #pragma mark - geometry


BRect
BWindow::Frame() const
{
	std::lock_guard<std::mutex> lock(fStateLock);
	return fFrame;
}


BRect
BWindow::Bounds() const
{
	BRect frame = Frame();
	return BRect(0, 0, frame.Width(), frame.Height());
}


// Returns early when nothing changes, so no needless message is posted. The lock covers only the
// frame and is released before the display is called.
void
BWindow::MoveTo(BPoint where)
{
	{
		std::lock_guard<std::mutex> lock(fStateLock);
		if (fFrame.LeftTop() == where)
			return;
		fFrame.OffsetTo(where);
	}
	Display()->MoveSurface(fSurface, where);
	BMessage moved(B_WINDOW_MOVED);
	moved.AddPoint("where", where);
	moved.AddBool("be:internal", true);
	PostMessage(&moved);
}


void
BWindow::MoveTo(float x, float y)
{
	MoveTo(BPoint(x, y));
}


void
BWindow::MoveBy(float dx, float dy)
{
	BPoint leftTop = Frame().LeftTop();
	MoveTo(leftTop.x + dx, leftTop.y + dy);
}


// Takes a rectangle's width and height, not pixel counts; negative values become 0. The
// differences must be worked out before the frame is overwritten, since the children follow by
// them: going from width 199 to 299 gives a dw of 100.
void
BWindow::ResizeTo(float width, float height)
{
	width = std::max(0.0f, width);
	height = std::max(0.0f, height);
	float dw;
	float dh;
	{
		std::lock_guard<std::mutex> lock(fStateLock);
		dw = width - fFrame.Width();
		dh = height - fFrame.Height();
		if (dw == 0 && dh == 0)
			return;
		fFrame.right = fFrame.left + width;
		fFrame.bottom = fFrame.top + height;
	}
	// Written directly, as the top view always matches the window. The painter's cached offset and
	// clipping come from the old size and must go before children are moved.
	fTopView->fFrame = Bounds();
	_ForgetPainterView();
	for (BView* child : fTopView->fChildren)
		ViewAccess::FollowParent(child, dw, dh);
	_ResizeBackingStore();
	Display()->ResizeSurface(fSurface, PixelCount(width), PixelCount(height));
	// The old areas belong to the former size, and the whole window is marked right after anyway.
	fDirty.clear();
	_Invalidate(Bounds());

	BMessage resized(B_WINDOW_RESIZED);
	resized.AddFloat("width", width);
	resized.AddFloat("height", height);
	resized.AddBool("be:internal", true);
	PostMessage(&resized);
}


void
BWindow::ResizeBy(float dw, float dh)
{
	BRect frame = Frame();
	ResizeTo(frame.Width() + dw, frame.Height() + dh);
}


void
BWindow::SetSizeLimits(float, float, float, float)
{
	// The window manager is not told: the program sizes its windows itself.
}


// Reports the fixed range of 0 to 32768, since set limits are not kept. Each pointer may be null.
void
BWindow::GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight, float* maxHeight)
{
	if (minWidth != NULL)
		*minWidth = 0;
	if (minHeight != NULL)
		*minHeight = 0;
	if (maxWidth != NULL)
		*maxWidth = 32768;
	if (maxHeight != NULL)
		*maxHeight = 32768;
}


void
BWindow::SetZoomLimits(float, float)
{
}


// On a screen of width 1919 starting at 0, a window of width 399 gets its left edge at (1919 -
// 399) / 2 = 760. A window wider than the screen hangs over by the same amount on both sides.
void
BWindow::CenterOnScreen()
{
	BRect screen = Display()->ScreenFrame();
	BRect frame = Frame();
	MoveTo(screen.left + (screen.Width() - frame.Width()) / 2,
		screen.top + (screen.Height() - frame.Height()) / 2);
}


void
BWindow::ConvertToScreen(BPoint* point) const
{
	*point += Frame().LeftTop();
}


BPoint
BWindow::ConvertToScreen(BPoint point) const
{
	ConvertToScreen(&point);
	return point;
}


void
BWindow::ConvertFromScreen(BPoint* point) const
{
	*point -= Frame().LeftTop();
}


BPoint
BWindow::ConvertFromScreen(BPoint point) const
{
	ConvertFromScreen(&point);
	return point;
}


void
BWindow::ConvertToScreen(BRect* rect) const
{
	// Only shifts by the content area's corner: with the frame at (100, 50), a rectangle starting
	// at (10, 10) then starts at (110, 60).
	rect->OffsetBy(Frame().LeftTop());
}


BRect
BWindow::ConvertToScreen(BRect rect) const
{
	ConvertToScreen(&rect);
	return rect;
}


void
BWindow::ConvertFromScreen(BRect* rect) const
{
	BPoint leftTop = Frame().LeftTop();
	rect->OffsetBy(-leftTop.x, -leftTop.y);
}


BRect
BWindow::ConvertFromScreen(BRect rect) const
{
	ConvertFromScreen(&rect);
	return rect;
}


// #pragma mark - views


void
BWindow::AddChild(BView* child, BView* before)
{
	fTopView->AddChild(child, before);
}


bool
BWindow::RemoveChild(BView* child)
{
	return fTopView->RemoveChild(child);
}


int32
BWindow::CountChildren() const
{
	return fTopView->CountChildren();
}


BView*
BWindow::ChildAt(int32 index) const
{
	return fTopView->ChildAt(index);
}


BView*
BWindow::FindView(const char* name) const
{
	if (name == NULL)
		return NULL;
	for (BView* child : fTopView->fChildren) {
		if (BView* found = child->FindView(name))
			return found;
	}
	return NULL;
}


// Expects window coordinates. The top view is private, so a point that hits only it counts as no
// view.
BView*
BWindow::FindView(BPoint point) const
{
	BView* view = _ViewAt(fTopView, point);
	return view == fTopView ? NULL : view;
}


BView*
BWindow::CurrentFocus() const
{
	return fFocus;
}


BView*
BWindow::LastMouseMovedView() const
{
	return fMouseView;
}


// #pragma mark - properties


const char*
BWindow::Title() const
{
	// Points into fTitle, so the result must not be kept across a call to SetTitle().
	return fTitle.String();
}


void
BWindow::SetTitle(const char* title)
{
	fTitle = title != NULL ? title : "";
	// Keeps the looper's name equal to the title, as the constructors do.
	SetName(fTitle.String());
	Display()->SetSurfaceTitle(fSurface, fTitle.String());
}


window_look
BWindow::Look() const
{
	return fLook;
}


status_t
BWindow::SetLook(window_look look)
{
	fLook = look;
	return B_OK;
}


window_feel
BWindow::Feel() const
{
	return fFeel;
}


status_t
BWindow::SetFeel(window_feel feel)
{
	// Show() reads this when the window appears, so a modal feel set beforehand still enters it
	// among the shown modal windows.
	fFeel = feel;
	return B_OK;
}


window_type
BWindow::Type() const
{
	return fType;
}


uint32
BWindow::Flags() const
{
	return fFlags;
}


status_t
BWindow::SetFlags(uint32 flags)
{
	fFlags = flags;
	return B_OK;
}


uint32
BWindow::Workspaces() const
{
	return fWorkspaces;
}


void
BWindow::SetWorkspaces(uint32 workspaces)
{
	fWorkspaces = workspaces;
}


// Ignores a negative or unchanged rate. The old runner still has the former interval, so it is
// deleted and cleared before _UpdatePulse() decides anew whether one is needed.
void
BWindow::SetPulseRate(bigtime_t rate)
{
	if (rate < 0 || rate == fPulseRate)
		return;
	fPulseRate = rate;
	delete fPulseRunner;
	fPulseRunner = NULL;
	_UpdatePulse();
}


bigtime_t
BWindow::PulseRate() const
{
	return fPulseRate;
}


// #pragma mark - private access


int32
BPrivate::WindowAccess::Surface(const BWindow* window)
{
	// A null window gives -1, the same value that marks a destroyed surface.
	return window != NULL ? window->fSurface : -1;
}

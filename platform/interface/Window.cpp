#include <Window.h>

#include <AppDefs.h>
#include <Application.h>
#include <Bitmap.h>
#include <Button.h>
#include <Message.h>
#include <MessageRunner.h>
#include <Messenger.h>
#include <View.h>

#include <AppPrivate.h>
#include <DisplayBackend.h>
#include <Painter.h>
#include <ViewPrivate.h>
#include <WindowPrivate.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

using BPrivate::Display;
using BPrivate::IncludeRect;
using BPrivate::PixelAlign;
using BPrivate::ViewAccess;

namespace {

// Asks the window's thread to run the update cycle (posted when something was invalidated
// from outside a dispatch, and at Show()).
const uint32 kUpdateMessage = '_UPD';

// Modal-app windows now on screen: they take the input of every other window.
std::mutex sModalLock;
std::vector<BWindow*> sShownModals;


void
AddShownModal(BWindow* window)
{
	std::lock_guard<std::mutex> lock(sModalLock);
	if (std::find(sShownModals.begin(), sShownModals.end(), window) == sShownModals.end())
		sShownModals.push_back(window);
}


void
RemoveShownModal(BWindow* window)
{
	std::lock_guard<std::mutex> lock(sModalLock);
	sShownModals.erase(std::remove(sShownModals.begin(), sShownModals.end(), window),
		sShownModals.end());
}


bool
IsInputMessage(uint32 what)
{
	switch (what) {
		case B_MOUSE_DOWN:
		case B_MOUSE_UP:
		case B_MOUSE_MOVED:
		case B_MOUSE_WHEEL_CHANGED:
		case B_KEY_DOWN:
		case B_KEY_UP:
		case B_UNMAPPED_KEY_DOWN:
		case B_UNMAPPED_KEY_UP:
			return true;
		default:
			return false;
	}
}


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


int32
PixelCount(float extent)
{
	return std::max<int32>(1, static_cast<int32>(std::lround(extent)) + 1);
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
	fType = B_UNTYPED_WINDOW;
	_Init(frame, title, look, feel, flags, workspace);
}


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
	if (fFrame.Width() < 0)
		fFrame.right = fFrame.left;
	if (fFrame.Height() < 0)
		fFrame.bottom = fFrame.top;
	fFocus = NULL;
	fMouseView = NULL;
	fMaskView = NULL;
	fDefaultButton = NULL;
	fKeyMenuBar = NULL;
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
	fMousePoint.Set(-1, -1);
	fMouseButtons = 0;
	fPulseRate = 500000;
	fPulseRunner = NULL;

	fTopView = new BView(Bounds(), NULL, B_FOLLOW_ALL, B_WILL_DRAW);
	fTopView->fWindow = this;
	AddHandler(fTopView);
	fTopView->SetNextHandler(this);

	_ResizeBackingStore();

	BPrivate::SurfaceSpec spec;
	spec.frame = fFrame;
	spec.title = fTitle;
	if ((flags & BPrivate::kPopupWindowFlag) != 0)
		spec.kind = BPrivate::SURFACE_POPUP;
	else if (look == B_NO_BORDER_WINDOW_LOOK || look == B_BORDERED_WINDOW_LOOK)
		spec.kind = BPrivate::SURFACE_BORDERLESS;
	else
		spec.kind = BPrivate::SURFACE_TITLED;
	spec.resizable = (flags & B_NOT_RESIZABLE) == 0
		&& (flags & (B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE))
			!= (B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE);
	spec.minimizable = (flags & B_NOT_MINIMIZABLE) == 0;
	spec.modal = feel == B_MODAL_APP_WINDOW_FEEL || feel == B_MODAL_ALL_WINDOW_FEEL;
	fSurface = Display()->CreateSurface(spec, this);

	BPrivate::RegisterWindow(this, this);
}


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


void
BWindow::Show()
{
	bool becameVisible = false;
	{
		std::lock_guard<std::mutex> lock(fStateLock);
		fShowLevel--;
		becameVisible = fShowLevel == 0;
	}
	if (becameVisible) {
		if (fFeel == B_MODAL_APP_WINDOW_FEEL || fFeel == B_MODAL_ALL_WINDOW_FEEL)
			AddShownModal(this);
		_Invalidate(Bounds());
		if (!fMinimized)
			Display()->ShowSurface(fSurface);
		if ((fFlags & (B_AVOID_FOCUS | BPrivate::kPopupWindowFlag)) == 0)
			Activate(true);
	}
	// Queued before the thread starts, so the first paint needs no lock from the caller.
	if (becameVisible && !fDispatching && !fUpdatePosted) {
		fUpdatePosted = true;
		PostMessage(kUpdateMessage);
	}
	if (!fRunning) {
		fRunning = true;
		_UpdatePulse();
		Run();
	}
}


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


// #pragma mark - messages


void
BWindow::DispatchMessage(BMessage* message, BHandler* target)
{
	if (message == NULL)
		return;
	bool wasDispatching = fDispatching;
	fDispatching = true;

	bool toWindow = target == NULL || target == this;
	if (IsInputMessage(message->what) && _IsBlockedByModal(message)) {
		// Dropped: the modal window has the input.
	} else {
		switch (message->what) {
			case kUpdateMessage:
				fUpdatePosted = false;
				break;

			case B_MOUSE_DOWN:
			case B_MOUSE_UP:
			case B_MOUSE_MOVED:
				if (toWindow)
					_HandleMouse(message);
				else
					BLooper::DispatchMessage(message, target);
				break;

			case B_MOUSE_WHEEL_CHANGED:
				if (toWindow) {
					BView* view = fMaskView != NULL ? fMaskView : _ViewAt(fTopView, fMousePoint);
					if (view != NULL && view != fTopView)
						view->MessageReceived(message);
				} else
					BLooper::DispatchMessage(message, target);
				break;

			case B_KEY_DOWN:
			case B_KEY_UP:
			case B_UNMAPPED_KEY_DOWN:
			case B_UNMAPPED_KEY_UP:
				if (toWindow || target == fFocus)
					_HandleKey(message);
				else
					BLooper::DispatchMessage(message, target);
				break;

			case B_WINDOW_ACTIVATED:
				if (toWindow) {
					bool active = false;
					if (message->FindBool("active", &active) == B_OK)
						_Activated(active);
				} else
					BLooper::DispatchMessage(message, target);
				break;

			case B_WINDOW_MOVED:
			{
				BPoint where;
				if (toWindow && message->FindPoint("where", &where) == B_OK) {
					if (!message->GetBool("be:internal", false)) {
						std::lock_guard<std::mutex> lock(fStateLock);
						fFrame.OffsetTo(where);
					}
					FrameMoved(Frame().LeftTop());
				} else if (!toWindow)
					BLooper::DispatchMessage(message, target);
				break;
			}

			case B_WINDOW_RESIZED:
			{
				float width = 0;
				float height = 0;
				if (toWindow && message->FindFloat("width", &width) == B_OK
					&& message->FindFloat("height", &height) == B_OK) {
					if (!message->GetBool("be:internal", false))
						ResizeTo(width, height);
					else
						FrameResized(width, height);
				} else if (!toWindow)
					BLooper::DispatchMessage(message, target);
				break;
			}

			case B_SCREEN_CHANGED:
				if (toWindow) {
					BRect frame = message->GetRect("frame", Display()->ScreenFrame());
					int32 mode = message->GetInt32("mode", B_RGB32);
					ScreenChanged(frame, static_cast<color_space>(mode));
				} else
					BLooper::DispatchMessage(message, target);
				break;

			case B_WORKSPACE_ACTIVATED:
				if (toWindow) {
					WorkspaceActivated(message->GetInt32("workspace", 0),
						message->GetBool("active", true));
				} else
					BLooper::DispatchMessage(message, target);
				break;

			case B_ZOOM:
				if (toWindow)
					Zoom();
				else
					BLooper::DispatchMessage(message, target);
				break;

			case B_MINIMIZE:
				if (toWindow)
					Minimize(message->GetBool("minimize", true));
				else
					BLooper::DispatchMessage(message, target);
				break;

			case B_PULSE:
				if (toWindow) {
					// Collected first: a Pulse() may add or remove views.
					std::vector<BView*> views;
					std::vector<BView*> stack{fTopView};
					while (!stack.empty()) {
						BView* view = stack.back();
						stack.pop_back();
						if ((view->Flags() & B_PULSE_NEEDED) != 0 && view != fTopView)
							views.push_back(view);
						for (BView* child : view->fChildren)
							stack.push_back(child);
					}
					for (BView* view : views) {
						if (view->fWindow == this)
							view->Pulse();
					}
				} else
					BLooper::DispatchMessage(message, target);
				break;

			default:
				BLooper::DispatchMessage(message, target);
				break;
		}
	}

	if (!fQuitting)
		_Update();
	fDispatching = wasDispatching;
}


void
BWindow::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}


bool
BWindow::_IsBlockedByModal(BMessage* message)
{
	if ((fFlags & BPrivate::kPopupWindowFlag) != 0
		|| fFeel == B_MODAL_APP_WINDOW_FEEL || fFeel == B_MODAL_ALL_WINDOW_FEEL)
		return false;
	std::lock_guard<std::mutex> lock(sModalLock);
	if (sShownModals.empty() || sShownModals.back() == this)
		return false;
	// Clicking a blocked window brings the modal one forward instead.
	if (message->what == B_MOUSE_DOWN)
		Display()->ActivateSurface(sShownModals.back()->fSurface);
	return true;
}


void
BWindow::_HandleMouse(BMessage* message)
{
	BPoint where;
	if (message->FindPoint("be:window_where", &where) != B_OK) {
		if (message->FindPoint("where", &where) != B_OK)
			return;
	}
	int32 buttons = 0;
	if (message->FindInt32("buttons", &buttons) != B_OK)
		buttons = message->what == B_MOUSE_UP ? 0 : static_cast<int32>(fMouseButtons);
	fMousePoint = where;
	fMouseButtons = static_cast<uint32>(buttons);

	BView* view = fMaskView;
	if (view == NULL)
		view = _ViewAt(fTopView, where);

	BPoint viewWhere = where;
	if (view != NULL) {
		viewWhere = where - ViewAccess::WindowOffset(view);
		if (message->ReplacePoint("where", viewWhere) != B_OK)
			message->AddPoint("where", viewWhere);
		if (message->ReplacePoint("be:view_where", viewWhere) != B_OK)
			message->AddPoint("be:view_where", viewWhere);
	}

	switch (message->what) {
		case B_MOUSE_DOWN:
			if (view != NULL) {
				if (fMouseView != view && fMouseView != NULL && fMaskView == NULL) {
					BView* old = fMouseView;
					fMouseView = view;
					old->fMouseInside = false;
					old->MouseMoved(where - ViewAccess::WindowOffset(old), B_EXITED_VIEW, NULL);
				}
				fMouseView = view;
				view->fMouseInside = view->Bounds().Contains(viewWhere);
				view->MouseDown(viewWhere);
			}
			break;

		case B_MOUSE_MOVED:
		{
			if (fMaskView != NULL) {
				bool inside = view->Bounds().Contains(viewWhere);
				uint32 transit = inside
					? (view->fMouseInside ? B_INSIDE_VIEW : B_ENTERED_VIEW)
					: (view->fMouseInside ? B_EXITED_VIEW : B_OUTSIDE_VIEW);
				view->fMouseInside = inside;
				view->MouseMoved(viewWhere, transit, NULL);
				break;
			}
			if (fMouseView != NULL && fMouseView != view) {
				BView* old = fMouseView;
				fMouseView = NULL;
				old->fMouseInside = false;
				old->MouseMoved(where - ViewAccess::WindowOffset(old), B_EXITED_VIEW, NULL);
			}
			if (view != NULL && view->fWindow == this) {
				uint32 transit = fMouseView == view ? B_INSIDE_VIEW : B_ENTERED_VIEW;
				fMouseView = view;
				view->fMouseInside = true;
				view->MouseMoved(viewWhere, transit, NULL);
			}
			break;
		}

		case B_MOUSE_UP:
			if (view != NULL)
				view->MouseUp(viewWhere);
			if (fMouseButtons == 0 && fMaskView != NULL) {
				BView* holder = fMaskView;
				fMaskView = NULL;
				if (holder->fWindow == this) {
					holder->fMouseEventMask = 0;
					holder->fMouseEventOptions = 0;
				}
				// Released outside: the holder already saw itself left, so the next move
				// starts afresh with whatever view is under the pointer.
				if (holder->fWindow == this && !holder->fMouseInside && fMouseView == holder)
					fMouseView = NULL;
			}
			break;
	}
}


void
BWindow::_HandleKey(BMessage* message)
{
	const char* bytes = NULL;
	if (message->FindString("bytes", &bytes) != B_OK || bytes == NULL || bytes[0] == '\0')
		return;
	int32 numBytes = static_cast<int32>(strlen(bytes));
	uint32 mods = static_cast<uint32>(message->GetInt32("modifiers",
		static_cast<int32>(modifiers())));

	if (message->what == B_KEY_UP || message->what == B_UNMAPPED_KEY_UP) {
		if (fFocus != NULL)
			fFocus->KeyUp(bytes, numBytes);
		return;
	}

	if ((mods & B_COMMAND_KEY) != 0 && _HandleShortcut(message))
		return;

	if (numBytes == 1 && bytes[0] == B_TAB
		&& (mods & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) == 0) {
		if (_HandleTab((mods & B_SHIFT_KEY) != 0))
			return;
	}

	if (fFocus != NULL) {
		fFocus->KeyDown(bytes, numBytes);
		return;
	}
	if (numBytes == 1 && bytes[0] == B_ENTER && fDefaultButton != NULL)
		fDefaultButton->KeyDown(bytes, numBytes);
}


bool
BWindow::_HandleShortcut(BMessage* message)
{
	int32 rawChar = 0;
	uint32 key;
	if (message->FindInt32("raw_char", &rawChar) == B_OK && rawChar != 0)
		key = static_cast<uint32>(rawChar);
	else {
		const char* bytes = message->GetString("bytes", "");
		key = static_cast<uint8>(bytes[0]);
	}
	if (key < 128)
		key = static_cast<uint32>(tolower(static_cast<int>(key)));
	uint32 mods = static_cast<uint32>(message->GetInt32("modifiers", 0));
	const uint32 kRelevant = B_SHIFT_KEY | B_CONTROL_KEY | B_OPTION_KEY;

	for (const Shortcut& shortcut : fShortcuts) {
		if (shortcut.key != key || (shortcut.modifiers & kRelevant) != (mods & kRelevant))
			continue;
		BHandler* target = shortcut.target != NULL ? shortcut.target : this;
		BLooper* looper = target->Looper();
		if (looper == NULL)
			return true;
		BMessage copy(*shortcut.message);
		copy.AddInt64("when", message->GetInt64("when", system_time()));
		looper->PostMessage(&copy, target);
		return true;
	}
	return false;
}


bool
BWindow::_HandleTab(bool backwards)
{
	std::vector<BView*> navigable;
	std::vector<BView*> stack;
	for (auto it = fTopView->fChildren.rbegin(); it != fTopView->fChildren.rend(); ++it)
		stack.push_back(*it);
	while (!stack.empty()) {
		BView* view = stack.back();
		stack.pop_back();
		if (view->fHiddenLevel > 0)
			continue;
		if ((view->Flags() & (B_NAVIGABLE | B_NAVIGABLE_JUMP)) != 0)
			navigable.push_back(view);
		for (auto it = view->fChildren.rbegin(); it != view->fChildren.rend(); ++it)
			stack.push_back(*it);
	}
	if (navigable.empty())
		return false;

	auto current = std::find(navigable.begin(), navigable.end(), fFocus);
	BView* next;
	if (current == navigable.end())
		next = backwards ? navigable.back() : navigable.front();
	else if (backwards)
		next = current == navigable.begin() ? navigable.back() : *(current - 1);
	else
		next = current + 1 == navigable.end() ? navigable.front() : *(current + 1);
	next->MakeFocus(true);
	return true;
}


BView*
BWindow::_ViewAt(BView* view, BPoint windowPoint) const
{
	if (view == NULL || view->fHiddenLevel > 0)
		return NULL;
	BRect frame = view == fTopView ? Bounds() : view->Frame();
	if (!frame.Contains(windowPoint))
		return NULL;
	BPoint local = windowPoint - frame.LeftTop();
	// Later children lie on top.
	for (auto it = view->fChildren.rbegin(); it != view->fChildren.rend(); ++it) {
		if (BView* found = _ViewAt(*it, local))
			return found;
	}
	return view;
}


void
BWindow::_ViewDetached(BView* view)
{
	if (fFocus == view)
		fFocus = NULL;
	if (fMouseView == view)
		fMouseView = NULL;
	if (fMaskView == view)
		fMaskView = NULL;
	if (fDefaultButton == view)
		fDefaultButton = NULL;
}


void
BWindow::_Activated(bool active)
{
	{
		std::lock_guard<std::mutex> lock(fStateLock);
		if (fActive == active)
			return;
		fActive = active;
	}
	WindowActivated(active);
	std::vector<BView*> views;
	std::vector<BView*> stack(fTopView->fChildren.rbegin(), fTopView->fChildren.rend());
	while (!stack.empty()) {
		BView* view = stack.back();
		stack.pop_back();
		views.push_back(view);
		for (auto it = view->fChildren.rbegin(); it != view->fChildren.rend(); ++it)
			stack.push_back(*it);
	}
	for (BView* view : views) {
		if (view->fWindow == this)
			view->WindowActivated(active);
	}
}


void
BWindow::_UpdatePulse()
{
	bool needed = false;
	if (fRunning && !fQuitting && fPulseRate > 0) {
		std::vector<BView*> stack{fTopView};
		while (!stack.empty() && !needed) {
			BView* view = stack.back();
			stack.pop_back();
			needed = view != fTopView && (view->Flags() & B_PULSE_NEEDED) != 0;
			for (BView* child : view->fChildren)
				stack.push_back(child);
		}
	}
	if (!needed) {
		delete fPulseRunner;
		fPulseRunner = NULL;
		return;
	}
	if (fPulseRunner == NULL) {
		BMessage pulse(B_PULSE);
		fPulseRunner = new BMessageRunner(BMessenger(this), &pulse, fPulseRate);
	}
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
	fTopView->fFrame = Bounds();
	for (BView* child : fTopView->fChildren)
		ViewAccess::FollowParent(child, dw, dh);
	_ResizeBackingStore();
	Display()->ResizeSurface(fSurface, PixelCount(width), PixelCount(height));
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
	// The window manager is not told: the game sizes its windows itself.
}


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


// #pragma mark - updates


void
BWindow::UpdateIfNeeded()
{
	_Update();
}


bool
BWindow::NeedsUpdate() const
{
	return !fDirty.empty();
}


void
BWindow::DisableUpdates()
{
	fUpdatesDisabled++;
}


void
BWindow::EnableUpdates()
{
	if (fUpdatesDisabled > 0 && --fUpdatesDisabled == 0 && !fDispatching)
		_Update();
}


void
BWindow::BeginViewTransaction()
{
	DisableUpdates();
}


void
BWindow::EndViewTransaction()
{
	EnableUpdates();
}


void
BWindow::Flush() const
{
	const_cast<BWindow*>(this)->_PresentPending();
}


void
BWindow::Sync() const
{
	const_cast<BWindow*>(this)->_PresentPending();
}


void
BWindow::_Invalidate(BRect windowRect)
{
	BRect rect = PixelAlign(windowRect) & Bounds();
	if (!rect.IsValid())
		return;
	IncludeRect(fDirty, rect);
	if (!fDispatching && fRunning && !fUpdatePosted && !fQuitting) {
		// Invalidated from another thread holding the lock: let the window's thread
		// repaint.
		fUpdatePosted = true;
		PostMessage(kUpdateMessage);
	}
}


void
BWindow::_Update()
{
	if (fInUpdate)
		return;
	if (fDirty.empty() || fUpdatesDisabled > 0 || fShowLevel > 0 || fBackingStore == NULL) {
		_PresentPending();
		return;
	}
	fUpdateRegion.swap(fDirty);
	fDirty.clear();
	fInUpdate = true;
	_DrawView(fTopView);
	fInUpdate = false;
	for (const BRect& rect : fUpdateRegion)
		IncludeRect(fPending, rect);
	fUpdateRegion.clear();
	_PresentPending();

	if (!fDirty.empty() && !fUpdatePosted && fRunning && !fQuitting) {
		// Something was invalidated while drawing: another round after this message.
		fUpdatePosted = true;
		PostMessage(kUpdateMessage);
	}
}


void
BWindow::_DrawView(BView* view)
{
	if (view->fHiddenLevel > 0)
		return;
	BRect visible = ViewAccess::VisibleRect(view);
	if (!visible.IsValid())
		return;
	std::vector<BPrivate::IntRect> clip;
	BRect area;
	for (const BRect& rect : fUpdateRegion) {
		BRect part = rect & visible;
		if (!part.IsValid())
			continue;
		clip.push_back({static_cast<int32>(part.left), static_cast<int32>(part.top),
			static_cast<int32>(part.right), static_cast<int32>(part.bottom)});
		area = area.IsValid() ? (area | part) : part;
	}
	if (clip.empty())
		return;

	BPoint offset = ViewAccess::WindowOffset(view);
	if (view->fViewColor != B_TRANSPARENT_COLOR) {
		fPainter->SetOrigin(B_ORIGIN);
		fPainter->SetClipping(clip);
		fPainter->SetDrawingMode(B_OP_COPY);
		fPainter->SetHighColor(view->fViewColor);
		for (const BPrivate::IntRect& rect : clip) {
			fPainter->FillRect(BRect(rect.left, rect.top, rect.right, rect.bottom),
				B_SOLID_HIGH);
		}
	}

	BRect updateRect = area.OffsetByCopy(-offset.x, -offset.y);
	bool draws = (view->fFlags & B_WILL_DRAW) != 0 && view != fTopView;
	if (draws)
		view->Draw(updateRect);

	// A Draw() may remove views; walk a copy.
	std::vector<BView*> children = view->fChildren;
	for (BView* child : children) {
		if (child->fParent == view && child->fWindow == this)
			_DrawView(child);
	}

	if (draws && (view->fFlags & B_DRAW_ON_CHILDREN) != 0 && view->fWindow == this)
		view->DrawAfterChildren(updateRect);
}


BPrivate::Painter*
BWindow::_BeginDrawing(BView* view)
{
	if (fPainter == NULL || view->fWindow != this)
		return NULL;
	BRect visible = ViewAccess::VisibleRect(view);
	if (!visible.IsValid())
		return NULL;

	std::vector<BPrivate::IntRect> clip;
	auto add = [&clip](BRect part) {
		if (part.IsValid()) {
			clip.push_back({static_cast<int32>(part.left), static_cast<int32>(part.top),
				static_cast<int32>(part.right), static_cast<int32>(part.bottom)});
		}
	};
	if (fInUpdate) {
		for (const BRect& rect : fUpdateRegion)
			add(rect & visible);
	} else
		add(visible);
	if (clip.empty())
		return NULL;

	fPainter->SetOrigin(ViewAccess::WindowOffset(view));
	fPainter->SetClipping(clip);
	fPainter->SetHighColor(view->fHighColor);
	fPainter->SetLowColor(view->fLowColor);
	fPainter->SetDrawingMode(view->fDrawingMode);
	fPainter->SetPenSize(view->fPenSize);
	return fPainter;
}


void
BWindow::_EndDrawing(BView* view, BRect area)
{
	if (fInUpdate)
		return;
	BPoint offset = ViewAccess::WindowOffset(view);
	BRect painted = PixelAlign(area.OffsetByCopy(offset)) & ViewAccess::VisibleRect(view);
	if (!painted.IsValid())
		return;
	IncludeRect(fPending, painted);
	// Views that draw themselves outside an update (the LED displays) are seen at once.
	_PresentPending();
}


void
BWindow::_PresentPending()
{
	if (fPending.empty() || fBackingStore == NULL)
		return;
	if (fShowLevel <= 0) {
		BRect bounds = fBackingStore->Bounds();
		Display()->Present(fSurface, static_cast<const uint8*>(fBackingStore->Bits()),
			static_cast<int32>(bounds.Width()) + 1, static_cast<int32>(bounds.Height()) + 1,
			fBackingStore->BytesPerRow(), fPending.data(),
			static_cast<int32>(fPending.size()));
	}
	fPending.clear();
}


void
BWindow::_ResizeBackingStore()
{
	BRect frame = Frame();
	int32 width = PixelCount(frame.Width());
	int32 height = PixelCount(frame.Height());
	if (fBackingStore != NULL) {
		BRect bounds = fBackingStore->Bounds();
		if (static_cast<int32>(bounds.Width()) + 1 == width
			&& static_cast<int32>(bounds.Height()) + 1 == height)
			return;
	}
	delete fPainter;
	fPainter = NULL;
	delete fBackingStore;
	fBackingStore = new BBitmap(BRect(0, 0, width - 1, height - 1), B_RGBA32);
	if (!fBackingStore->IsValid()) {
		delete fBackingStore;
		fBackingStore = NULL;
		return;
	}
	memset(fBackingStore->Bits(), 0xff, static_cast<size_t>(fBackingStore->BitsLength()));
	fPainter = new BPrivate::Painter(static_cast<uint8*>(fBackingStore->Bits()), width,
		height, fBackingStore->BytesPerRow());
	fPending.clear();
}


// #pragma mark - properties


const char*
BWindow::Title() const
{
	return fTitle.String();
}


void
BWindow::SetTitle(const char* title)
{
	fTitle = title != NULL ? title : "";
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


// #pragma mark - keyboard


void
BWindow::SetDefaultButton(BButton* button)
{
	// Only recorded here: the button draws its own default look (BButton::MakeDefault).
	fDefaultButton = button;
}


BButton*
BWindow::DefaultButton() const
{
	return static_cast<BButton*>(fDefaultButton);
}


void
BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message)
{
	AddShortcut(key, modifiers, message, NULL);
}


void
BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target)
{
	if (message == NULL)
		return;
	if (key < 128)
		key = static_cast<uint32>(tolower(static_cast<int>(key)));
	RemoveShortcut(key, modifiers);
	fShortcuts.push_back({key, modifiers | B_COMMAND_KEY, message, target});
}


void
BWindow::RemoveShortcut(uint32 key, uint32 modifiers)
{
	if (key < 128)
		key = static_cast<uint32>(tolower(static_cast<int>(key)));
	const uint32 kRelevant = B_SHIFT_KEY | B_CONTROL_KEY | B_OPTION_KEY;
	for (auto it = fShortcuts.begin(); it != fShortcuts.end(); ++it) {
		if (it->key == key && (it->modifiers & kRelevant) == (modifiers & kRelevant)) {
			delete it->message;
			fShortcuts.erase(it);
			return;
		}
	}
}


bool
BWindow::HasShortcut(uint32 key, uint32 modifiers)
{
	if (key < 128)
		key = static_cast<uint32>(tolower(static_cast<int>(key)));
	const uint32 kRelevant = B_SHIFT_KEY | B_CONTROL_KEY | B_OPTION_KEY;
	for (const Shortcut& shortcut : fShortcuts) {
		if (shortcut.key == key && (shortcut.modifiers & kRelevant) == (modifiers & kRelevant))
			return true;
	}
	return false;
}


BMenuBar*
BWindow::KeyMenuBar() const
{
	return fKeyMenuBar;
}


void
BWindow::SetKeyMenuBar(BMenuBar* bar)
{
	fKeyMenuBar = bar;
}


// #pragma mark - private access


int32
BPrivate::WindowAccess::Surface(const BWindow* window)
{
	return window != NULL ? window->fSurface : -1;
}


const BBitmap*
BPrivate::WindowAccess::BackingStore(const BWindow* window)
{
	return window != NULL ? window->fBackingStore : NULL;
}


bool
BPrivate::WindowAccess::PressDefaultButton(BWindow* window, BMessage*)
{
	if (window == NULL || window->fDefaultButton == NULL)
		return false;
	const char enter[2] = {B_ENTER, '\0'};
	window->fDefaultButton->KeyDown(enter, 1);
	return true;
}


void
BPrivate::WindowAccess::SetDefaultButtonView(BWindow* window, BView* view)
{
	if (window != NULL)
		window->fDefaultButton = view;
}


BWindow*
BPrivate::WindowAccess::BlockingModalWindow()
{
	std::lock_guard<std::mutex> lock(sModalLock);
	return sShownModals.empty() ? NULL : sShownModals.back();
}

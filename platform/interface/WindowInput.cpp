/*
 * Takes the messages that reach a window and turns them into hook calls on the window and its
 * views. DispatchMessage comes first: it drops input while another window is modal, lets
 * _HandleWindowMessage handle mouse, key, geometry, activation and pulse messages, hands the rest
 * to BLooper, and then repaints what the handlers invalidated. Mouse handling keeps the view under
 * the pointer in fMouseView and a view that holds the mouse in fMaskView; keys go by way of
 * shortcuts and Tab to fFocus. These are plain pointers that hooks can make stale, so
 * _ViewDetached clears them and loops check a view's fWindow before calling it.
 */
#include <Window.h>

#include <AppDefs.h>
#include <Message.h>
#include <MessageRunner.h>
#include <Messenger.h>
#include <View.h>

#include <DisplayBackend.h>
#include <Painter.h>
#include <ViewPrivate.h>
#include <WindowPrivate.h>

#include <algorithm>
#include <cctype>
#include <cstring>

using BPrivate::Display;
using BPrivate::kUpdateMessage;
using BPrivate::ViewAccess;

namespace {

// Modal-app windows now on screen: they take the input of every other window.
std::mutex sModalLock;
// In the order they were added; the last one is what a click on a blocked window brings forward.
// Guarded by sModalLock. The pointers are not owned, so a window has to be removed before it is
// destroyed.
std::vector<BWindow*> sShownModals;


bool
IsKeyMessage(uint32 what)
{
	return what == B_KEY_DOWN || what == B_KEY_UP || what == B_UNMAPPED_KEY_DOWN
		|| what == B_UNMAPPED_KEY_UP;
}


bool
IsInputMessage(uint32 what)
{
	return IsKeyMessage(what) || what == B_MOUSE_DOWN || what == B_MOUSE_UP
		|| what == B_MOUSE_MOVED || what == B_MOUSE_WHEEL_CHANGED;
}


// Shortcuts match a letter in either case, and only the modifiers beside Command (which
// every shortcut needs).
void
NormalizeShortcut(uint32* key, uint32* modifiers)
{
	// Keys from 128 up stay as they are, which also keeps tolower() within its valid range. 'S'
	// (83) becomes 's' (115), so both find the same shortcut.
	if (*key < 128)
		*key = static_cast<uint32>(tolower(static_cast<int>(*key)));
	*modifiers &= B_SHIFT_KEY | B_CONTROL_KEY | B_OPTION_KEY;
}

}	// namespace


void
BPrivate::AddShownModal(BWindow* window)
{
	std::lock_guard<std::mutex> lock(sModalLock);
	// A window added twice keeps its first place in the order.
	if (std::find(sShownModals.begin(), sShownModals.end(), window) == sShownModals.end())
		sShownModals.push_back(window);
}


void
BPrivate::RemoveShownModal(BWindow* window)
{
	std::lock_guard<std::mutex> lock(sModalLock);
	sShownModals.erase(std::remove(sShownModals.begin(), sShownModals.end(), window),
		sShownModals.end());
}


// #pragma mark - messages


void
BWindow::DispatchMessage(BMessage* message, BHandler* target)
{
	if (message == NULL)
		return;
	// The old value is put back at the end, so a nested dispatch does not end the outer one's
	// state. While the flag is set, _Invalidate only collects rectangles and posts nothing.
	bool wasDispatching = fDispatching;
	fDispatching = true;

	// Keys aimed at the focus view still go through the window's key handling.
	bool toWindow = target == NULL || target == this
		|| (IsKeyMessage(message->what) && target == fFocus);
	// The input test comes first because _IsBlockedByModal may also activate the modal window. An
	// update message has no handler of its own: clearing fUpdatePosted lets a later _Invalidate
	// post again, and the _Update() below does the painting.
	if (IsInputMessage(message->what) && _IsBlockedByModal(message)) {
		// Dropped: the modal window has the input.
	} else if (message->what == kUpdateMessage)
		fUpdatePosted = false;
	else if (!toWindow || !_HandleWindowMessage(message))
		BLooper::DispatchMessage(message, target);

	// Runs for dropped messages too, and gathers whatever one message invalidated into a single
	// repaint.
	if (!fQuitting)
		_Update();
	fDispatching = wasDispatching;
}


// True means the message is used up; false makes DispatchMessage pass it on to BLooper.
bool
BWindow::_HandleWindowMessage(BMessage* message)
{
	switch (message->what) {
		case B_MOUSE_DOWN:
		case B_MOUSE_UP:
		case B_MOUSE_MOVED:
			_HandleMouse(message);
			return true;

		case B_MOUSE_WHEEL_CHANGED:
			_HandleWheel(message);
			return true;

		case B_KEY_DOWN:
		case B_KEY_UP:
		case B_UNMAPPED_KEY_DOWN:
		case B_UNMAPPED_KEY_UP:
			_HandleKey(message);
			return true;

		case B_WINDOW_ACTIVATED:
		{
			bool active = false;
			if (message->FindBool("active", &active) == B_OK)
				_Activated(active);
			return true;
		}

		case B_WINDOW_MOVED:
			_HandleMoved(message);
			return true;

		case B_WINDOW_RESIZED:
			_HandleResized(message);
			return true;

		case B_SCREEN_CHANGED:
		{
			// A display whose scale changed (a window moved to a denser screen) draws the
			// whole window again at the new one.
			if (fPainter != NULL && fPainter->Scale() != Display()->Scale()) {
				// This replaces the painter and its pixels, so the dirty rectangles gathered so
				// far are dropped in favour of the whole window.
				_ResizeBackingStore();
				fDirty.clear();
				_Invalidate(Bounds());
			}
			BRect frame = message->GetRect("frame", Display()->ScreenFrame());
			int32 mode = message->GetInt32("mode", B_RGB32);
			ScreenChanged(frame, static_cast<color_space>(mode));
			return true;
		}

		case B_WORKSPACE_ACTIVATED:
			WorkspaceActivated(message->GetInt32("workspace", 0),
				message->GetBool("active", true));
			return true;

		case B_ZOOM:
			Zoom();
			return true;

		case B_MINIMIZE:
			Minimize(message->GetBool("minimize", true));
			return true;

		case B_PULSE:
			_PulseViews();
			return true;

		default:
			return false;
	}
}


// The wheel turns whatever is under the pointer, or the view that holds the mouse.
void
BWindow::_HandleWheel(BMessage* message)
{
	// Uses the position _HandleMouse last recorded, not one from the wheel message.
	BView* view = fMaskView != nullptr ? fMaskView : _ViewAt(fTopView, fMousePoint);
	if (view != nullptr && view != fTopView)
		view->MessageReceived(message);
}


// A move the display reports; one the window made itself already set the frame.
void
BWindow::_HandleMoved(BMessage* message)
{
	BPoint where;
	if (message->FindPoint("where", &where) != B_OK)
		return;
	// The lock covers only the change to fFrame and is released before the FrameMoved() hook runs.
	if (!message->GetBool("be:internal", false)) {
		std::lock_guard<std::mutex> lock(fStateLock);
		fFrame.OffsetTo(where);
	}
	FrameMoved(Frame().LeftTop());
}


// A resize from outside goes through ResizeTo; one the window made itself is only told.
void
BWindow::_HandleResized(BMessage* message)
{
	float width = 0;
	float height = 0;
	if (message->FindFloat("width", &width) != B_OK
		|| message->FindFloat("height", &height) != B_OK)
		return;
	if (!message->GetBool("be:internal", false))
		ResizeTo(width, height);
	else
		FrameResized(width, height);
}


void
BWindow::_PulseViews()
{
	std::vector<BView*> views;
	ViewAccess::CollectTree(fTopView, views);
	for (BView* view : views) {
		// A Pulse() may add or remove views.
		if (view->fWindow == this && (view->Flags() & B_PULSE_NEEDED) != 0)
			view->Pulse();
	}
}


void
BWindow::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}


bool
BWindow::_IsBlockedByModal(BMessage* message)
{
	// Windows with a modal feel are never blocked, not even by a modal shown after them.
	if (fFeel == B_MODAL_APP_WINDOW_FEEL || fFeel == B_MODAL_ALL_WINDOW_FEEL)
		return false;
	// Held until the return, so the last window cannot leave the list while its fSurface is being
	// used.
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
	// The window position has its own field because "where" is overwritten below with view
	// coordinates.
	if (message->FindPoint("be:window_where", &where) != B_OK) {
		if (message->FindPoint("where", &where) != B_OK)
			return;
	}
	int32 buttons = 0;
	// Without a "buttons" field, a release counts as all buttons up, and other messages keep the
	// last known state.
	if (message->FindInt32("buttons", &buttons) != B_OK)
		buttons = message->what == B_MOUSE_UP ? 0 : static_cast<int32>(fMouseButtons);
	fMousePoint = where;
	fMouseButtons = static_cast<uint32>(buttons);

	BView* view = fMaskView;
	if (view == NULL)
		view = _ViewAt(fTopView, where);

	BPoint viewWhere = where;
	if (view != NULL) {
		// With the pointer at (50, 40) in the window and the view's offset at (30, 10), the view
		// is told (20, 30).
		viewWhere = where - ViewAccess::WindowOffset(view);
		if (message->ReplacePoint("where", viewWhere) != B_OK)
			message->AddPoint("where", viewWhere);
		if (message->ReplacePoint("be:view_where", viewWhere) != B_OK)
			message->AddPoint("be:view_where", viewWhere);
	}

	switch (message->what) {
		case B_MOUSE_DOWN:
			if (view != NULL) {
				// A press can arrive on a new view with no move before it, so the old view is told
				// here that the pointer left. While a view holds the mouse, no such switch is
				// made.
				if (fMouseView != view && fMouseView != NULL && fMaskView == NULL) {
					BView* old = fMouseView;
					fMouseView = view;
					old->fMouseInside = false;
					old->MouseMoved(where - ViewAccess::WindowOffset(old), B_EXITED_VIEW, NULL);
				}
				fMouseView = view;
				// Tested, not assumed: a view that holds the mouse also gets presses made outside
				// it.
				view->fMouseInside = view->Bounds().Contains(viewWhere);
				view->MouseDown(viewWhere);
			}
			break;

		case B_MOUSE_MOVED:
		{
			if (fMaskView != NULL) {
				bool inside = view->Bounds().Contains(viewWhere);
				// Dragging out of the holder gives B_EXITED_VIEW once, then B_OUTSIDE_VIEW until
				// the pointer returns, which gives B_ENTERED_VIEW.
				uint32 transit = inside
					? (view->fMouseInside ? B_INSIDE_VIEW : B_ENTERED_VIEW)
					: (view->fMouseInside ? B_EXITED_VIEW : B_OUTSIDE_VIEW);
				view->fMouseInside = inside;
				view->MouseMoved(viewWhere, transit, NULL);
				break;
			}
			// The old view hears of the exit before the new one hears of the entry. Clearing
			// fMouseView first makes the transit below come out as B_ENTERED_VIEW.
			if (fMouseView != NULL && fMouseView != view) {
				BView* old = fMouseView;
				fMouseView = NULL;
				old->fMouseInside = false;
				old->MouseMoved(where - ViewAccess::WindowOffset(old), B_EXITED_VIEW, NULL);
			}
			// The old view's hook may have taken this view out of the window.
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
			// The hold lasts until the last button is up: with two pressed, releasing one keeps
			// it. MouseUp() has run by now and may itself have ended the hold, hence the second
			// test.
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

	// Releases go straight to the focus view; shortcuts and Tab act on presses only.
	if (message->what == B_KEY_UP || message->what == B_UNMAPPED_KEY_UP) {
		if (fFocus != NULL)
			fFocus->KeyUp(bytes, numBytes);
		return;
	}

	// A Command key that matches no shortcut carries on below as an ordinary key.
	if ((mods & B_COMMAND_KEY) != 0 && _HandleShortcut(message))
		return;

	// Shift only reverses the direction; with Command, Control or Option, Tab is left to the focus
	// view. It also goes there when no view is navigable.
	if (numBytes == 1 && bytes[0] == B_TAB
		&& (mods & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) == 0) {
		if (_HandleTab((mods & B_SHIFT_KEY) != 0))
			return;
	}

	if (fFocus != NULL) {
		fFocus->KeyDown(bytes, numBytes);
		return;
	}
	// Reached only when no view has the focus, so a focused view gets Enter itself.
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
		// The cast keeps a byte of 0x80 or more from being sign-extended into a huge key.
		key = static_cast<uint8>(bytes[0]);
	}
	uint32 mods = static_cast<uint32>(message->GetInt32("modifiers", 0));
	int32 index = _FindShortcut(key, mods);
	if (index < 0)
		return false;
	const Shortcut& shortcut = fShortcuts[index];
	BHandler* target = shortcut.target != NULL ? shortcut.target : this;
	BLooper* looper = target->Looper();
	// The shortcut did match, so the key is used up even though its target has no looper to post
	// to.
	if (looper == NULL)
		return true;
	// The stored message is kept unchanged for the next press; only the copy gets "when".
	BMessage copy(*shortcut.message);
	copy.AddInt64("when", message->GetInt64("when", system_time()));
	looper->PostMessage(&copy, target);
	return true;
}


// Normalizes its own copies, so callers may pass raw values. The index holds only until fShortcuts
// next changes.
int32
BWindow::_FindShortcut(uint32 key, uint32 modifiers) const
{
	NormalizeShortcut(&key, &modifiers);
	for (size_t i = 0; i < fShortcuts.size(); i++) {
		if (fShortcuts[i].key == key && fShortcuts[i].modifiers == modifiers)
			return static_cast<int32>(i);
	}
	return -1;
}


bool
BWindow::_HandleTab(bool backwards)
{
	std::vector<BView*> navigable;
	ViewAccess::CollectTree(fTopView, navigable, true);
	navigable.erase(std::remove_if(navigable.begin(), navigable.end(), [](BView* view) {
		return (view->Flags() & (B_NAVIGABLE | B_NAVIGABLE_JUMP)) == 0;
	}), navigable.end());
	if (navigable.empty())
		return false;

	// With views A, B and C, Tab on C wraps to A and Shift-Tab on A wraps to C. If the focus is
	// not in the list, the walk starts at the first view, or at the last when going backwards.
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


// Finds the deepest visible view at a point. In the recursion windowPoint is relative to the
// parent, not the window: (50, 40) in a view whose frame starts at (30, 10) becomes (20, 30) for
// its children. A child sticking out of its parent is not found there, as the parent's frame is
// tested first.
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


// Any new field that remembers a view of this window needs clearing here as well, or it would
// outlive the view's stay in the window.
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
	if (fPainterView == view)
		_ForgetPainterView();
}


void
BWindow::_Activated(bool active)
{
	{
		std::lock_guard<std::mutex> lock(fStateLock);
		// Repeated reports of the same state end here, so the hooks run only on a change, and
		// without the lock held.
		if (fActive == active)
			return;
		fActive = active;
	}
	WindowActivated(active);
	std::vector<BView*> views;
	ViewAccess::CollectTree(fTopView, views);
	for (BView* view : views) {
		if (view->fWindow == this)
			view->WindowActivated(active);
	}
}


// Keeps a pulse runner only while the window runs, the rate is above zero and at least one view
// has B_PULSE_NEEDED. An existing runner is left as it is, whatever fPulseRate now says.
void
BWindow::_UpdatePulse()
{
	bool needed = false;
	if (fRunning && !fQuitting && fPulseRate > 0) {
		std::vector<BView*> views;
		ViewAccess::CollectTree(fTopView, views);
		needed = std::any_of(views.begin(), views.end(), [](BView* view) {
			return (view->Flags() & B_PULSE_NEEDED) != 0;
		});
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


// #pragma mark - keyboard


// SetDefaultButton and DefaultButton, which know BButton, are the controls kit's
// (controls/DefaultButton.cpp); here the default button is only the view Enter goes to.


void
BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message)
{
	AddShortcut(key, modifiers, message, NULL);
}


// Takes ownership of message, which RemoveShortcut deletes, so it has to come from new. A NULL
// target means the window itself, chosen when the key is pressed.
void
BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target)
{
	if (message == NULL)
		return;
	// Leaves at most one shortcut for a key and its modifiers, so _FindShortcut can stop at the
	// first match.
	RemoveShortcut(key, modifiers);
	NormalizeShortcut(&key, &modifiers);
	fShortcuts.push_back({key, modifiers, message, target});
}


void
BWindow::RemoveShortcut(uint32 key, uint32 modifiers)
{
	int32 index = _FindShortcut(key, modifiers);
	if (index >= 0) {
		delete fShortcuts[index].message;
		fShortcuts.erase(fShortcuts.begin() + index);
	}
}


bool
BWindow::HasShortcut(uint32 key, uint32 modifiers)
{
	return _FindShortcut(key, modifiers) >= 0;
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


bool
BPrivate::WindowAccess::PressDefaultButton(BWindow* window, BMessage*)
{
	// Unlike Enter in _HandleKey, this presses the button even when another view has the focus;
	// false tells the caller there was none.
	if (window == NULL || window->fDefaultButton == NULL)
		return false;
	const char enter[2] = {B_ENTER, '\0'};
	window->fDefaultButton->KeyDown(enter, 1);
	return true;
}


// Stores the pointer without owning it; NULL clears the default button, and _ViewDetached does so
// when the view leaves.
void
BPrivate::WindowAccess::SetDefaultButtonView(BWindow* window, BView* view)
{
	if (window != NULL)
		window->fDefaultButton = view;
}


BView*
BPrivate::WindowAccess::DefaultButtonView(BWindow* window)
{
	return window != NULL ? window->fDefaultButton : NULL;
}

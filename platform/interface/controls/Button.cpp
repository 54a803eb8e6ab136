/*
 * Turns mouse and key input into presses of a push button and passes its state to ControlLook for
 * painting. MouseDown starts tracking, MouseMoved then shows through the value whether the pointer
 * is still over the button, and MouseUp invokes only if the release falls inside. The default
 * state is kept in fDefault as well as in the window, because a button can be made default before
 * it has a window.
 */
#include <Button.h>

#include <Message.h>
#include <Window.h>

#include "ControlLook.h"

using namespace BPrivate;


BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags),
	fDefault(false),
	fHover(false)
{
}


BButton::BButton(const char* label, BMessage* message)
	:
	BControl(BRect(0, 0, 74, 24), NULL, label, message, B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW | B_NAVIGABLE),
	fDefault(false),
	fHover(false)
{
	// Called from a constructor, virtual calls end at BButton's versions, so a subclass's own
	// GetPreferredSize() has no say in this first size.
	ResizeToPreferred();
}


BButton::~BButton()
{
	// The window must not keep a pointer to a deleted button.
	BWindow* window = Window();
	if (window != NULL && window->DefaultButton() == this)
		window->SetDefaultButton(NULL);
}


void
BButton::Draw(BRect)
{
	uint32 flags = 0;
	if (Value() == B_CONTROL_ON)
		flags |= ControlLook::BUTTON_PRESSED;
	if (!IsEnabled())
		flags |= ControlLook::BUTTON_DISABLED;
	if (IsFocus())
		flags |= ControlLook::BUTTON_FOCUSED;
	if (fDefault)
		flags |= ControlLook::BUTTON_DEFAULT;
	if (fHover)
		flags |= ControlLook::BUTTON_HOVER;
	ControlLook::DrawButton(this, Bounds(), Label(), flags, LowColor());
}


void
BButton::MouseDown(BPoint where)
{
	// No MakeFocus here: a click on a button leaves the keyboard focus where it was, so
	// a text field keeps it.
	if (!IsEnabled())
		return;
	SetTracking(true);
	// Asks for pointer events outside the view too, so the drag and the release still arrive after
	// the pointer has left the button.
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
	SetValue(Bounds().Contains(where) ? B_CONTROL_ON : B_CONTROL_OFF);
}


void
BButton::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	bool inside = Bounds().Contains(where)
		&& transit != B_EXITED_VIEW && transit != B_OUTSIDE_VIEW;
	if (IsTracking()) {
		SetValue(inside ? B_CONTROL_ON : B_CONTROL_OFF);
	} else if (inside != fHover && IsEnabled()) {
		// Hover changes only when no press is under way; during one, the value alone follows the
		// pointer.
		fHover = inside;
		Invalidate();
	}
	BControl::MouseMoved(where, transit, dragMessage);
}


void
BButton::MouseUp(BPoint where)
{
	if (!IsTracking())
		return;
	SetTracking(false);
	bool inside = Bounds().Contains(where);
	// Released before Invoke(), so the message that BControl::Invoke() builds carries
	// B_CONTROL_OFF as its "be:value".
	SetValue(B_CONTROL_OFF);
	if (inside) {
		fHover = true;
		Invoke();
	}
}


void
BButton::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER) && IsEnabled()) {
		// Pressed from the keyboard: a short press without waiting.
		Invoke();
		return;
	}
	BControl::KeyDown(bytes, numBytes);
}


void
BButton::AttachedToWindow()
{
	BControl::AttachedToWindow();
	// Makes up for a MakeDefault(true) that found no window to tell.
	if (fDefault)
		Window()->SetDefaultButton(this);
}


void
BButton::DetachedFromWindow()
{
	BWindow* window = Window();
	if (window != NULL && window->DefaultButton() == this)
		window->SetDefaultButton(NULL);
	BControl::DetachedFromWindow();
}


void
BButton::MakeFocus(bool focused)
{
	BControl::MakeFocus(focused);
}


void
BButton::MakeDefault(bool flag)
{
	if (flag == fDefault)
		return;
	// Set before the calls below, so a nested MakeDefault() with the same flag returns at once.
	fDefault = flag;
	BWindow* window = Window();
	if (window != NULL) {
		if (flag) {
			BButton* old = window->DefaultButton();
			if (old != NULL && old != this)
				old->MakeDefault(false);
			// By now the old button's MakeDefault(false) may have cleared the window's default, so
			// it is read again rather than taken from old.
			if (window->DefaultButton() != this)
				window->SetDefaultButton(this);
		} else if (window->DefaultButton() == this) {
			window->SetDefaultButton(NULL);
		}
	}
	Invalidate();
}


bool
BButton::IsDefault() const
{
	return fDefault;
}


void
BButton::SetLabel(const char* label)
{
	BControl::SetLabel(label);
}


void
BButton::GetPreferredSize(float* width, float* height)
{
	BFont font;
	GetFont(&font);
	ControlLook::ButtonSize(font, Label(), width, height);
}


void
BButton::ResizeToPreferred()
{
	BControl::ResizeToPreferred();
}


status_t
BButton::Invoke(BMessage* message)
{
	return BControl::Invoke(message);
}

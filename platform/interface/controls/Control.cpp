/*
 * Holds the label, value, enabled and tracking state of a control and sends its message when it is
 * invoked. The setters for label, value and enabled state ask for a redraw only when something
 * really changes, so subclasses can call them freely from event handlers. Painting is left to
 * subclasses, which read the state back through the getters.
 */
#include <Control.h>

#include <Message.h>
#include <OS.h>
#include <Window.h>

#include "ControlLook.h"


BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	BInvoker(message, NULL, NULL),
	fLabel(label != NULL ? label : ""),
	fValue(B_CONTROL_OFF),
	fEnabled(true),
	fTracking(false),
	fFocusChanging(false)
{
}


BControl::~BControl()
{
}


void
BControl::AttachedToWindow()
{
	// Controls sit on their parent's background.
	BPrivate::ControlLook::SetParentBackground(this);

	// A target chosen before attaching is kept; without a valid one, messages go to the window.
	if (!Messenger().IsValid())
		SetTarget(Window());
	BView::AttachedToWindow();
}


void
BControl::DetachedFromWindow()
{
	BView::DetachedFromWindow();
}


void
BControl::MakeFocus(bool focused)
{
	// The window tells the old focus view after it moved the focus, so IsFocus() may
	// already be false here: always redraw.
	fFocusChanging = true;
	BView::MakeFocus(focused);
	fFocusChanging = false;
	Invalidate();
}


void
BControl::WindowActivated(bool active)
{
	if (IsFocus())
		Invalidate();
	BView::WindowActivated(active);
}


void
BControl::SetLabel(const char* label)
{
	// NULL counts as an empty label, as in the constructor.
	if (label == NULL)
		label = "";
	if (fLabel == label)
		return;
	fLabel = label;
	Invalidate();
}


const char*
BControl::Label() const
{
	return fLabel.String();
}


void
BControl::SetValue(int32 value)
{
	if (value == fValue)
		return;
	fValue = value;
	Invalidate();
}


int32
BControl::Value() const
{
	return fValue;
}


void
BControl::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	// Changed before the focus is given up, so whatever MakeFocus() sets off already sees the
	// control as disabled.
	fEnabled = enabled;
	if (!enabled && IsFocus())
		MakeFocus(false);
	Invalidate();
}


bool
BControl::IsEnabled() const
{
	return fEnabled;
}


void
BControl::GetPreferredSize(float* width, float* height)
{
	BView::GetPreferredSize(width, height);
}


void
BControl::ResizeToPreferred()
{
	BView::ResizeToPreferred();
}


status_t
BControl::Invoke(BMessage* message)
{
	if (message == NULL)
		message = Message();
	if (message == NULL)
		return B_BAD_VALUE;

	// The fields go into a copy; added to the stored message, they would pile up with each
	// invocation.
	BMessage copy(*message);
	copy.AddInt64("when", system_time());
	copy.AddPointer("source", this);
	copy.AddInt32("be:value", fValue);
	return BInvoker::Invoke(&copy);
}


bool
BControl::IsFocusChanging() const
{
	return fFocusChanging;
}


bool
BControl::IsTracking() const
{
	return fTracking;
}


void
BControl::SetTracking(bool state)
{
	fTracking = state;
}


void
BControl::SetValueNoUpdate(int32 value)
{
	// Asks for no redraw, unlike SetValue(); the caller has to see to that.
	fValue = value;
}

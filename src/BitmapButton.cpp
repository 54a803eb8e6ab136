/*
 * Draws a button from up to five bitmaps, chosen by enabled state, value and focus, with a plain
 * outline where a needed image is missing. The setters swap images, delete the old ones if the
 * button owns them, and ask for a redraw only in states that the new images can affect.
 */
#include "BitmapButton.h"

#include <Bitmap.h>
#include <InterfaceDefs.h>


BitmapButton::BitmapButton(const BRect& frame, const char* name, BBitmap* up, BBitmap* down,
	BMessage* message, bool owns, const int32& resizingMode, const int32& flags)
	:
	BButton(frame, name, "", message, static_cast<uint32>(resizingMode),
		static_cast<uint32>(flags)),
	fOwns(owns),
	fUp(up),
	fDown(down),
	fDisabled(NULL),
	fUpFocus(NULL),
	fDownFocus(NULL)
{
}


BitmapButton::~BitmapButton()
{
	// One flag covers all five images, so with it set each must be a separate heap object that
	// nobody else deletes.
	if (fOwns) {
		delete fUp;
		delete fDown;
		delete fDisabled;
		delete fUpFocus;
		delete fDownFocus;
	}
}


void
BitmapButton::SetBitmaps(BBitmap* up, BBitmap* down)
{
	if (fOwns) {
		delete fUp;
		delete fDown;
	}
	fUp = up;
	fDown = down;
	// A disabled button shows neither of these images, so it needs no redraw.
	if (IsEnabled())
		Invalidate();
}


BBitmap*
BitmapButton::UpBitmap()
{
	return fUp;
}


BBitmap*
BitmapButton::DownBitmap()
{
	return fDown;
}


void
BitmapButton::SetDisabledBitmap(BBitmap* bitmap)
{
	if (fOwns)
		delete fDisabled;
	fDisabled = bitmap;
	if (!IsEnabled())
		Invalidate();
}


BBitmap*
BitmapButton::DisabledBitmap() const
{
	return fDisabled;
}


// The focus image the current state would draw, or null when no focus image is involved.
BBitmap*
BitmapButton::_Shown() const
{
	if (!IsEnabled() || !IsFocus())
		return NULL;
	return Value() == B_CONTROL_ON ? fDownFocus : fUpFocus;
}


void
BitmapButton::SetFocusBitmaps(BBitmap* up, BBitmap* down)
{
	// Taken before the members change, as it is compared with the new choice below.
	BBitmap* before = _Shown();
	if (fOwns) {
		delete fUpFocus;
		delete fDownFocus;
	}
	fUpFocus = up;
	fDownFocus = down;
	// Redrawn only when the picture on screen changes: a focused, enabled button whose
	// current focus image was replaced.
	if (IsEnabled() && IsFocus() && _Shown() != before)
		Invalidate();
}


BBitmap*
BitmapButton::UpFocusBitmap()
{
	return fUpFocus;
}


BBitmap*
BitmapButton::DownFocusBitmap()
{
	return fDownFocus;
}


void
BitmapButton::ResizeToPreferred()
{
	// The first image present decides, in the order up, down, disabled. Focus images are not
	// considered, and with none of the three the size stays as it is.
	BBitmap* image = fUp != NULL ? fUp : (fDown != NULL ? fDown : fDisabled);
	if (image == NULL)
		return;
	BRect r = image->Bounds();
	ResizeTo(r.right - r.left, r.bottom - r.top);
}


void
BitmapButton::Draw(BRect)
{
	BRect bounds = Bounds();

	if (!IsEnabled()) {
		if (fDisabled != NULL)
			DrawBitmap(fDisabled, BPoint(0, 0));
		else
			StrokeRect(bounds, B_SOLID_HIGH);
		return;
	}

	bool pressed = Value() == B_CONTROL_ON;
	BBitmap* image = pressed ? fDown : fUp;
	BBitmap* focusImage = pressed ? fDownFocus : fUpFocus;

	if (IsFocus()) {
		// A focus image replaces the normal one entirely. Without it, the normal image is drawn
		// with an outline in the navigation colour on top.
		if (focusImage != NULL) {
			DrawBitmap(focusImage, BPoint(0, 0));
			return;
		}
		if (image != NULL)
			DrawBitmap(image, BPoint(0, 0));
		SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
		StrokeRect(bounds, B_SOLID_HIGH);
		return;
	}

	if (image != NULL)
		DrawBitmap(image, BPoint(0, 0));
	else
		StrokeRect(bounds, B_SOLID_HIGH);
}

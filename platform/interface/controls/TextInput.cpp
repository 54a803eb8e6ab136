#include "TextInput.h"

#include <Message.h>
#include <TextControl.h>
#include <Window.h>
#include <WindowPrivate.h>

namespace BPrivate {

const int32 kMaxFieldBytes = 64 * 1024;


TextInput::TextInput(BRect frame, BTextControl* control)
	:
	BTextView(frame, "_input_", BRect(0, 0, frame.Width(), frame.Height()),
		B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE | B_PULSE_NEEDED | B_FRAME_EVENTS),
	fControl(control),
	fQuiet(false),
	fFocused(false)
{
	fSingleLine = true;
	SetWordWrap(false);
	// A one-line field has no use for megabytes of pasted text, and redrawing them on
	// every key would make typing crawl.
	SetMaxBytes(kMaxFieldBytes);
}


TextInput::~TextInput()
{
}


void
TextInput::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && bytes[0] == B_ENTER) {
		// The field's own message first, then the window's default button.
		if (fControl->IsEnabled())
			fControl->_Commit();
		BWindow* window = Window();
		if (window != NULL && window->CurrentMessage() != NULL) {
			BMessage key(*window->CurrentMessage());
			WindowAccess::PressDefaultButton(window, &key);
		}
		return;
	}
	if (numBytes == 1 && bytes[0] == B_TAB) {
		// Committing here too covers a window that moves the focus itself afterwards.
		fControl->_Commit();
		BTextView::KeyDown(bytes, numBytes);
		return;
	}
	BTextView::KeyDown(bytes, numBytes);
}


void
TextInput::MakeFocus(bool focused)
{
	// The window calls MakeFocus(false) after moving the focus away, so the change is
	// tracked here rather than read from IsFocus().
	BTextView::MakeFocus(focused);
	bool has = focused && IsFocus();
	if (has == fFocused)
		return;
	fFocused = has;
	if (has) {
		// Tabbing into a field selects its text, so typing replaces it.
		SelectAll();
	} else {
		Select(TextLength(), TextLength());
		fControl->_Commit();
	}
	fControl->_FocusChanged();
}


void
TextInput::MouseDown(BPoint where)
{
	if (!fControl->IsEnabled())
		return;
	BTextView::MouseDown(where);
}


void
TextInput::FrameResized(float width, float height)
{
	// Resized with its control: the text keeps filling the box.
	BTextView::FrameResized(width, height);
	fControl->_UpdateTextRect();
}


void
TextInput::SetTextQuietly(const char* text)
{
	fQuiet = true;
	SetText(text);
	fQuiet = false;
}


void
TextInput::InsertText(const char* text, int32 length, int32 offset,
	const text_run_array* runs)
{
	BTextView::InsertText(text, length, offset, runs);
	if (!fQuiet)
		fControl->_TextChanged();
}


void
TextInput::DeleteText(int32 fromOffset, int32 toOffset)
{
	int32 before = TextLength();
	BTextView::DeleteText(fromOffset, toOffset);
	if (!fQuiet && TextLength() != before)
		fControl->_TextChanged();
}

}	// namespace BPrivate

/*
 * Puts a label and a one-line TextInput side by side in one control and turns edits into messages.
 * The divider is the x position where the entry box begins; _EntryFrame derives the box from it
 * and _LayoutTextView fits the text view inside, so a change of divider or size must be followed
 * by the latter. TextInput reports back: _TextChanged notes an edit and sends the modification
 * message, _Commit sends the control's own message if there was an edit since the last commit, and
 * _FocusChanged redraws the box. Text set by the program goes in quietly and counts as no edit.
 */
#include <TextControl.h>

#include <Message.h>
#include <Window.h>

#include <algorithm>
#include <cmath>

#include "ControlLook.h"
#include "TextInput.h"

using namespace BPrivate;

namespace {

// Pixels between the label and the entry box when no divider was set.
const float kLabelGap = 6;
// The entry box's border and the ring inside it.
const float kEntryInset = 2;

}	// namespace


BTextControl::BTextControl(BRect frame, const char* name, const char* label, const char* text,
	BMessage* message, uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode,
		(flags & ~B_NAVIGABLE) | B_FRAME_EVENTS),
	fText(NULL),
	fModificationMessage(NULL),
	fLabelAlign(B_ALIGN_LEFT),
	fDivider(0),
	fDividerSet(false),
	fChanged(false)
{
	BFont font;
	GetFont(&font);
	if (label != NULL && label[0] != '\0')
		fDivider = std::ceil(font.StringWidth(label) + kLabelGap);

	// The caller's B_NAVIGABLE was kept from the control itself and goes to the text view, which
	// has it by default and loses it below if the caller did not ask for it. Otherwise tabbing
	// would stop twice at one field.
	fText = new TextInput(_EntryFrame().InsetByCopy(kEntryInset, kEntryInset), this);
	if ((flags & B_NAVIGABLE) == 0)
		fText->SetFlags(fText->Flags() & ~B_NAVIGABLE);
	AddChild(fText);
	_LayoutTextView();
	fText->SetTextQuietly(text != NULL ? text : "");
	fText->Select(0, 0);
}


BTextControl::~BTextControl()
{
	delete fModificationMessage;
}


BRect
BTextControl::_EntryFrame() const
{
	BFont font;
	GetFont(&font);
	BRect bounds = Bounds();
	float height = std::min(bounds.Height(), ControlLook::EntryHeight(font));
	return BRect(bounds.left + fDivider, bounds.top, bounds.right, bounds.top + height);
}


// A box too small for its insets still gives the text view a width and height of 1, so its frame
// never turns inside out. fText is NULL until the constructor has made it.
void
BTextControl::_LayoutTextView()
{
	if (fText == NULL)
		return;
	BRect frame = _EntryFrame().InsetByCopy(kEntryInset, kEntryInset);
	if (frame.Width() < 1)
		frame.right = frame.left + 1;
	if (frame.Height() < 1)
		frame.bottom = frame.top + 1;
	fText->MoveTo(frame.LeftTop());
	fText->ResizeTo(frame.Width(), frame.Height());
	_UpdateTextRect();
}


void
BTextControl::_UpdateTextRect()
{
	// One line, centred vertically, with a little room at the sides for the caret.
	BRect bounds = fText->Bounds();
	BFont font;
	fText->GetFontAndColor(&font, NULL);
	// With bounds 19 high, which is 20 pixels, and a line of 14, top is 3 and the text rect runs
	// from 3 to 16.
	float lineHeight = ControlLook::LineHeight(font);
	float top = std::floor((bounds.Height() + 1 - lineHeight) / 2);
	BRect rect(4, top, std::max(bounds.Width() - 4, 5.0f), top + lineHeight - 1);
	// TextInput::FrameResized comes here as well, so an unchanged rect must not cost another
	// layout and redraw.
	if (rect != fText->TextRect())
		fText->SetTextRect(rect);
}


void
BTextControl::SetText(const char* text)
{
	fText->SetTextQuietly(text != NULL ? text : "");
	if (fText->IsFocus())
		fText->SelectAll();
	// An edit the user had not committed is replaced by now, so a later Enter or loss of focus
	// sends nothing for it.
	fChanged = false;
}


const char*
BTextControl::Text() const
{
	return fText->Text();
}


BTextView*
BTextControl::TextView() const
{
	return fText;
}


void
BTextControl::SetModificationMessage(BMessage* message)
{
	delete fModificationMessage;
	fModificationMessage = message;
}


BMessage*
BTextControl::ModificationMessage() const
{
	return fModificationMessage;
}


void
BTextControl::SetAlignment(alignment label, alignment text)
{
	fLabelAlign = label;
	fText->SetAlignment(text);
	Invalidate();
}


void
BTextControl::GetAlignment(alignment* label, alignment* text) const
{
	if (label != NULL)
		*label = fLabelAlign;
	if (text != NULL)
		*text = fText->Alignment();
}


void
BTextControl::SetDivider(float position)
{
	fDivider = std::max(0.0f, std::floor(position + 0.5f));
	// From here on SetLabel leaves the divider alone instead of fitting it to the label.
	fDividerSet = true;
	_LayoutTextView();
	Invalidate();
}


float
BTextControl::Divider() const
{
	return fDivider;
}


void
BTextControl::Draw(BRect)
{
	BRect entry = _EntryFrame();
	rgb_color background = LowColor();
	ControlLook::DrawEntryBox(this, entry, fText->IsFocus(), IsEnabled(), background);

	const char* label = Label();
	if (label == NULL || label[0] == '\0' || fDivider <= 0)
		return;
	BFont font;
	GetFont(&font);
	float width = font.StringWidth(label);
	// With a divider at 60 there is room for 54: a label 40 wide starts at 14 when right-aligned,
	// at 7 when centred. One wider than the room starts at 0.
	float room = fDivider - kLabelGap;
	float x = 0;
	if (fLabelAlign == B_ALIGN_RIGHT)
		x = room - width;
	else if (fLabelAlign == B_ALIGN_CENTER)
		x = (room - width) / 2;
	x = std::floor(std::max(0.0f, x) + 0.5f);

	// The label shares its baseline with the text in the box.
	BRect textRect = fText->TextRect();
	BFont textFont;
	fText->GetFontAndColor(&textFont, NULL);
	font_height height;
	textFont.GetHeight(&height);
	// Rounds the ascent just as BTextView::Draw does, or the two baselines could differ by a
	// pixel.
	float baseline = fText->Frame().top + textRect.top + std::round(height.ascent);

	rgb_color color = ui_color(B_PANEL_TEXT_COLOR);
	if (!IsEnabled())
		color = ControlLook::Mix(color, background, 0.55f);
	SetHighColor(color);
	DrawString(label, BPoint(x, baseline));
}


void
BTextControl::MouseDown(BPoint where)
{
	// A click on the label or the box's border puts the caret into the box.
	if (!IsEnabled())
		return;
	if (!fText->IsFocus())
		fText->MakeFocus(true);
	(void)where;
}


void
BTextControl::AttachedToWindow()
{
	BControl::AttachedToWindow();
	if (!IsEnabled()) {
		fText->MakeEditable(false);
		fText->MakeSelectable(false);
	}
	_LayoutTextView();
}


void
BTextControl::MakeFocus(bool focused)
{
	fText->MakeFocus(focused);
}


void
BTextControl::SetLabel(const char* label)
{
	BControl::SetLabel(label);
	if (!fDividerSet) {
		BFont font;
		GetFont(&font);
		fDivider = label != NULL && label[0] != '\0'
			? std::ceil(font.StringWidth(label) + kLabelGap) : 0;
		_LayoutTextView();
	}
	Invalidate();
}


void
BTextControl::SetEnabled(bool enabled)
{
	if (enabled == IsEnabled())
		return;
	BControl::SetEnabled(enabled);
	// Losing the focus runs TextInput::MakeFocus, which commits a pending edit.
	if (!enabled && fText->IsFocus())
		fText->MakeFocus(false);
	fText->MakeEditable(enabled);
	fText->MakeSelectable(enabled);
	rgb_color fill = ui_color(B_DOCUMENT_BACKGROUND_COLOR);
	fText->SetViewColor(enabled ? fill : ControlLook::Mix(fill, LowColor(), 0.6f));
	rgb_color text = ui_color(B_DOCUMENT_TEXT_COLOR);
	if (!enabled)
		text = ControlLook::Mix(text, LowColor(), 0.55f);
	fText->SetFontAndColor(NULL, 0, &text);
	fText->Invalidate();
	Invalidate();
}


void
BTextControl::FrameResized(float width, float height)
{
	_LayoutTextView();
	Invalidate();
	BControl::FrameResized(width, height);
}


void
BTextControl::GetPreferredSize(float* width, float* height)
{
	BFont font;
	GetFont(&font);
	// An empty or short text still asks for the width of eight digits. With a divider at 48 and
	// text 100 wide the result is 48 + 100 + 10 + 2 = 160.
	float textWidth = std::max(font.StringWidth(Text()), font.StringWidth("0") * 8);
	if (width != NULL)
		*width = std::ceil(fDivider + textWidth + 2 * (kEntryInset + 3) + 2);
	if (height != NULL)
		*height = ControlLook::EntryHeight(font);
}


void
BTextControl::ResizeToPreferred()
{
	BControl::ResizeToPreferred();
	_LayoutTextView();
}


status_t
BTextControl::Invoke(BMessage* message)
{
	return BControl::Invoke(message);
}


// Typing over a selection comes here twice, once for the deletion and once for the insertion.
void
BTextControl::_TextChanged()
{
	fChanged = true;
	if (fModificationMessage != NULL)
		BControl::Invoke(fModificationMessage);
}


void
BTextControl::_Commit()
{
	if (!fChanged)
		return;
	// Cleared before the message goes out, so that a second commit, such as the loss of focus that
	// follows a Tab, finds nothing left to send.
	fChanged = false;
	Invoke();
}


void
BTextControl::_FocusChanged()
{
	// The focus mark is drawn by the control around the box.
	Invalidate(_EntryFrame());
}

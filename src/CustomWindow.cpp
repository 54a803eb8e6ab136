/*
 * Lets the user choose the size and mine count of a custom board. CheckValues corrects the fields
 * against limits taken from the screen and the current theme's tiles, width and height first,
 * because the mine limit follows from them. OK runs that check again, stores the fields in the
 * gCustom globals, tells the window titled "Talvane" to switch to the custom level and then closes
 * this one. Cancel and a plain Escape close it without touching the globals.
 */
#include "CustomWindow.h"

#include "GameStyle.h"
#include "Globals.h"

#include <Alert.h>
#include <Application.h>
#include <Bitmap.h>
#include <Button.h>
#include <InterfaceDefs.h>
#include <Messenger.h>
#include <Screen.h>
#include <String.h>
#include <TextControl.h>
#include <TextView.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const uint16 kSmallestSide = 6;

// The largest board allowed, counted in tiles.
struct Limits {
	uint16 maxWidth;
	uint16 maxHeight;
};

// A count of tiles as the field's globals hold it. A tile one pixel across would divide by
// zero: it counts as two pixels, so the quotient stays a number.
uint16
TileCount(double length, float tileSpan)
{
	// Fractions are dropped later: a length of 1727.1 and a span of 15 give 115.14, so 115 tiles.
	double count = length / std::max(1.0, static_cast<double>(tileSpan));
	// Written as a negation so that NaN, for which count > 0 is false, gives 0 as well.
	if (!(count > 0))
		return 0;
	// Capped before narrowing to 16 bits, where 70000 would wrap to 4464.
	return count >= 65535 ? 65535 : static_cast<uint16>(static_cast<int64>(count));
}

// The largest board that fits 90% of the screen with the window's chrome, in the current
// theme's tiles.
Limits
ComputeLimits()
{
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	BRect tile;
	BRect face;
	gGameStyle->GetDialogMetrics(&tile, &face);

	Limits limits;
	limits.maxWidth = TileCount((screen.right - screen.left) * 0.9, tile.right - tile.left);
	// The height also gives up 40 pixels and the height of the face; the width has no such
	// deduction.
	float available = static_cast<float>((screen.bottom - screen.top) * 0.9 - 20 - 20
		- (face.bottom - face.top));
	limits.maxHeight = TileCount(available, tile.bottom - tile.top);
	return limits;
}

}	// namespace


// Both pointers must be valid. The limits are worked out on each call, so they follow a change of
// screen or theme.
void
GetCustomBoardLimits(uint16* maxWidth, uint16* maxHeight)
{
	Limits limits = ComputeLimits();
	*maxWidth = limits.maxWidth;
	*maxHeight = limits.maxHeight;
}


namespace {

// The low 16 bits of the number, as the field's globals hold it.
uint16
ReadField(BTextControl* control)
{
	// Text without a leading number reads as 0, and 65546 reads as 10.
	return static_cast<uint16>(std::strtol(control->Text(), nullptr, 10));
}

void
SetField(BTextControl* control, uint32 value)
{
	char text[16];
	std::snprintf(text, sizeof(text), "%u", static_cast<unsigned>(value));
	control->SetText(text);
}

void
ShowAlert(const BString& text)
{
	BAlert* alert = new BAlert("Talvane", text.String(), "OK", nullptr, nullptr,
		B_WIDTH_AS_USUAL, B_INFO_ALERT);
	// Go() without an invoker returns once the alert is closed, and the alert frees itself, so
	// nothing is deleted here.
	alert->Go();
}

// Width or height: empty or below six becomes six silently; above the limit is lowered
// with an alert.
uint16
CheckSide(BTextControl* control, uint16 limit, const char* dimension)
{
	if (control->TextView()->TextLength() == 0)
		control->SetText("6");
	uint16 value = ReadField(control);
	if (value < kSmallestSide) {
		value = kSmallestSide;
		control->SetText("6");
	} else if (value > limit) {
		BString text("For your current screen size and theme, you can have a ");
		text << dimension << " of up to " << static_cast<uint32>(limit) << " tiles.";
		ShowAlert(text);
		SetField(control, limit);
		value = limit;
	}
	// The same value the field now holds, so the caller can work out the mine limit from it.
	return value;
}

BTextControl*
MakeField(BRect frame, const char* name, const char* label, uint16 value)
{
	char text[16];
	std::snprintf(text, sizeof(text), "%u", static_cast<unsigned>(value));
	return new BTextControl(frame, name, label, text, new BMessage(M_CHECK_VALUE),
		B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
}

}	// namespace

CustomWindow::CustomWindow()
	:
	ZWindow(BRect(100, 100, 300, 300), "Custom Level Settings", B_TITLED_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE, B_CURRENT_WORKSPACE)
{
	// A common filter sees key presses for whichever view has the focus, so Escape works from the
	// text fields too.
	AddCommonFilter(new EscapeCancelFilter());

	BView* background = GetBackgroundView();
	BRect r = Bounds().InsetByCopy(10, 10);

	fWidthControl = MakeField(r, "width", "Width: ", gCustomWidth);
	background->AddChild(fWidthControl);
	float preferredWidth;
	float preferredHeight;
	fWidthControl->GetPreferredSize(&preferredWidth, &preferredHeight);
	fWidthControl->ResizeTo(Bounds().Width() - 20, preferredHeight);
	// Measured on one label and reused for the other two fields, so that the text boxes line up.
	fWidthControl->SetDivider(fWidthControl->StringWidth("Height: ") + 5);
	MakeNumberBox(fWidthControl);

	r = fWidthControl->Frame();
	// Each row is placed from the one above, one field height plus 10 pixels further down.
	r.OffsetBy(0, r.Height() + 10);
	fHeightControl = MakeField(r, "height", "Height: ", gCustomHeight);
	background->AddChild(fHeightControl);
	fHeightControl->SetDivider(fWidthControl->Divider());
	MakeNumberBox(fHeightControl);

	r.OffsetBy(0, r.Height() + 10);
	fMinesControl = MakeField(r, "mines", "Mines: ", gCustomMines);
	background->AddChild(fMinesControl);
	fMinesControl->SetDivider(fWidthControl->Divider());
	MakeNumberBox(fMinesControl);

	// Sized for the longer label first, so both buttons come out equally wide.
	BButton* ok = new BButton(BRect(0, 0, 1, 1), "ok", "Cancel", new BMessage(M_SET_CUSTOM),
		B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW | B_NAVIGABLE);
	background->AddChild(ok);
	ok->ResizeToPreferred();
	ok->SetLabel("OK");
	float width = Bounds().Width();
	float height = Bounds().Height();
	ok->MoveTo(width - 10 - ok->Bounds().Width(), height - 10 - ok->Bounds().Height());
	ok->MakeDefault(true);

	BButton* cancel = new BButton(BRect(0, 0, 1, 1), "cancel", "Cancel",
		new BMessage(B_QUIT_REQUESTED), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM,
		B_WILL_DRAW | B_NAVIGABLE);
	background->AddChild(cancel);
	cancel->ResizeToPreferred();
	cancel->MoveTo(ok->Frame().left - 10 - cancel->Bounds().Width(), ok->Frame().top);

	// The height follows from the last field and leaves 10 pixels above and below the buttons.
	// They follow the bottom edge, so this resize moves them along.
	ResizeTo(width, fMinesControl->Frame().bottom + 20 + ok->Bounds().Height());

	MakeCenteredOnShow(true);
	fWidthControl->MakeFocus(true);
}

void
CustomWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case M_CHECK_VALUE:
			CheckValues();
			break;

		case M_SET_CUSTOM:
		{
			// Corrects the fields before they are copied into the globals, whether or not they
			// were checked earlier.
			CheckValues();
			gCustomWidth = ReadField(fWidthControl);
			gCustomHeight = ReadField(fHeightControl);
			gCustomMines = ReadField(fMinesControl);

			for (int32 i = 0; i < be_app->CountWindows(); i++) {
				BWindow* window = be_app->WindowAt(i);
				if (window != nullptr && BString(window->Title()) == "Talvane") {
					// The globals are already set when this message is posted, so the new values
					// are in place by the time it arrives. Only the first window with the title
					// gets it.
					BMessage setLevel(M_SET_DIFFICULTY);
					setLevel.AddInt32("level", DIFFICULTY_CUSTOM);
					window->PostMessage(&setLevel);
					break;
				}
			}
			PostMessage(B_QUIT_REQUESTED);
			break;
		}

		default:
			BWindow::MessageReceived(message);
			break;
	}
}

void
CustomWindow::CheckValues()
{
	Limits limits = ComputeLimits();

	uint16 width = CheckSide(fWidthControl, limits.maxWidth, "width");
	uint16 height = CheckSide(fHeightControl, limits.maxHeight, "height");
	// One tile must stay free of mines: a board of 10 by 8 allows 79.
	uint16 maxMines = static_cast<uint16>(width * height - 1);

	if (fMinesControl->TextView()->TextLength() == 0) {
		fMinesControl->SetText("1");
		return;
	}
	if (ReadField(fMinesControl) > maxMines) {
		BString text("For your chosen width and height, you can't have more than ");
		text << static_cast<uint32>(maxMines) << " mines.";
		ShowAlert(text);
		SetField(fMinesControl, maxMines);
	}
}

void
CustomWindow::MakeNumberBox(BTextControl* control)
{
	BTextView* textView = control->TextView();
	// The two ranges cover printable ASCII except the digits, 48 to 57. Codes below 32, such as
	// backspace, stay allowed so that the text can still be edited.
	for (uint32 c = 32; c <= 47; c++)
		textView->DisallowChar(c);
	for (uint32 c = 58; c <= 126; c++)
		textView->DisallowChar(c);
}

EscapeCancelFilter::EscapeCancelFilter()
	:
	BMessageFilter(B_PROGRAMMED_DELIVERY, B_ANY_SOURCE, B_KEY_DOWN)
{
}

filter_result
EscapeCancelFilter::Filter(BMessage* message, BHandler** target)
{
	int32 rawChar = 0;
	int32 modifierKeys = 0;
	message->FindInt32("raw_char", &rawChar);
	message->FindInt32("modifiers", &modifierKeys);

	const int32 kBlockingModifiers = B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY;
	// Escape with one of these modifiers passes through as an ordinary key. Lock keys are not in
	// the mask, so caps lock does not stop it from closing the window.
	if (rawChar == B_ESCAPE && (modifierKeys & kBlockingModifiers) == 0 && target != nullptr
		&& *target != nullptr && (*target)->Looper() != nullptr) {
		BMessenger messenger((*target)->Looper());
		// The request goes through the window's message queue instead of closing it in the middle
		// of dispatching a key, and the key press itself goes no further.
		messenger.SendMessage(B_QUIT_REQUESTED);
		return B_SKIP_MESSAGE;
	}
	return B_DISPATCH_MESSAGE;
}

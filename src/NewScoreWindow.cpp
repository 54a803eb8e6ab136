/*
 * Collects a name for a new best time and stores both when the window closes. The constructor
 * keeps the level and time and lays the controls out downwards, each placed from the frame of the
 * one above. The Close button sends B_QUIT_REQUESTED, so QuitRequested is where the record is set
 * and saved; until then this window leaves gBestTimes alone.
 */
#include "NewScoreWindow.h"

#include "Globals.h"
#include "Settings.h"

#include <Button.h>
#include <InterfaceDefs.h>
#include <String.h>
#include <TextControl.h>
#include <TextView.h>

namespace {

// Counted in bytes, not characters: 64 ASCII letters fit, but only 32 letters of two UTF-8 bytes
// each.
const int32 kMaxNameBytes = 64;

}	// namespace

NewScoreWindow::NewScoreWindow(uint16 time, int32 difficulty)
	:
	ZWindow(BRect(0, 0, 300, 300), "Talvane", B_TITLED_WINDOW, B_NOT_RESIZABLE,
		B_CURRENT_WORKSPACE),
	fDifficulty(difficulty),
	fTime(time)
{
	BView* background = GetBackgroundView();
	BRect r = Bounds().InsetByCopy(10, 10);

	fTextView = new BTextView(r, "textview", r, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
		B_WILL_DRAW | B_PULSE_NEEDED);
	background->AddChild(fTextView);
	fTextView->SetText("You have made a new best time! Please enter your name.");
	// The height comes from the wrapped text, so the text must be set first.
	fTextView->ResizeTo(fTextView->Bounds().Width(),
		fTextView->TextHeight(0, fTextView->CountLines()) + 10);
	fTextView->SetTextRect(fTextView->Bounds().InsetByCopy(10, 10));
	fTextView->MakeSelectable(false);
	fTextView->MakeEditable(false);
	fTextView->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));

	r = fTextView->Frame();
	r.OffsetBy(0, r.Height() + 10);
	fNameControl = new BTextControl(r, "scorename", "",
		gBestTimes[fDifficulty].Name().String(), new BMessage(),
		B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
	background->AddChild(fNameControl);
	fNameControl->ResizeToPreferred();
	fNameControl->ResizeTo(Bounds().Width() - 20, fNameControl->Bounds().Height());
	fNameControl->SetDivider(0);
	// Room for any sensible name; a name of any length would make lines no window can
	// hold wherever the name is shown.
	fNameControl->TextView()->SetMaxBytes(kMaxNameBytes);

	fCloseButton = new BButton(BRect(0, 0, 1, 1), "close", "Close",
		new BMessage(B_QUIT_REQUESTED), B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW | B_NAVIGABLE);
	fCloseButton->ResizeToPreferred();
	background->AddChild(fCloseButton);
	fCloseButton->MoveTo(Bounds().right - 10 - fCloseButton->Bounds().Width(),
		fNameControl->Frame().bottom + 10);

	ResizeTo(Bounds().Width(), fCloseButton->Frame().bottom + 10);

	fCloseButton->MakeDefault(true);
	fNameControl->MakeFocus(true);
	// The present holder's name starts out selected: typing replaces it, while Enter, which
	// presses Close, keeps it.
	fNameControl->TextView()->SelectAll();
	MakeCenteredOnShow(true);
}

bool
NewScoreWindow::QuitRequested()
{
	BString name(fNameControl->Text());
	if (name.Length() == 0)
		name = "Anonymous";
	// Overwrites without comparing: with dialogs for 9 and 7 seconds open, closing the 9 last
	// leaves 9.
	gBestTimes[fDifficulty].Set(fTime, name.String());
	// Written at once: a crash or a lost display later must not take the record away.
	SaveGameSettings();
	return true;
}

// A window with one of every control, for looking at them on a real display. Ctrl+L opens
// an alert from the window's own thread (the answer is printed); Ctrl+Q quits.
//
//   xvfb_ControlsProgram

#include <Alert.h>
#include <Application.h>
#include <Button.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>
#include <View.h>
#include <Window.h>

#include <cstdio>

namespace {

const uint32 kShowAlert = 'Salr';
// For controls that need a message but have nothing to do; MessageReceived() drops it.
const uint32 kNothing = 'Snop';


class ControlsWindow : public BWindow {
public:
	// Builds the window from top to bottom, placing most controls by the frame of an earlier one.
	// Each is therefore attached and sized before the next reads its frame, and moving one step
	// changes the positions below it.
	ControlsWindow()
		:
		BWindow(BRect(40, 40, 419, 339), "Controls", B_TITLED_WINDOW,
			B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
	{
		BView* back = new BView(Bounds(), "back", B_FOLLOW_ALL, B_WILL_DRAW);
		back->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		AddChild(back);

		BMenuBar* bar = new BMenuBar(BRect(0, 0, Bounds().right, 20), "menubar");
		BMenu* game = new BMenu("Game");
		game->AddItem(new BMenuItem("New", new BMessage(kNothing), 'N'));
		game->AddSeparatorItem();
		game->AddItem(new BMenuItem("Pause Game", new BMessage(kNothing), 'P', B_COMMAND_KEY));
		game->AddItem(new BMenuItem("Show Alert…", new BMessage(kShowAlert), 'L'));
		game->AddSeparatorItem();
		BMenuItem* quit = new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q');
		game->AddItem(quit);
		BMenu* settings = new BMenu("Settings");
		BMenu* difficulty = new BMenu("Difficulty");
		difficulty->AddItem(new BMenuItem("Beginner", new BMessage(kNothing)));
		difficulty->AddItem(new BMenuItem("Intermediate", new BMessage(kNothing)));
		difficulty->AddItem(new BMenuItem("Expert", new BMessage(kNothing)));
		difficulty->AddItem(new BMenuItem("Custom…", new BMessage(kNothing)));
		// In radio mode, marking one item unmarks the others. Index 1 is "Intermediate".
		difficulty->SetRadioMode(true);
		difficulty->ItemAt(1)->SetMarked(true);
		settings->AddItem(difficulty);
		BMenu* theme = new BMenu("Theme");
		theme->AddItem(new BMenuItem("Default", new BMessage(kNothing)));
		settings->AddItem(theme);
		settings->AddSeparatorItem();
		BMenuItem* sounds = new BMenuItem("Play Sounds", new BMessage(kNothing));
		sounds->SetMarked(true);
		settings->AddItem(sounds);
		BMenuItem* disabled = new BMenuItem("Network Play", new BMessage(kNothing));
		disabled->SetEnabled(false);
		settings->AddItem(disabled);
		bar->AddItem(game);
		bar->AddItem(settings);
		back->AddChild(bar);
		// Sends Quit to the application, whose loop it ends, instead of to this window.
		quit->SetTarget(be_app);

		// Read after the bar is attached, because a menu bar may resize itself to fit its items. A
		// bottom of 20 puts the first field at 34.
		float top = bar->Frame().bottom + 14;
		BTextControl* width = new BTextControl(BRect(14, top, 365, top + 20), "width",
			"Width: ", "16", new BMessage(kNothing));
		back->AddChild(width);
		float w;
		float h;
		width->GetPreferredSize(&w, &h);
		// Takes only the preferred height; a width of 351 keeps the field running from 14 to 365.
		width->ResizeTo(351, h);
		// Measures the longer of the two labels, so that both fields' text boxes start at the same
		// x.
		width->SetDivider(width->StringWidth("Height: ") + 5);
		// Moving the frame down by its own height plus 10 leaves a gap of 10: with h at 20, the
		// second field starts 30 lower.
		BTextControl* height = new BTextControl(width->Frame().OffsetByCopy(0, h + 10),
			"height", "Height: ", "16", new BMessage(kNothing));
		back->AddChild(height);
		height->SetDivider(width->Divider());

		// Only the left and top count here; ResizeToPreferred() sets the size. The bold font comes
		// first because it changes the width that is measured.
		BStringView* label = new BStringView(BRect(14, height->Frame().bottom + 14, 15, 15),
			"label", "Intermediate:");
		label->SetFont(be_bold_font);
		label->ResizeToPreferred();
		back->AddChild(label);
		BStringView* score = new BStringView(BRect(label->Frame().right + 20,
			label->Frame().top, 0, 0), "score", "Anonymous, 999 seconds");
		score->ResizeToPreferred();
		back->AddChild(score);

		BRect textFrame(14, label->Frame().bottom + 12, 365, label->Frame().bottom + 60);
		// The text rectangle is in the view's own coordinates, so it starts at 0, 0 and not at the
		// frame's corner.
		BTextView* text = new BTextView(textFrame, "text",
			BRect(0, 0, textFrame.Width(), textFrame.Height()),
			B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_PULSE_NEEDED);
		back->AddChild(text);
		text->SetText("You have made a new best time! Please enter your name; it is kept "
			"with the time for this level.");
		text->MakeEditable(false);
		text->MakeSelectable(false);
		text->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));

		// Sized while it still reads "Cancel" and relabelled afterwards, so that OK comes out as
		// wide as the Cancel button beside it.
		BButton* ok = new BButton(BRect(0, 0, 1, 1), "ok", "Cancel", new BMessage(kNothing),
			B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
		back->AddChild(ok);
		ok->ResizeToPreferred();
		ok->SetLabel("OK");
		// The window's bounds end at 379, so the button's right edge lands on 365, in line with
		// the fields above. A width of 75 would put its left edge at 290.
		ok->MoveTo(Bounds().right - 14 - ok->Bounds().Width(),
			Bounds().bottom - 14 - ok->Bounds().Height());
		ok->MakeDefault(true);
		BButton* cancel = new BButton(BRect(0, 0, 1, 1), "cancel", "Cancel",
			new BMessage(kNothing), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
		back->AddChild(cancel);
		cancel->ResizeToPreferred();
		cancel->MoveTo(ok->Frame().left - 10 - cancel->Bounds().Width(), ok->Frame().top);
		// Takes its top from the OK button to share that row; the right edge of 100 lasts only
		// until ResizeToPreferred().
		BButton* off = new BButton(BRect(14, ok->Frame().top, 100, ok->Frame().bottom),
			"off", "Disabled", new BMessage(kNothing), B_FOLLOW_LEFT | B_FOLLOW_BOTTOM);
		back->AddChild(off);
		off->ResizeToPreferred();
		off->SetEnabled(false);

		width->MakeFocus(true);
	}

	virtual void MessageReceived(BMessage* message)
	{
		if (message->what == kShowAlert) {
			BAlert* alert = new BAlert("Controls Alert", "For your current screen size and "
				"theme, you can have a width of up to 40 tiles.", "Cancel", "OK");
			// Go() without an invoker blocks until a button is pressed and returns its index: 0
			// for Cancel, 1 for OK.
			int32 answer = alert->Go();
			printf("alert answered %d\n", static_cast<int>(answer));
			// Output to a pipe is buffered, so without the flush a waiting script would not see
			// the answer yet.
			fflush(stdout);
			return;
		}
		if (message->what == kNothing)
			return;
		BWindow::MessageReceived(message);
	}

	// Closing the window also ends the program; without this message application.Run() would go on
	// with no window left.
	virtual bool QuitRequested()
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}
};

}	// namespace


int
main()
{
	// The application has to exist before any window is made. The window is on the heap because it
	// deletes itself when it quits.
	BApplication application("application/x-vnd.zq-Talvane-controls-demo");
	(new ControlsWindow())->Show();
	application.Run();
	return 0;
}

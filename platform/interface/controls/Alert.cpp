#include <Alert.h>

#include <Button.h>
#include <Invoker.h>
#include <Message.h>
#include <MessageFilter.h>
#include <Messenger.h>
#include <Screen.h>
#include <TextView.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include <ModalWait.h>

#include "AlertIcon.h"
#include "ControlLook.h"

namespace BPrivate {

// Lives on the stack of the waiting Go(), with fWait pointing to it. The lock guards done and
// result, which pass from the alert's thread to the caller's.
struct AlertWait {
	std::mutex				lock;
	std::condition_variable	changed;
	bool					done = false;
	int32					result = -1;
};


// Escape and the buttons' shortcut keys.
class AlertKeyFilter : public BMessageFilter {
public:
	AlertKeyFilter(BAlert* alert)
		:
		BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE, B_KEY_DOWN),
		fAlert(alert)
	{
	}

	virtual filter_result Filter(BMessage* message, BHandler**)
	{
		const char* bytes = NULL;
		// Only single-byte keys can match; a longer UTF-8 character goes on as usual.
		if (message->FindString("bytes", &bytes) != B_OK || bytes == NULL
			|| bytes[0] == '\0' || bytes[1] != '\0')
			return B_DISPATCH_MESSAGE;
		int32 mods = message->GetInt32("modifiers", 0);
		if ((mods & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) != 0)
			return B_DISPATCH_MESSAGE;
		char key = bytes[0];
		// The first matching button wins if two share a key. The casts matter because tolower() is
		// undefined for negative char values.
		for (int32 i = 0; i < fAlert->fButtonCount; i++) {
			char shortcut = fAlert->fShortcuts[i];
			if (shortcut != 0 && std::tolower(static_cast<uint8>(shortcut))
					== std::tolower(static_cast<uint8>(key))) {
				fAlert->_Finish(i, true);
				return B_SKIP_MESSAGE;
			}
		}
		if (key == B_ESCAPE) {
			fAlert->_Finish(fAlert->_EscapeIndex(), true);
			return B_SKIP_MESSAGE;
		}
		return B_DISPATCH_MESSAGE;
	}

private:
	BAlert* fAlert;
};


namespace {

const uint32 kButtonMessage = '_ALB';
// A quit is under way: answered as Escape would.
const uint32 kQuitAnswerMessage = '_ALQ';
const float kMargin = 12;
const float kIconGap = 14;
const float kButtonGap = 8;
const float kMinTextWidth = 200;
const float kMaxTextWidth = 320;


// The alert's background: panel colour and the icon.
class AlertView : public BView {
public:
	AlertView(BRect frame, alert_type type)
		:
		BView(frame, "_background_", B_FOLLOW_ALL, B_WILL_DRAW),
		fType(type)
	{
		SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	}

	virtual void Draw(BRect)
	{
		DrawAlertIcon(this, BPoint(kMargin, kMargin), fType, ViewColor());
	}

private:
	alert_type fType;
};


// The alert's buttons, made and measured before anything else: they decide its smallest
// width.
struct ButtonRow {
	BButton*	buttons[3] = {nullptr, nullptr, nullptr};
	float		widths[3] = {0, 0, 0};
	int32		count = 0;
	float		height = 0;
	// Of them all, with the gaps between them.
	float		width = 0;
};


BButton*
MakeButton(const char* label, int32 which)
{
	BMessage* message = new BMessage(kButtonMessage);
	message->AddInt32("which", which);
	return new BButton(BRect(0, 0, 74, 24), label, label, message,
		B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
}


// One button per label up to the first missing one, an OK button when there is none (an
// alert needs a way out), each as wide as the rule says.
ButtonRow
MakeButtons(const char* const labels[3], button_width rule)
{
	ButtonRow row;
	float widest = 0;
	for (int32 i = 0; i < 3 && labels[i] != nullptr; i++) {
		BButton* button = MakeButton(labels[i], i);
		float width;
		button->GetPreferredSize(&width, &row.height);
		if (rule == B_WIDTH_FROM_LABEL) {
			BFont font;
			button->GetFont(&font);
			width = std::ceil(font.StringWidth(labels[i])) + 27;
		}
		row.widths[i] = width;
		widest = std::max(widest, width);
		row.buttons[i] = button;
		row.count++;
	}
	if (row.count == 0) {
		row.buttons[0] = MakeButton("OK", 0);
		row.buttons[0]->GetPreferredSize(&row.widths[0], &row.height);
		widest = row.widths[0];
		row.count = 1;
	}
	for (int32 i = 0; i < row.count; i++) {
		if (rule == B_WIDTH_FROM_WIDEST)
			row.widths[i] = widest;
		row.width += row.widths[i] + 1;
	}
	row.width += kButtonGap * (row.count - 1);
	return row;
}


// Right-aligned with their right edge at right, the last button rightmost.
void
PlaceButtons(const ButtonRow& row, BView* parent, float right, float top)
{
	float x = right;
	for (int32 i = row.count - 1; i >= 0; i--) {
		BButton* button = row.buttons[i];
		button->ResizeTo(row.widths[i], row.height);
		x -= row.widths[i];
		button->MoveTo(x, top);
		x -= kButtonGap + 1;
		parent->AddChild(button);
	}
}


// The width of the text's widest line, unwrapped.
float
NaturalWidth(const char* text, const BFont& font)
{
	float natural = 0;
	const char* paragraph = text;
	while (true) {
		const char* end = strchr(paragraph, '\n');
		int32 length = end != nullptr ? static_cast<int32>(end - paragraph)
			: static_cast<int32>(strlen(paragraph));
		natural = std::max(natural, font.StringWidth(paragraph, length));
		if (end == nullptr)
			return natural;
		paragraph = end + 1;
	}
}


// The text, wrapped to the width and laid beside the icon (centred on it when shorter);
// bottom is where the text or the icon, whichever is lower, ends.
BTextView*
MakeText(const char* text, float left, float width, bool hasIcon, float* bottom)
{
	BTextView* view = new BTextView(BRect(left, kMargin, left + width, kMargin + 20),
		"_text_", BRect(0, 0, width, 20), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW);
	view->SetText(text);
	view->MakeEditable(false);
	view->MakeSelectable(false);
	view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	view->SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	rgb_color textColor = ui_color(B_PANEL_TEXT_COLOR);
	view->SetFontAndColor(be_plain_font, B_FONT_ALL, &textColor);
	float height = std::max(view->TextHeight(0, view->CountLines() - 1), view->LineHeight());
	float top = kMargin;
	if (hasIcon && height < kAlertIconSize)
		top = kMargin + std::floor((kAlertIconSize - height) / 2);
	view->MoveTo(left, top);
	view->ResizeTo(width, height - 1);
	view->SetTextRect(BRect(0, 0, width, height - 1));

	*bottom = top + height;
	if (hasIcon)
		*bottom = std::max(*bottom, kMargin + kAlertIconSize);
	return view;
}

}	// namespace

}	// namespace BPrivate

using namespace BPrivate;


BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
	const char* button2, button_width width, alert_type type)
	:
	BWindow(BRect(0, 0, 300, 100), title, B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_NOT_CLOSABLE
			| B_ASYNCHRONOUS_CONTROLS),
	fButtonCount(0),
	fTextView(NULL),
	fBackground(NULL),
	fType(type),
	fWait(NULL),
	fInvoker(NULL),
	fFinished(false)
{
	const char* labels[3] = {button0, button1, button2};
	ButtonRow row = MakeButtons(labels, width);
	for (int32 i = 0; i < 3; i++) {
		fButtons[i] = row.buttons[i];
		fShortcuts[i] = 0;
	}
	fButtonCount = row.count;

	fBackground = new AlertView(Bounds(), type);
	AddChild(fBackground);

	// The text is wrapped to a comfortable measure, or to the buttons' width.
	if (text == nullptr)
		text = "";
	bool hasIcon = type != B_EMPTY_ALERT;
	float textLeft = hasIcon ? kMargin + kAlertIconSize + kIconGap : kMargin;
	float textWidth = std::clamp(std::ceil(NaturalWidth(text, *be_plain_font)) + 2,
		kMinTextWidth, kMaxTextWidth);
	float windowWidth = std::max(textLeft + textWidth + kMargin, row.width + 2 * kMargin);
	float contentBottom;
	fTextView = MakeText(text, textLeft, windowWidth - textLeft - kMargin, hasIcon,
		&contentBottom);

	float buttonTop = contentBottom + 16;
	float windowHeight = buttonTop + row.height + kMargin;
	ResizeTo(windowWidth, windowHeight);
	// Added once the window has its size, so that they do not follow the resize.
	fBackground->AddChild(fTextView);
	PlaceButtons(row, fBackground, windowWidth - kMargin, buttonTop);
	fButtons[fButtonCount - 1]->MakeDefault(true);

	AddCommonFilter(new AlertKeyFilter(this));

	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	MoveTo(std::floor(screen.left + (screen.Width() - windowWidth) / 2),
		std::floor(screen.top + (screen.Height() - windowHeight) / 2));
}


BAlert::~BAlert()
{
	// An invoker given to Go() belongs to the alert.
	delete fInvoker;
}


int32
BAlert::Go()
{
	int32 waitId = BeginModalWait(BMessenger(this), kQuitAnswerMessage);
	if (waitId == 0) {
		// Asked while quitting: the answer is Escape's, and nothing shows.
		int32 result = _EscapeIndex();
		if (Lock())
			Quit();
		return result;
	}

	// The caller's window shows what it drew just before asking, although its thread now
	// waits: nothing else it has queued is handled meanwhile.
	if (BWindow* caller = dynamic_cast<BWindow*>(LooperOfThisThread()))
		caller->UpdateIfNeeded();

	AlertWait wait;
	// Set before Show(), as the answer may come as soon as the alert is on screen.
	fWait = &wait;
	// From here on the alert runs in its own thread and deletes itself when answered;
	// the calling thread (perhaps another window's) only waits, so it cannot deadlock.
	if (Lock()) {
		Show();
		Unlock();
	}
	{
		std::unique_lock<std::mutex> lock(wait.lock);
		// The test of done covers both a spurious wake-up and an answer given before the wait
		// began. After this the alert may already be deleted, so only locals are used.
		wait.changed.wait(lock, [&wait] { return wait.done; });
	}
	EndModalWait(waitId);
	return wait.result;
}


status_t
BAlert::Go(BInvoker* invoker)
{
	// Set before the alert shows, so that the first answer finds it.
	fInvoker = invoker;
	if (!Lock())
		return B_ERROR;
	Show();
	Unlock();
	return B_OK;
}


void
BAlert::SetShortcut(int32 index, char key)
{
	// A key may be set for a button that does not exist; the filter looks only at the first
	// fButtonCount entries. Zero means no shortcut.
	if (index >= 0 && index < 3)
		fShortcuts[index] = key;
}


char
BAlert::Shortcut(int32 index) const
{
	return index >= 0 && index < 3 ? fShortcuts[index] : 0;
}


BButton*
BAlert::ButtonAt(int32 index) const
{
	return index >= 0 && index < fButtonCount ? fButtons[index] : NULL;
}


BTextView*
BAlert::TextView() const
{
	return fTextView;
}


alert_type
BAlert::Type() const
{
	return fType;
}


void
BAlert::MessageReceived(BMessage* message)
{
	if (message->what == kButtonMessage) {
		int32 which = 0;
		if (message->FindInt32("which", &which) == B_OK)
			_Finish(which, true);
		return;
	}
	if (message->what == kQuitAnswerMessage) {
		_Finish(_EscapeIndex(), true);
		return;
	}
	BWindow::MessageReceived(message);
}


// Also reached after a normal answer, through the message _Finish() posts; fFinished then makes
// the call here do nothing. It passes false because the quit is already under way.
bool
BAlert::QuitRequested()
{
	// Closed some other way than by a button: answer as Escape would.
	_Finish(_EscapeIndex(), false);
	return true;
}


int32
BAlert::_EscapeIndex() const
{
	for (int32 i = 0; i < fButtonCount; i++) {
		if (fShortcuts[i] == B_ESCAPE)
			return i;
	}
	// With several buttons the first one is the cancelling one by convention.
	return 0;
}


void
BAlert::_Finish(int32 index, bool quit)
{
	// A second click or key press before the window has quit must not change the answer.
	if (fFinished)
		return;
	fFinished = true;

	if (fWait != NULL) {
		AlertWait* wait = fWait;
		fWait = NULL;
		// Notified under the lock: the waiter cannot return (and free it) before we let go.
		std::lock_guard<std::mutex> lock(wait->lock);
		wait->result = index;
		wait->done = true;
		wait->changed.notify_all();
	} else if (fInvoker != NULL) {
		// The invoker's own message stays unchanged: "which" is added to a copy, or to a plain
		// 'ALRT' message when it has none.
		BMessage message(fInvoker->Message() != NULL ? *fInvoker->Message() : BMessage('ALRT'));
		message.AddInt32("which", index);
		fInvoker->Invoke(&message);
	}
	if (quit)
		PostMessage(B_QUIT_REQUESTED);
}

#ifndef _ALERT_H
#define _ALERT_H

#include <Window.h>

class BButton;
class BInvoker;
class BMessageFilter;
class BTextView;

enum alert_type {
	B_EMPTY_ALERT = 0,
	B_INFO_ALERT,
	B_IDEA_ALERT,
	B_WARNING_ALERT,
	B_STOP_ALERT
};

enum button_width {
	B_WIDTH_AS_USUAL,
	B_WIDTH_FIXED,
	B_WIDTH_FROM_WIDEST,
	B_WIDTH_FROM_LABEL
};

namespace BPrivate {
struct AlertWait;
class AlertKeyFilter;
}

// A small modal window with an icon, a text and up to three buttons; the last button is
// the default. Go() shows it and waits for the answer.
class BAlert : public BWindow {
public:
							BAlert(const char* title, const char* text, const char* button0,
								const char* button1 = NULL, const char* button2 = NULL,
								button_width width = B_WIDTH_AS_USUAL,
								alert_type type = B_INFO_ALERT);
	virtual					~BAlert();

	// Shows the alert and blocks until a button is chosen; returns its index (or -1 when
	// the alert could not be shown). The alert deletes itself.
			int32			Go();
	// Returns at once; the invoker's message gets "which" (int32) when a button is chosen.
			status_t		Go(BInvoker* invoker);

	// A key that chooses the button, as Enter chooses the default one.
			void			SetShortcut(int32 index, char key);
			char			Shortcut(int32 index) const;

			BButton*		ButtonAt(int32 index) const;
			BTextView*		TextView() const;
			alert_type		Type() const;

	virtual	void			MessageReceived(BMessage* message);
	virtual	bool			QuitRequested();

private:
	friend class BPrivate::AlertKeyFilter;

			void			_Finish(int32 index, bool quit);
			int32			_EscapeIndex() const;

			BButton*		fButtons[3];
			char			fShortcuts[3];
			int32			fButtonCount;
			BTextView*		fTextView;
			BView*			fBackground;
			alert_type		fType;
			BPrivate::AlertWait* fWait;
			BInvoker*		fInvoker;
			bool			fFinished;
};

#endif	// _ALERT_H

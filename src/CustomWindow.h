#ifndef CUSTOM_WINDOW_H
#define CUSTOM_WINDOW_H

#include "ZWindow.h"

#include <MessageFilter.h>

class BTextControl;

// The dialog in which the player sets the size and mine count of the custom board.
class CustomWindow : public ZWindow {
public:
							CustomWindow();

	virtual	void			MessageReceived(BMessage* message);

			void			CheckValues();
			void			MakeNumberBox(BTextControl* control);

private:
			BTextControl*	fWidthControl;
			BTextControl*	fHeightControl;
			BTextControl*	fMinesControl;
};

// Closes its window on a plain Escape key.
class EscapeCancelFilter : public BMessageFilter {
public:
							EscapeCancelFilter();

	virtual	filter_result	Filter(BMessage* message, BHandler** target);
};

#endif	// CUSTOM_WINDOW_H

#ifndef CUSTOM_WINDOW_H
#define CUSTOM_WINDOW_H

#include "ZWindow.h"

#include <MessageFilter.h>

class BTextControl;

// The largest custom board the dialog accepts on the main screen in the current theme's
// tiles; the settings loader holds a hand-edited board to the same limits.
void GetCustomBoardLimits(uint16* maxWidth, uint16* maxHeight);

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

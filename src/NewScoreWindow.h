#ifndef NEW_SCORE_WINDOW_H
#define NEW_SCORE_WINDOW_H

#include "ZWindow.h"

class BButton;
class BTextControl;
class BTextView;

// Asks for the player's name after a new best time; writes the record when it closes.
class NewScoreWindow : public ZWindow {
public:
							NewScoreWindow(uint16 time, int32 difficulty);

	virtual	bool			QuitRequested();

private:
			BTextView*		fTextView;
			BTextControl*	fNameControl;
			BButton*		fCloseButton;
			int32			fDifficulty;
			uint16			fTime;
};

#endif	// NEW_SCORE_WINDOW_H

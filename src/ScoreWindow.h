#ifndef SCORE_WINDOW_H
#define SCORE_WINDOW_H

#include "ZWindow.h"

class BStringView;

// Shows the three best times and offers to reset them.
class ScoreWindow : public ZWindow {
public:
							ScoreWindow();

	virtual	void			MessageReceived(BMessage* message);

			void			UpdateLabels();

private:
			BStringView*	fBeginnerScore;
			BStringView*	fIntermediateScore;
			BStringView*	fExpertScore;
};

#endif	// SCORE_WINDOW_H

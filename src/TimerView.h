#ifndef TIMER_VIEW_H
#define TIMER_VIEW_H

#include <View.h>

class BBitmap;
class BMessageRunner;

enum TimerState {
	TIMER_STOP = 0,
	TIMER_START,
	TIMER_RESET
};

// The three-digit LED display of the seconds played, driven by its own one-second tick.
class TimerView : public BView {
public:
							TimerView();
	virtual					~TimerView();

	virtual	void			MessageReceived(BMessage* message);
	virtual	void			Draw(BRect updateRect);

			void			SetState(TimerState state);
			TimerState		GetState() const;
			uint16			GetTime() const;
			void			SetTime(uint16 time);
			void			StyleChanged();

private:
			void			_FitToDigits();
			void			_DrawNow();

			TimerState		fState;
			BMessageRunner*	fRunner;
			uint16			fTime;
			BBitmap**		fLEDs;
};

#endif	// TIMER_VIEW_H

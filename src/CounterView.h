#ifndef COUNTER_VIEW_H
#define COUNTER_VIEW_H

#include <View.h>

class BBitmap;

// The three-digit LED display of the mines left to find.
class CounterView : public BView {
public:
							CounterView();
	virtual					~CounterView();

	virtual	void			Draw(BRect updateRect);

			void			SetCount(uint16 count);
			uint16			GetCount() const;
			void			StyleChanged();

private:
			void			_FitToDigits();

			uint16			fCount;
			BBitmap**		fLEDs;
};

// Draws a number as three LED digits, each step pixels right of the one before; shared by
// the counter and the timer.
void DrawLEDNumber(BView* view, BBitmap** digits, uint16 number);

// The size that fits three digits overlapping by one column: width and height for ResizeTo.
void LEDDisplaySize(BBitmap** digits, float* width, float* height);

#endif	// COUNTER_VIEW_H

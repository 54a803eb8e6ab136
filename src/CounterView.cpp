/*
 * Shows a number as three LED digits, using the current style's sprites. The view keeps the sprite
 * array and a count, and sizes itself to the digits; StyleChanged must be called after a change of
 * style to fetch both anew.
 */
#include "CounterView.h"

#include <Bitmap.h>
#include <Window.h>

#include <cstdio>

#include "GameStyle.h"
#include "Globals.h"


void
LEDDisplaySize(BBitmap** digits, float* width, float* height)
{
	// Digits 13 pixels wide have a span of 12, giving a width of 36 and digits at 0, 12 and 24.
	BRect r = digits[0] != NULL ? digits[0]->Bounds() : BRect(0, 0, 0, 0);
	*width = 3 * (r.right - r.left);
	*height = r.bottom - r.top;
}


void
DrawLEDNumber(BView* view, BBitmap** digits, uint16 number)
{
	char text[8];
	// Pads with zeros, so 7 is drawn as "007".
	std::snprintf(text, sizeof(text), "%.3d", static_cast<int>(number));
	float step = digits[0] != NULL ? digits[0]->Bounds().right - digits[0]->Bounds().left : 0;
	for (int i = 0; i < 3 && text[i] != '\0'; i++) {
		BBitmap* digit = digits[text[i] - '0'];
		if (digit != NULL)
			view->DrawBitmap(digit, BPoint(i * step, 0));
	}
}


CounterView::CounterView()
	:
	BView(BRect(0, 0, 1, 1), "counterview", 0, B_WILL_DRAW),
	fCount(0),
	fLEDs(gGameStyle->LEDSprites())
{
	_FitToDigits();
}


CounterView::~CounterView()
{
}


void
CounterView::_FitToDigits()
{
	float width;
	float height;
	LEDDisplaySize(fLEDs, &width, &height);
	ResizeTo(width, height);
}


void
CounterView::SetCount(uint16 count)
{
	// Capped because only the first three characters are drawn: 1000 would show as 100.
	fCount = count > 999 ? 999 : count;
	// Drawn at once rather than invalidated, so the count never lags behind the board.
	if (Window() != NULL)
		Draw(Bounds());
}


uint16
CounterView::GetCount() const
{
	return fCount;
}


void
CounterView::StyleChanged()
{
	fLEDs = gGameStyle->LEDSprites();
	_FitToDigits();
	Invalidate();
}


void
CounterView::Draw(BRect)
{
	DrawLEDNumber(this, fLEDs, fCount);
}

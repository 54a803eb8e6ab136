/*
 * Counts the seconds played and shows them as LED digits. SetState starts or ends a message
 * runner, whose ticks reach MessageReceived, which raises fTime and redraws. The sprites are
 * borrowed from gGameStyle, so StyleChanged must fetch them again after a theme change.
 */
#include "TimerView.h"

#include <Message.h>
#include <MessageRunner.h>
#include <Messenger.h>
#include <Window.h>

#include "CounterView.h"
#include "GameStyle.h"
#include "Globals.h"


TimerView::TimerView()
	:
	BView(BRect(0, 0, 1, 1), "timerview", 0, B_WILL_DRAW),
	fState(TIMER_STOP),
	fRunner(NULL),
	fTime(0),
	fLEDs(gGameStyle->LEDSprites())
{
	_FitToDigits();
}


TimerView::~TimerView()
{
	delete fRunner;
}


void
TimerView::_FitToDigits()
{
	float width;
	float height;
	LEDDisplaySize(fLEDs, &width, &height);
	ResizeTo(width, height);
}


void
TimerView::_DrawNow()
{
	// Draws directly, outside an update, so the window must be locked; an unattached view has
	// nothing to draw on.
	if (Window() != NULL)
		Draw(Bounds());
}


void
TimerView::SetState(TimerState state)
{
	switch (state) {
		case TIMER_START:
		{
			// Without this a second start would leave two runners ticking. fTime is kept, so
			// counting resumes.
			delete fRunner;
			BMessage tick(M_INCREMENT_TIME);
			fRunner = new BMessageRunner(BMessenger(this), &tick, 1000000, -1);
			break;
		}
		case TIMER_STOP:
			delete fRunner;
			fRunner = NULL;
			break;
		case TIMER_RESET:
			delete fRunner;
			fRunner = NULL;
			fTime = 0;
			break;
		default:
			break;
	}
	fState = state;
	_DrawNow();
}


TimerState
TimerView::GetState() const
{
	return fState;
}


uint16
TimerView::GetTime() const
{
	return fTime;
}


void
TimerView::SetTime(uint16 time)
{
	fTime = time;
}


void
TimerView::StyleChanged()
{
	fLEDs = gGameStyle->LEDSprites();
	_FitToDigits();
	// Otherwise digits of the old theme stay on screen until the next tick.
	Invalidate();
}


void
TimerView::MessageReceived(BMessage* message)
{
	if (message->what == M_INCREMENT_TIME) {
		// 998 still becomes 999; later ticks change nothing, so the number stays within three
		// digits.
		if (fTime > 998)
			return;
		fTime++;
		_DrawNow();
		return;
	}
	BView::MessageReceived(message);
}


void
TimerView::Draw(BRect)
{
	DrawLEDNumber(this, fLEDs, fTime);
}

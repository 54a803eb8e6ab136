#ifndef _PRIVATE_TIMER_CLOCK_H
#define _PRIVATE_TIMER_CLOCK_H

#include <SupportDefs.h>

#include <atomic>

namespace BPrivate {

// The clock the message runners' timer thread follows, replaceable for tests.
class TimerClock {
public:
	virtual					~TimerClock() = default;

	// Microseconds; never goes backwards.
	virtual	bigtime_t		Now() const = 0;

protected:
	// A clock that is not the real one calls this after its time moved on; when it
	// returns, every tick due by Now() has been posted.
	static	void			TimeChanged();
};

// Installs the clock for all runners (null: the real monotonic clock). Not owned; the
// caller keeps it alive until it is replaced. Running runners restart their period on
// the new clock.
void SetTimerClock(TimerClock* clock);

// A clock that only moves when told to.
class ManualTimerClock : public TimerClock {
public:
							ManualTimerClock(bigtime_t start = 0) : fNow(start) {}

	virtual	bigtime_t		Now() const override { return fNow.load(); }

	// Moves time on; when it returns, every tick due up to the new time has been posted,
	// in time order.
			void			Advance(bigtime_t delta);

private:
			std::atomic<bigtime_t> fNow;
};

}	// namespace BPrivate

#endif	// _PRIVATE_TIMER_CLOCK_H

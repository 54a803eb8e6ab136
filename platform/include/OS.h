#ifndef _OS_H
#define _OS_H

#include <SupportDefs.h>
#include <Debug.h>

typedef int32 thread_id;

#define B_INFINITE_TIMEOUT (9223372036854775807LL)

// Microseconds on a monotonic clock (time since an arbitrary point, typically boot).
bigtime_t system_time();

enum {
	B_SYSTEM_TIMEBASE = 0
};

// Sleeps the calling thread for the given number of microseconds.
status_t snooze(bigtime_t microseconds);

// Sleeps the calling thread until system_time() reaches the given time (B_SYSTEM_TIMEBASE).
status_t snooze_until(bigtime_t time, int timeBase);

#endif	// _OS_H

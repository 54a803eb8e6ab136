#ifndef _OS_H
#define _OS_H

#include <SupportDefs.h>
#include <Debug.h>

typedef int32 thread_id;

#define B_INFINITE_TIMEOUT (9223372036854775807LL)

// Microseconds on a monotonic clock (time since an arbitrary point, typically boot).
bigtime_t system_time();

// Sleeps the calling thread for the given number of microseconds.
status_t snooze(bigtime_t microseconds);

#endif	// _OS_H

#ifndef _PRIVATE_LOOPER_PRIVATE_H
#define _PRIVATE_LOOPER_PRIVATE_H

#include <OS.h>
#include <SupportDefs.h>

class BLooper;

namespace BPrivate {

// Waits until the looper has dispatched everything posted to it so far and waits for
// more: B_OK, B_TIMED_OUT, or B_BAD_VALUE for a null looper. Messages posted while it
// waits are waited for too. Must not be called from the looper's own thread.
status_t WaitForLooperIdle(BLooper* looper, bigtime_t timeout = 5000000);

// True when nothing posted to the looper is waiting or being dispatched; also for a
// looper that is gone or not running (it will dispatch nothing). From the looper's own
// thread the message being dispatched does not count.
bool IsLooperIdle(BLooper* looper);

}	// namespace BPrivate

#endif	// _PRIVATE_LOOPER_PRIVATE_H

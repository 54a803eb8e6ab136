#ifndef TEST_WAIT_H
#define TEST_WAIT_H

// Waiting in tests for what another thread does, without fixed sleeps.

#include <OS.h>

#include <functional>

namespace TestKit {

// Polls until the condition holds; false after the timeout. For what no idle wait covers:
// windows that close or open on their own threads, loopers that end, locks being waited for.
inline bool
WaitFor(const std::function<bool()>& condition, bigtime_t timeout = 5000000)
{
	bigtime_t end = system_time() + timeout;
	while (!condition()) {
		if (system_time() > end)
			return false;
		snooze(1000);
	}
	return true;
}

}	// namespace TestKit

#endif	// TEST_WAIT_H

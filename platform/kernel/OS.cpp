#include <OS.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

bigtime_t
system_time()
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return static_cast<bigtime_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

status_t
snooze(bigtime_t microseconds)
{
	if (microseconds <= 0)
		return B_OK;
	timespec wait;
	wait.tv_sec = static_cast<time_t>(microseconds / 1000000);
	wait.tv_nsec = static_cast<long>((microseconds % 1000000) * 1000);
	// Resume after signals so the caller always sleeps the whole time.
	while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
	}
	return B_OK;
}

status_t
snooze_until(bigtime_t time, int timeBase)
{
	if (timeBase != B_SYSTEM_TIMEBASE)
		return B_BAD_VALUE;
	timespec until;
	until.tv_sec = static_cast<time_t>(time / 1000000);
	until.tv_nsec = static_cast<long>((time % 1000000) * 1000);
	// An absolute deadline on the same clock as system_time(): waking late once does not
	// push every later deadline back.
	while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
	}
	return B_OK;
}

void
debugger(const char* message)
{
	std::fprintf(stderr, "debugger: %s\n", message != nullptr ? message : "");
	std::fflush(stderr);
	std::abort();
}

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

void
debugger(const char* message)
{
	std::fprintf(stderr, "debugger: %s\n", message != nullptr ? message : "");
	std::fflush(stderr);
	std::abort();
}

#include <HeadlessDisplay.h>

#include <Application.h>
#include <Looper.h>
#include <Window.h>

#include <LooperPrivate.h>

#include <algorithm>

namespace BPrivate {

bool
HeadlessDisplay::WaitUntilIdle(bigtime_t timeout)
{
	bigtime_t deadline = system_time() + timeout;
	// One message may post others (a window to the application, the application to a
	// window): only a full round in which everyone was already idle counts.
	int32 quietRounds = 0;
	while (quietRounds < 2) {
		std::vector<BLooper*> loopers;
		if (be_app != nullptr)
			loopers.push_back(be_app);
		for (BLooper* owner : _Owners())
			loopers.push_back(owner);
		if (be_app != nullptr) {
			for (int32 i = 0; BWindow* window = be_app->WindowAt(i); i++) {
				if (std::find(loopers.begin(), loopers.end(), window) == loopers.end())
					loopers.push_back(window);
			}
		}

		bool allIdle = true;
		for (BLooper* looper : loopers) {
			bool wasIdle = IsLooperIdle(looper);
			bigtime_t remaining = deadline - system_time();
			if (remaining <= 0)
				return false;
			status_t status = WaitForLooperIdle(looper, remaining);
			if (status == B_TIMED_OUT)
				return false;
			// Loopers that are gone or not running (an application that tests never
			// run) have nothing that will ever be dispatched: they do not count.
			if (status == B_OK && !wasIdle)
				allIdle = false;
		}
		quietRounds = allIdle ? quietRounds + 1 : 0;
		if (system_time() >= deadline)
			return false;
	}
	return true;
}

}	// namespace BPrivate

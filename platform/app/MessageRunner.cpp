#include <MessageRunner.h>

#include <Message.h>
#include <TimerClock.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "LooperState.h"
#include "MessengerPrivate.h"

using namespace BPrivate;


namespace {

struct Runner {
	BMessenger	target;
	BMessenger	replyTo;
	BMessage	message;
	bigtime_t	interval;
	int32		remaining;	// -1: without end
	bigtime_t	next;
};

// All runners share one timer thread. Ticks are posted with the mutex held, so once a
// runner is erased (its destructor) nothing more of it can be posted.
struct Timer {
	std::mutex					mutex;
	std::condition_variable		changed;
	std::map<int64, Runner>		runners;
	int64						nextId = 1;
	TimerClock*					clock = nullptr;
	bool						threadStarted = false;
};


// Never destroyed: the detached timer thread waits on it until the process ends.
Timer&
TheTimer()
{
	static Timer* timer = new Timer;
	return *timer;
}


bigtime_t
NowLocked(const Timer& timer)
{
	return timer.clock != nullptr ? timer.clock->Now() : system_time();
}


// Posts every tick that is due, earliest first. A replaced clock gets every tick it
// stepped over; the real clock skips ticks it missed (a suspended machine should not
// get a burst).
void
PostDueLocked(Timer& timer)
{
	bigtime_t now = NowLocked(timer);
	while (true) {
		auto due = timer.runners.end();
		for (auto entry = timer.runners.begin(); entry != timer.runners.end(); ++entry) {
			const Runner& runner = entry->second;
			if (runner.remaining != 0 && runner.next <= now
				&& (due == timer.runners.end() || runner.next < due->second.next)) {
				due = entry;
			}
		}
		if (due == timer.runners.end())
			return;

		Runner& runner = due->second;
		MessengerPrivate::Send(runner.target, &runner.message, runner.replyTo, due->first);
		if (runner.remaining > 0)
			runner.remaining--;
		runner.next += runner.interval;
		if (timer.clock == nullptr && runner.next <= now)
			runner.next = now + runner.interval;
	}
}


void
TimerThread()
{
	Timer& timer = TheTimer();
	std::unique_lock<std::mutex> guard(timer.mutex);
	while (true) {
		PostDueLocked(timer);
		if (timer.clock != nullptr) {
			// A replaced clock tells us when its time moves (TimerClock::TimeChanged).
			timer.changed.wait(guard);
			continue;
		}
		bigtime_t earliest = -1;
		for (const auto& entry : timer.runners) {
			if (entry.second.remaining != 0
				&& (earliest < 0 || entry.second.next < earliest)) {
				earliest = entry.second.next;
			}
		}
		if (earliest < 0) {
			timer.changed.wait(guard);
		} else {
			bigtime_t wait = earliest - system_time();
			if (wait > 0)
				timer.changed.wait_for(guard, std::chrono::microseconds(wait));
		}
	}
}


// Changes a live runner under the lock, then wakes the timer thread to take it in;
// B_NO_INIT without a runner, B_BAD_VALUE when the new value is not valid.
template<typename Change>
status_t
ChangeRunner(int64 id, bool valid, Change change)
{
	if (id == 0)
		return B_NO_INIT;
	if (!valid)
		return B_BAD_VALUE;
	Timer& timer = TheTimer();
	{
		std::lock_guard<std::mutex> guard(timer.mutex);
		change(timer, timer.runners.at(id));
	}
	timer.changed.notify_all();
	return B_OK;
}

}	// namespace


namespace BPrivate {

bool
IsRunnerAlive(int64 id)
{
	Timer& timer = TheTimer();
	std::lock_guard<std::mutex> guard(timer.mutex);
	return timer.runners.count(id) != 0;
}


void
TimerClock::TimeChanged()
{
	Timer& timer = TheTimer();
	std::lock_guard<std::mutex> guard(timer.mutex);
	PostDueLocked(timer);
}


void
SetTimerClock(TimerClock* clock)
{
	Timer& timer = TheTimer();
	{
		std::lock_guard<std::mutex> guard(timer.mutex);
		timer.clock = clock;
		bigtime_t now = NowLocked(timer);
		for (auto& entry : timer.runners)
			entry.second.next = now + entry.second.interval;
	}
	timer.changed.notify_all();
}


void
ManualTimerClock::Advance(bigtime_t delta)
{
	if (delta > 0)
		fNow.fetch_add(delta);
	TimeChanged();
}

}	// namespace BPrivate


BMessageRunner::BMessageRunner(BMessenger target, const BMessage* message,
	bigtime_t interval, int32 count)
	:
	fId(0),
	fInitStatus(B_NO_INIT)
{
	_Init(target, message, interval, count, BMessenger());
}


BMessageRunner::BMessageRunner(BMessenger target, const BMessage& message,
	bigtime_t interval, int32 count)
	:
	fId(0),
	fInitStatus(B_NO_INIT)
{
	_Init(target, &message, interval, count, BMessenger());
}


BMessageRunner::BMessageRunner(BMessenger target, const BMessage* message,
	bigtime_t interval, int32 count, BMessenger replyTo)
	:
	fId(0),
	fInitStatus(B_NO_INIT)
{
	_Init(target, message, interval, count, replyTo);
}


BMessageRunner::BMessageRunner(BMessenger target, const BMessage& message,
	bigtime_t interval, int32 count, BMessenger replyTo)
	:
	fId(0),
	fInitStatus(B_NO_INIT)
{
	_Init(target, &message, interval, count, replyTo);
}


BMessageRunner::~BMessageRunner()
{
	if (fId == 0)
		return;
	Timer& timer = TheTimer();
	std::lock_guard<std::mutex> guard(timer.mutex);
	timer.runners.erase(fId);
}


void
BMessageRunner::_Init(BMessenger target, const BMessage* message, bigtime_t interval,
	int32 count, BMessenger replyTo)
{
	if (message == nullptr || interval <= 0 || count == 0 || count < -1
		|| !target.IsValid()) {
		fInitStatus = B_BAD_VALUE;
		return;
	}

	Timer& timer = TheTimer();
	{
		std::lock_guard<std::mutex> guard(timer.mutex);
		fId = timer.nextId++;
		timer.runners.emplace(fId, Runner{target, replyTo, *message, interval, count,
			NowLocked(timer) + interval});
		if (!timer.threadStarted) {
			timer.threadStarted = true;
			std::thread(TimerThread).detach();
		}
	}
	timer.changed.notify_all();
	fInitStatus = B_OK;
}


status_t
BMessageRunner::InitCheck() const
{
	return fInitStatus;
}


status_t
BMessageRunner::SetInterval(bigtime_t interval)
{
	return ChangeRunner(fId, interval > 0, [interval](const Timer& timer, Runner& runner) {
		runner.interval = interval;
		runner.next = NowLocked(timer) + interval;
	});
}


status_t
BMessageRunner::SetCount(int32 count)
{
	return ChangeRunner(fId, count >= -1,
		[count](const Timer&, Runner& runner) { runner.remaining = count; });
}


status_t
BMessageRunner::GetInfo(bigtime_t* interval, int32* count) const
{
	if (fId == 0)
		return B_NO_INIT;
	Timer& timer = TheTimer();
	std::lock_guard<std::mutex> guard(timer.mutex);
	const Runner& runner = timer.runners.at(fId);
	if (interval != nullptr)
		*interval = runner.interval;
	if (count != nullptr)
		*count = runner.remaining;
	return B_OK;
}

/*
 * A recursive lock made of a mutex, a condition variable, an owner and a count. The mutex only
 * guards these fields for a moment; the lock itself is held while fCount is above 0. Abandoning
 * the lock turns away the waiters that asked to be told, and nothing here takes that back.
 */
#include <Locker.h>

#include <chrono>

BLocker::BLocker()
	:
	fCount(0),
	fWaiting(0),
	fAbandoned(false)
{
}


BLocker::BLocker(const char*)
	: BLocker()
{
}


BLocker::BLocker(bool)
	: BLocker()
{
}


BLocker::BLocker(const char*, bool)
	: BLocker()
{
}


BLocker::~BLocker() = default;


bool
BLocker::Lock()
{
	return _Lock(B_INFINITE_TIMEOUT, false) == B_OK;
}


status_t
BLocker::LockWithTimeout(bigtime_t timeout)
{
	return _Lock(timeout, false);
}


void
BLocker::Unlock()
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fOwner != std::this_thread::get_id() || fCount <= 0)
		debugger("BLocker::Unlock() by a thread that does not hold the lock");
	if (--fCount == 0) {
		fOwner = std::thread::id();
		fFree.notify_one();
	}
}


bool
BLocker::IsLocked() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fCount > 0 && fOwner == std::this_thread::get_id();
}


int32
BLocker::CountLocks() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fCount;
}


int32
BLocker::CountLockRequests() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	// The owner counts once however deep it nests: depth 3 and two waiters give 3.
	return fWaiting + (fCount > 0 ? 1 : 0);
}


status_t
BLocker::_Lock(bigtime_t timeout, bool abandonable)
{
	const std::thread::id self = std::this_thread::get_id();
	std::unique_lock<std::mutex> guard(fMutex);
	// The owner gets in again at once, even after _Abandon(), and owes one more Unlock().
	if (fCount > 0 && fOwner == self) {
		fCount++;
		return B_OK;
	}

	auto ready = [&] { return fCount == 0 || (abandonable && fAbandoned); };
	fWaiting++;
	bool free = true;
	if (timeout == B_INFINITE_TIMEOUT)
		fFree.wait(guard, ready);
	else {
		// A negative timeout counts as 0, so the lock is tried without waiting.
		free = fFree.wait_for(guard, std::chrono::microseconds(timeout < 0 ? 0 : timeout),
			ready);
	}
	fWaiting--;
	if (!free)
		return B_TIMED_OUT;
	// Abandonment wins even when the lock is free.
	if (abandonable && fAbandoned)
		return B_CANCELED;

	fOwner = self;
	fCount = 1;
	return B_OK;
}


void
BLocker::_Abandon()
{
	std::lock_guard<std::mutex> guard(fMutex);
	fAbandoned = true;
	fFree.notify_all();
}


void
BLocker::_ReleaseAll()
{
	std::lock_guard<std::mutex> guard(fMutex);
	// Drops the whole nesting at once, but only for the owner; waiters are woken in either case.
	if (fCount > 0 && fOwner == std::this_thread::get_id()) {
		fCount = 0;
		fOwner = std::thread::id();
	}
	fFree.notify_all();
}

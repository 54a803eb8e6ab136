#ifndef _LOCKER_H
#define _LOCKER_H

#include <OS.h>
#include <SupportDefs.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace BPrivate {
class LooperState;
}

// A recursive lock: the thread holding it may lock it again and must unlock as often.
class BLocker {
public:
							BLocker();
							BLocker(const char* name);
							BLocker(bool benaphoreStyle);
							BLocker(const char* name, bool benaphoreStyle);
	virtual					~BLocker();

			status_t		InitCheck() const { return B_OK; }

			bool			Lock();
			// B_OK, or B_TIMED_OUT when the lock stayed taken for the whole timeout.
			status_t		LockWithTimeout(bigtime_t timeout);
			void			Unlock();

			// True when the calling thread holds the lock.
			bool			IsLocked() const;
			int32			CountLocks() const;
			// The threads waiting for the lock, and the one holding it.
			int32			CountLockRequests() const;

							BLocker(const BLocker&) = delete;
			BLocker&		operator=(const BLocker&) = delete;

private:
	friend class BLooper;
	friend class BPrivate::LooperState;

	// With abandonable set, the wait also ends (with B_CANCELED) once _Abandon() was called;
	// a looper's own thread waits that way so that Quit() from another thread never
	// deadlocks against it.
			status_t		_Lock(bigtime_t timeout, bool abandonable);
			void			_Abandon();
	// Drops every lock the calling thread holds and wakes all waiters.
			void			_ReleaseAll();

	mutable	std::mutex		fMutex;
			std::condition_variable fFree;
			std::thread::id	fOwner;
			int32			fCount;
			int32			fWaiting;
			bool			fAbandoned;
};

#endif	// _LOCKER_H

/*
 * Takes a lock in the constructor and remembers whether that worked, so the destructor releases
 * only what was obtained; callers learn of a failed or null lock from IsLocked().
 */
#ifndef _AUTOLOCK_H
#define _AUTOLOCK_H

#include <Locker.h>
#include <Looper.h>

// Locks a BLocker or a BLooper for the life of the object.
class BAutolock {
public:
							BAutolock(BLooper* looper)
								: fLooper(looper), fLocker(nullptr),
								  fIsLocked(looper != nullptr && looper->Lock()) {}
							BAutolock(BLocker* locker)
								: fLooper(nullptr), fLocker(locker),
								  fIsLocked(locker != nullptr && locker->Lock()) {}
							BAutolock(BLocker& locker)
								: fLooper(nullptr), fLocker(&locker),
								  fIsLocked(locker.Lock()) {}
							~BAutolock() { Unlock(); }

			bool			IsLocked() const { return fIsLocked; }

			void			Unlock()
								{
									// After an early Unlock() the destructor comes through here
									// again and must not release twice.
									if (!fIsLocked)
										return;
									fIsLocked = false;
									// fIsLocked was true, so a null fLooper means fLocker is set.
									if (fLooper != nullptr)
										fLooper->Unlock();
									else
										fLocker->Unlock();
								}

							BAutolock(const BAutolock&) = delete;
			BAutolock&		operator=(const BAutolock&) = delete;

private:
			BLooper*		fLooper;
			BLocker*		fLocker;
			bool			fIsLocked;
};

#endif	// _AUTOLOCK_H

/*
 * Checks BLocker as a recursive lock with an owner, a timeout and a count of requests, and
 * BAutolock as its scoped holder. IsLocked answers for the calling thread, so the tests ask from
 * both sides.
 */
#include <Autolock.h>
#include <Locker.h>

#include "TestWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>


TEST(LockerTest, LockIsRecursiveForItsOwner)
{
	BLocker locker("test");
	EXPECT_FALSE(locker.IsLocked());
	ASSERT_TRUE(locker.Lock());
	ASSERT_TRUE(locker.Lock());
	EXPECT_EQ(locker.CountLocks(), 2);
	locker.Unlock();
	EXPECT_TRUE(locker.IsLocked());
	locker.Unlock();
	EXPECT_FALSE(locker.IsLocked());
	EXPECT_EQ(locker.CountLocks(), 0);
}


TEST(LockerTest, OtherThreadsWaitOrTimeOut)
{
	BLocker locker;
	ASSERT_TRUE(locker.Lock());

	status_t timedOut = B_OK;
	bool lockedThere = true;
	// Joined at once, so the plain variables it writes can be read afterwards without a lock.
	std::thread([&] {
		timedOut = locker.LockWithTimeout(5000);
		lockedThere = locker.IsLocked();
	}).join();
	EXPECT_EQ(timedOut, B_TIMED_OUT);
	EXPECT_FALSE(lockedThere);
	// Still ours after the other thread gave up.
	EXPECT_TRUE(locker.IsLocked());
	// The request that timed out is no longer counted; only the holder's is left.
	EXPECT_EQ(locker.CountLockRequests(), 1);

	std::atomic<bool> got{false};
	std::thread waiter([&] {
		got = locker.LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
		locker.Unlock();
	});
	// The holder and the waiter both count as requests.
	EXPECT_TRUE(TestKit::WaitFor([&] { return locker.CountLockRequests() == 2; }));
	// Released only after the waiter is known to be queued, so its lock is truly handed over.
	locker.Unlock();
	waiter.join();
	EXPECT_TRUE(got);
	EXPECT_EQ(locker.CountLockRequests(), 0);
}


TEST(LockerTest, LockKeepsCountersConsistentAcrossThreads)
{
	BLocker locker;
	// Deliberately not atomic: if two threads ever held the lock together, increments could be
	// lost and the total would miss 4 * 2000 = 8000.
	int counter = 0;
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; t++) {
		threads.emplace_back([&] {
			for (int i = 0; i < 2000; i++) {
				BAutolock lock(locker);
				ASSERT_TRUE(lock.IsLocked());
				counter++;
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(counter, 8000);
	EXPECT_FALSE(locker.IsLocked());
}


TEST(LockerTest, AutolockUnlocksEarlyOnce)
{
	BLocker locker;
	{
		BAutolock lock(&locker);
		EXPECT_TRUE(locker.IsLocked());
		lock.Unlock();
		EXPECT_FALSE(lock.IsLocked());
		EXPECT_FALSE(locker.IsLocked());
		// A second Unlock does nothing, and neither does the destructor after it, so the count
		// ends at 0.
		lock.Unlock();
	}
	EXPECT_EQ(locker.CountLocks(), 0);

	BAutolock none(static_cast<BLocker*>(nullptr));
	EXPECT_FALSE(none.IsLocked());
}

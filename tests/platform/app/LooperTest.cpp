/*
 * Checks BLooper, BHandler and BMessenger together: the order and target of messages, locking,
 * quitting, and what a messenger says once its target has moved or died. The recording classes
 * write what they receive to a Log shared with the test. A typical test posts, waits with
 * WaitForLooperIdle so that dispatching is over, and then reads the log. Loopers are made with new
 * and end through QuitLooper or their own quit, while handlers stay the test's to delete.
 */
#include <Autolock.h>
#include <Handler.h>
#include <Looper.h>
#include <LooperPrivate.h>
#include <Message.h>
#include <Messenger.h>

#include "TestWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using BPrivate::WaitForLooperIdle;

namespace {

enum {
	kPing = 'ping',
	kProbe = 'prob'
};

// Records what each handler received, in order.
struct Log {
	// Looper threads add entries while the test's thread reads them.
	std::mutex mutex;
	// The pointer serves as an identity to compare and is not followed, so an entry may outlast
	// its handler.
	std::vector<std::pair<const void*, int32>> entries;	// (handler, "seq" or what)

	void Add(const void* handler, int32 value)
	{
		std::lock_guard<std::mutex> guard(mutex);
		entries.emplace_back(handler, value);
	}

	// Returns a copy and does not clear the list, so a later call gives the earlier entries again
	// along with the new ones.
	std::vector<std::pair<const void*, int32>> Take()
	{
		std::lock_guard<std::mutex> guard(mutex);
		return entries;
	}
};


class RecordingHandler : public BHandler {
public:
	RecordingHandler(Log& log, const char* name = "recorder") : BHandler(name), fLog(log) {}

	void MessageReceived(BMessage* message) override
	{
		// A message without "seq" is recorded by its what code.
		fLog.Add(this, message->GetInt32("seq", int32(message->what)));
	}

private:
	Log& fLog;
};


class RecordingLooper : public BLooper {
public:
	// The counter is optional. When given, it must outlive the looper, whose destructor adds to
	// it.
	RecordingLooper(Log& log, std::atomic<int>* destroyed = nullptr)
		: BLooper("recording looper"), fLog(log), fDestroyed(destroyed) {}
	~RecordingLooper() override
	{
		if (fDestroyed != nullptr)
			(*fDestroyed)++;
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kProbe) {
			// Observations made inside the looper's thread.
			fLockedInside = IsLocked();
			fCurrentMatches = CurrentMessage() == message;
			fThreadMatches = LooperForThread(Thread()) == this;
			// Asked from within a dispatch, this leaves the current message out and reports
			// whether anything is queued behind it.
			fIdleInside = BPrivate::IsLooperIdle(this);
		}
		fLog.Add(this, message->GetInt32("seq", int32(message->what)));
	}

	// Written in the looper's thread and read by the test, hence atomic.
	std::atomic<bool> fLockedInside{false};
	std::atomic<bool> fCurrentMatches{false};
	std::atomic<bool> fThreadMatches{false};
	std::atomic<bool> fIdleInside{false};

private:
	Log& fLog;
	std::atomic<int>* fDestroyed;
};


// Quit must be called with the lock held, and it deletes the looper. So there is no Unlock
// afterwards, and the caller's pointer is dead on return. It works for a looper that never ran,
// too.
void
QuitLooper(BLooper* looper)
{
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
}

}	// namespace


TEST(LooperTest, MessagesArriveInPostingOrder)
{
	Log log;
	RecordingLooper* looper = new RecordingLooper(log);
	looper->Run();
	for (int32 i = 0; i < 200; i++) {
		BMessage message(kPing);
		message.AddInt32("seq", i);
		ASSERT_EQ(looper->PostMessage(&message), B_OK);
	}
	// Without this wait the log could be read while messages are still queued.
	ASSERT_EQ(WaitForLooperIdle(looper), B_OK);

	auto entries = log.Take();
	ASSERT_EQ(entries.size(), 200u);
	for (int32 i = 0; i < 200; i++)
		EXPECT_EQ(entries[size_t(i)].second, i);
	QuitLooper(looper);
}


TEST(LooperTest, EachPostingThreadKeepsItsOrder)
{
	Log log;
	RecordingLooper* looper = new RecordingLooper(log);
	looper->Run();

	const int kThreads = 4;
	const int32 kEach = 300;
	std::vector<std::thread> threads;
	for (int t = 0; t < kThreads; t++) {
		threads.emplace_back([looper, t] {
			BMessenger messenger(looper);
			for (int32 i = 0; i < kEach; i++) {
				BMessage message(kPing);
				// Packs thread and index into one number: thread 2 sending its message 17 gives
				// 200017, which splits back into 200017 / 100000 = 2 and a remainder of 17.
				message.AddInt32("seq", t * 100000 + i);
				// Half through the messenger, half directly: both feed the same queue.
				if (i % 2 == 0)
					messenger.SendMessage(&message);
				else
					looper->PostMessage(&message);
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	ASSERT_EQ(WaitForLooperIdle(looper), B_OK);

	auto entries = log.Take();
	ASSERT_EQ(entries.size(), size_t(kThreads * kEach));
	// Holds the index expected next from each thread. Threads may interleave freely, but a gap, a
	// repeat or a swap within one thread's messages fails the check.
	std::vector<int32> next(kThreads, 0);
	for (const auto& entry : entries) {
		int t = entry.second / 100000;
		ASSERT_EQ(entry.second % 100000, next[size_t(t)]) << "thread " << t;
		next[size_t(t)]++;
	}
	QuitLooper(looper);
}


TEST(LooperTest, PostingCopiesTheMessage)
{
	Log log;
	RecordingLooper* looper = new RecordingLooper(log);
	BMessage message(kPing);
	message.AddInt32("seq", 1);
	ASSERT_EQ(looper->PostMessage(&message), B_OK);
	// The looper is not running yet, so the message is certainly still queued when the original
	// changes. Recording 1 proves that the queue holds a copy.
	message.ReplaceInt32("seq", 2);
	looper->Run();
	ASSERT_EQ(WaitForLooperIdle(looper), B_OK);
	auto entries = log.Take();
	ASSERT_EQ(entries.size(), 1u);
	EXPECT_EQ(entries[0].second, 1);
	QuitLooper(looper);
}


TEST(LooperTest, DispatchRunsInTheLooperThreadWithTheLockHeld)
{
	Log log;
	RecordingLooper* looper = new RecordingLooper(log);
	looper->Run();
	looper->PostMessage(kProbe);
	ASSERT_EQ(WaitForLooperIdle(looper), B_OK);
	EXPECT_TRUE(looper->fLockedInside);
	EXPECT_TRUE(looper->fCurrentMatches);
	EXPECT_TRUE(looper->fThreadMatches);
	// Inside its own dispatch only what is still queued counts.
	EXPECT_TRUE(looper->fIdleInside);
	// Holding the lock keeps the looper from dispatching between the two posts. The probe then
	// surely runs with the ping waiting behind it, and must find the looper not idle.
	ASSERT_TRUE(looper->Lock());
	looper->PostMessage(kProbe);
	looper->PostMessage(kPing);
	looper->Unlock();
	ASSERT_EQ(WaitForLooperIdle(looper), B_OK);
	EXPECT_FALSE(looper->fIdleInside);
	// Outside a dispatch this thread does not hold it.
	EXPECT_FALSE(looper->IsLocked());
	QuitLooper(looper);
}


TEST(LooperTest, MessagesGoToTheirHandlerAndMismatchedHandlersAreRefused)
{
	Log log;
	RecordingLooper* looper = new RecordingLooper(log);
	RecordingLooper* other = new RecordingLooper(log);
	RecordingHandler* handler = new RecordingHandler(log);
	RecordingHandler* stranger = new RecordingHandler(log);
	looper->AddHandler(handler);
	other->AddHandler(stranger);
	EXPECT_EQ(handler->Looper(), looper);
	EXPECT_EQ(looper->CountHandlers(), 2);	// the looper itself and the handler
	EXPECT_EQ(looper->HandlerAt(1), handler);

	EXPECT_EQ(looper->PostMessage(kPing, handler), B_OK);
	// Refused at the post because the handler belongs to another looper; nothing is queued, so
	// just one entry is logged.
	EXPECT_EQ(looper->PostMessage(kPing, stranger), B_MISMATCHED_VALUES);
	looper->Run();
	ASSERT_EQ(WaitForLooperIdle(looper), B_OK);

	auto entries = log.Take();
	ASSERT_EQ(entries.size(), 1u);
	EXPECT_EQ(entries[0].first, handler);

	// Changing a looper's handlers while it runs calls for its lock.
	looper->Lock();
	EXPECT_TRUE(looper->RemoveHandler(handler));
	EXPECT_EQ(handler->Looper(), nullptr);
	// Removing a handler that is no longer there fails but does no harm.
	EXPECT_FALSE(looper->RemoveHandler(handler));
	looper->Unlock();
	delete handler;
	QuitLooper(looper);
	QuitLooper(other);	// never run: simply deleted
	// Quitting a looper does not delete its added handlers, so the test does that itself.
	delete stranger;
}


TEST(LooperTest, PreferredHandlerGetsMessagesWithoutAHandler)
{
	Log log;
	RecordingLooper* looper = new RecordingLooper(log);
	RecordingHandler* handler = new RecordingHandler(log);
	looper->AddHandler(handler);
	looper->Run();

	// No preferred handler yet: the looper takes it.
	looper->PostMessage(kPing, nullptr);
	// The first message must be handled before the preferred handler is set, or it might go to
	// that handler instead.
	ASSERT_EQ(WaitForLooperIdle(looper), B_OK);
	looper->Lock();
	looper->SetPreferredHandler(handler);
	looper->Unlock();
	looper->PostMessage(kPing, nullptr);
	// A messenger made with a looper but no handler also leaves the choice to the preferred
	// handler.
	BMessenger(nullptr, looper).SendMessage(kPing);
	// The one-argument form still aims at the looper itself.
	looper->PostMessage(kPing);
	ASSERT_EQ(WaitForLooperIdle(looper), B_OK);

	auto entries = log.Take();
	ASSERT_EQ(entries.size(), 4u);
	// One entry per message, in posting order: before the handler was preferred, then the null
	// post and the messenger after that, and last the post aimed at the looper.
	EXPECT_EQ(entries[0].first, looper);
	EXPECT_EQ(entries[1].first, handler);
	EXPECT_EQ(entries[2].first, handler);
	EXPECT_EQ(entries[3].first, looper);
	QuitLooper(looper);
	delete handler;
}


TEST(LooperTest, MessageQueuedForADeletedHandlerIsDropped)
{
	Log log;
	RecordingLooper* looper = new RecordingLooper(log);
	RecordingHandler* handler = new RecordingHandler(log);
	RecordingHandler* survivor = new RecordingHandler(log);
	looper->AddHandler(handler);
	looper->AddHandler(survivor);

	BMessenger toHandler(handler);
	// The doomed handler gets one message by each route, direct and through a messenger, and both
	// must be dropped. The survivor's message behind them shows that the queue carries on.
	ASSERT_EQ(looper->PostMessage(kPing, handler), B_OK);
	ASSERT_EQ(toHandler.SendMessage(kPing), B_OK);
	ASSERT_EQ(looper->PostMessage(kPing, survivor), B_OK);
	// Deleted while its messages wait in the queue (the looper is not running yet).
	delete handler;
	// Three handlers, the looper included, became two: a deleted handler takes itself out of its
	// looper.
	EXPECT_EQ(looper->CountHandlers(), 2);
	EXPECT_FALSE(toHandler.IsValid());
	EXPECT_NE(toHandler.SendMessage(kPing), B_OK);

	looper->Run();
	ASSERT_EQ(WaitForLooperIdle(looper), B_OK);
	auto entries = log.Take();
	ASSERT_EQ(entries.size(), 1u);
	EXPECT_EQ(entries[0].first, survivor);
	QuitLooper(looper);
	delete survivor;
}


TEST(LooperTest, QuitFromAnotherThreadStopsAndDeletes)
{
	Log log;
	std::atomic<int> destroyed{0};
	RecordingLooper* looper = new RecordingLooper(log, &destroyed);
	looper->Run();
	BMessenger messenger(looper);
	ASSERT_TRUE(messenger.IsValid());

	QuitLooper(looper);
	// Checked without waiting, because Quit from another thread returns only after the looper has
	// been deleted.
	EXPECT_EQ(destroyed, 1);
	EXPECT_FALSE(messenger.IsValid());
	EXPECT_EQ(messenger.SendMessage(kPing), B_BAD_PORT_ID);
	EXPECT_FALSE(messenger.LockTarget());
	// A dummy value that is not null, so the test can tell that Target overwrites it. It must not
	// be dereferenced.
	BLooper* target = reinterpret_cast<BLooper*>(1);
	EXPECT_EQ(messenger.Target(&target), nullptr);
	EXPECT_EQ(target, nullptr);
}


TEST(LooperTest, QuitRequestedMessageQuitsWhenAgreed)
{
	class Refuser : public BLooper {
	public:
		Refuser(std::atomic<int>& asked, std::atomic<int>& destroyed, bool agree)
			: fAsked(asked), fDestroyed(destroyed), fAgree(agree) {}
		~Refuser() override { fDestroyed++; }
		bool QuitRequested() override
		{
			// Counted before answering, so both the refusal and the agreement show up.
			fAsked++;
			return fAgree;
		}
		std::atomic<int>& fAsked;
		std::atomic<int>& fDestroyed;
		bool fAgree;
	};

	std::atomic<int> asked{0};
	std::atomic<int> destroyed{0};
	Refuser* refusing = new Refuser(asked, destroyed, false);
	Refuser* agreeing = new Refuser(asked, destroyed, true);
	refusing->Run();
	agreeing->Run();
	// The agreeing looper may vanish at any time after its message is posted, so the test watches
	// it through a messenger and not its pointer.
	BMessenger toAgreeing(agreeing);

	refusing->PostMessage(B_QUIT_REQUESTED);
	agreeing->PostMessage(B_QUIT_REQUESTED);
	ASSERT_EQ(WaitForLooperIdle(refusing), B_OK);
	// The agreeing one deletes itself in its own thread; wait for the messenger to fail.
	EXPECT_TRUE(TestKit::WaitFor([&toAgreeing] { return !toAgreeing.IsValid(); }));
	// Safe to read now: the refusing looper is idle and the agreeing one is gone, so each has been
	// asked.
	EXPECT_EQ(asked, 2);

	// The refusing one is still there and still works.
	EXPECT_EQ(refusing->PostMessage(kPing), B_OK);
	ASSERT_EQ(WaitForLooperIdle(refusing), B_OK);
	QuitLooper(refusing);
	// One looper deleted itself after agreeing, and the other was deleted by QuitLooper even
	// though it refuses requests. Quit does not ask.
	EXPECT_EQ(destroyed, 2);
}


TEST(LooperTest, PostingRacesWithQuitWithoutHarm)
{
	// The clash depends on timing, so it is tried 20 times.
	for (int round = 0; round < 20; round++) {
		Log log;
		RecordingLooper* looper = new RecordingLooper(log);
		looper->Run();
		// The poster sends through a messenger because the looper is deleted while it is still
		// sending; the bare pointer would dangle.
		BMessenger messenger(looper);
		std::atomic<bool> stop{false};
		std::atomic<int> refused{0};
		std::thread poster([&] {
			while (!stop) {
				if (messenger.SendMessage(kPing) != B_OK)
					refused++;
			}
		});
		// Gives the poster time to get going, so that the quit is likely to fall among its sends.
		std::this_thread::sleep_for(std::chrono::microseconds(200));
		QuitLooper(looper);
		// Once the looper is gone every send fails.
		while (refused == 0)
			std::this_thread::yield();
		stop = true;
		poster.join();
		EXPECT_EQ(messenger.SendMessage(kPing), B_BAD_PORT_ID);
	}
}


TEST(LooperTest, QuitFromItsOwnThreadEndsAfterTheCurrentMessage)
{
	class SelfQuitter : public BLooper {
	public:
		SelfQuitter(std::atomic<int>& destroyed, std::atomic<bool>& ranAfterQuit)
			: fDestroyed(destroyed), fRanAfterQuit(ranAfterQuit) {}
		~SelfQuitter() override { fDestroyed++; }
		void MessageReceived(BMessage* message) override
		{
			if (message->what == 'quit') {
				// Called in the looper's own thread, where dispatch already holds the lock, so no
				// Lock is needed. Here Quit returns to its caller, and new posts are refused from
				// that point.
				Quit();
				// Still alive: the loop deletes us after this returns.
				fRanAfterQuit = Name() != nullptr && PostMessage(kPing) != B_OK;
			} else {
				fLater++;
			}
		}
		std::atomic<int>& fDestroyed;
		std::atomic<bool>& fRanAfterQuit;
		int fLater = 0;
	};

	std::atomic<int> destroyed{0};
	std::atomic<bool> ranAfterQuit{false};
	SelfQuitter* looper = new SelfQuitter(destroyed, ranAfterQuit);
	BMessenger messenger(looper);
	// Both messages are queued before Run, so the ping is sure to be behind the quit.
	looper->PostMessage('quit');
	looper->PostMessage(kPing);	// queued behind the quit: never delivered
	looper->Run();
	// The looper deletes itself in its own thread, so the test has to wait for the counter instead
	// of relying on a call to return.
	EXPECT_TRUE(TestKit::WaitFor([&destroyed] { return destroyed != 0; }));
	EXPECT_EQ(destroyed, 1);
	EXPECT_TRUE(ranAfterQuit);
	EXPECT_EQ(messenger.SendMessage(kPing), B_BAD_PORT_ID);
}


TEST(LooperTest, LockIsRecursiveAndExcludesDispatch)
{
	Log log;
	RecordingLooper* looper = new RecordingLooper(log);
	looper->Run();

	ASSERT_TRUE(looper->Lock());
	ASSERT_TRUE(looper->Lock());
	EXPECT_TRUE(looper->IsLocked());
	EXPECT_EQ(looper->CountLocks(), 2);
	looper->PostMessage(kPing);
	// While we hold the lock nothing is dispatched.
	EXPECT_EQ(WaitForLooperIdle(looper, 50000), B_TIMED_OUT);
	EXPECT_TRUE(log.Take().empty());

	std::atomic<status_t> otherThread{B_OK};
	// Recursion is for the owner alone: another thread times out.
	std::thread([&] { otherThread = looper->LockWithTimeout(10000); }).join();
	EXPECT_EQ(otherThread, B_TIMED_OUT);

	looper->Unlock();
	// Two Locks need two Unlocks; after the first this thread still owns the looper.
	EXPECT_TRUE(looper->IsLocked());
	looper->Unlock();
	EXPECT_FALSE(looper->IsLocked());
	ASSERT_EQ(WaitForLooperIdle(looper), B_OK);
	// The ping was held up by the lock, not lost.
	EXPECT_EQ(log.Take().size(), 1u);

	{
		BAutolock lock(looper);
		EXPECT_TRUE(lock.IsLocked());
		EXPECT_TRUE(looper->IsLocked());
	}
	EXPECT_FALSE(looper->IsLocked());
	QuitLooper(looper);
}


TEST(LooperTest, WaitForIdleCoversMessagesPostedDuringDispatch)
{
	class Chain : public BLooper {
	public:
		void MessageReceived(BMessage* message) override
		{
			// Each message posts the next with one less, so starting at 50 makes 51 messages, and
			// the one with 0 sets fDone.
			int32 left = message->GetInt32("left", 0);
			if (left > 0) {
				BMessage next(kPing);
				next.AddInt32("left", left - 1);
				// Posted while the current message is still being dispatched, so the looper does
				// not count as idle between two links of the chain.
				PostMessage(&next);
			} else {
				fDone = true;
			}
		}
		std::atomic<bool> fDone{false};
	};

	Chain* looper = new Chain;
	looper->Run();
	BMessage first(kPing);
	first.AddInt32("left", 50);
	looper->PostMessage(&first);
	ASSERT_EQ(WaitForLooperIdle(looper), B_OK);
	// Had the wait ended at a moment when the queue was briefly empty, this would still be false.
	EXPECT_TRUE(looper->fDone);
	EXPECT_TRUE(BPrivate::IsLooperIdle(looper));
	QuitLooper(looper);
}


TEST(LooperTest, WaitForIdleOnALooperThatNeverRanReturnsAtOnce)
{
	Log log;
	RecordingLooper* looper = new RecordingLooper(log);
	looper->PostMessage(kPing);
	// An endless timeout proves the early return: if the call waited at all, the test would hang.
	EXPECT_EQ(WaitForLooperIdle(looper, B_INFINITE_TIMEOUT), B_NOT_ALLOWED);
	// Nothing will be dispatched, so there is nothing to wait for.
	EXPECT_TRUE(BPrivate::IsLooperIdle(looper));
	QuitLooper(looper);
	EXPECT_EQ(WaitForLooperIdle(nullptr), B_BAD_VALUE);
}


TEST(LooperTest, MessengerToAHandlerFollowsItsCurrentLooper)
{
	Log log;
	RecordingLooper* first = new RecordingLooper(log);
	RecordingLooper* second = new RecordingLooper(log);
	RecordingHandler* handler = new RecordingHandler(log);
	status_t status = B_ERROR;
	// Creating a messenger to a handler without a looper succeeds, but the messenger is not valid
	// until the handler joins one.
	BMessenger messenger(handler, nullptr, &status);
	EXPECT_EQ(status, B_OK);
	// Not in any looper yet.
	EXPECT_FALSE(messenger.IsValid());
	EXPECT_NE(messenger.SendMessage(kPing), B_OK);

	first->AddHandler(handler);
	first->Run();
	second->Run();
	EXPECT_EQ(messenger.SendMessage(kPing), B_OK);
	ASSERT_EQ(WaitForLooperIdle(first), B_OK);

	// A handler belongs to one looper at a time, so it leaves the first before joining the second,
	// each step under the lock of the looper concerned.
	first->Lock();
	first->RemoveHandler(handler);
	first->Unlock();
	second->Lock();
	second->AddHandler(handler);
	second->Unlock();
	BLooper* target = nullptr;
	// The messenger was made before either looper had the handler, so it must look up the current
	// one at each use.
	EXPECT_EQ(messenger.Target(&target), handler);
	EXPECT_EQ(target, second);
	EXPECT_EQ(messenger.SendMessage(kPing), B_OK);
	ASSERT_EQ(WaitForLooperIdle(second), B_OK);
	// Both loopers share the log: one ping arrived through the first and one through the second.
	EXPECT_EQ(log.Take().size(), 2u);

	// A messenger bound to a looper refuses a handler from elsewhere.
	BMessenger bound(handler, first, &status);
	EXPECT_EQ(status, B_MISMATCHED_VALUES);
	EXPECT_FALSE(bound.IsValid());

	QuitLooper(first);
	QuitLooper(second);
	// A looper that quits lets go of its handlers, which leaves the messenger without a target
	// again.
	EXPECT_EQ(handler->Looper(), nullptr);
	EXPECT_FALSE(messenger.IsValid());
	delete handler;
}


TEST(LooperTest, ReturnAddressReachesTheReplyHandler)
{
	class Replier : public BLooper {
	public:
		void MessageReceived(BMessage* message) override
		{
			if (message->what == kPing)
				message->ReturnAddress().SendMessage('pong');
		}
	};

	Log log;
	Replier* replier = new Replier;
	RecordingLooper* asker = new RecordingLooper(log);
	replier->Run();
	asker->Run();
	BMessenger(replier).SendMessage(kPing, asker);
	// The order of the waits matters: once the replier is idle its answer is already in the
	// asker's queue, so the second wait covers it. The other way round, the asker could seem idle
	// before the answer was sent.
	ASSERT_EQ(WaitForLooperIdle(replier), B_OK);
	ASSERT_EQ(WaitForLooperIdle(asker), B_OK);
	auto entries = log.Take();
	ASSERT_EQ(entries.size(), 1u);
	// The answer has no "seq", so its what code was recorded.
	EXPECT_EQ(entries[0].second, int32('pong'));
	QuitLooper(replier);
	QuitLooper(asker);
}


TEST(LooperTest, LockingALooperThatIsGoneFails)
{
	Log log;
	RecordingLooper* looper = new RecordingLooper(log);
	looper->Run();
	BMessenger messenger(looper);
	// LockTarget locks the looper itself, so it is released with the looper's own Unlock.
	ASSERT_TRUE(messenger.LockTarget());
	looper->Unlock();

	// Another thread waits for the lock while the looper quits.
	ASSERT_TRUE(looper->Lock());
	std::atomic<int> result{-1};
	std::thread waiter([&] { result = messenger.LockTarget() ? 1 : 0; });
	// Counts the holder and the waiter. Quitting only now makes sure that the waiter is already
	// blocked on the lock.
	EXPECT_TRUE(TestKit::WaitFor([looper] { return looper->CountLockRequests() >= 2; }));
	looper->Quit();
	waiter.join();
	// The waiter is woken by the quit and told that it failed, rather than being given the lock of
	// a deleted looper.
	EXPECT_EQ(result, 0);
}


TEST(LooperTest, UnhandledMessagesPassAlongTheNextHandlerChain)
{
	Log log;
	RecordingLooper* looper = new RecordingLooper(log);
	// A plain BHandler handles no ping itself and passes it to its next handler.
	BHandler* first = new BHandler("pass-through");
	RecordingHandler* last = new RecordingHandler(log);
	looper->AddHandler(first);
	looper->AddHandler(last);
	// Comes after both AddHandler calls because two handlers can be linked only within the same
	// looper.
	first->SetNextHandler(last);
	EXPECT_EQ(first->NextHandler(), last);
	BHandler* alone = new BHandler("alone");
	looper->AddHandler(alone);

	looper->Run();
	looper->PostMessage(kPing, first);
	looper->PostMessage(kPing, alone);	// no next handler: quietly dropped
	ASSERT_EQ(WaitForLooperIdle(looper), B_OK);
	auto entries = log.Take();
	// Two messages were posted but one was logged: the ping for "alone" had nowhere to go.
	ASSERT_EQ(entries.size(), 1u);
	EXPECT_EQ(entries[0].first, last);
	QuitLooper(looper);
	// Deleted after the looper has quit, when it can no longer dispatch to them.
	delete first;
	delete last;
	delete alone;
}

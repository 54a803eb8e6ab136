#ifndef _APP_LOOPER_STATE_H
#define _APP_LOOPER_STATE_H

// The part of a looper that other threads may touch. It is shared (and outlives the
// looper object) so that messengers, lockers and idle waiters never reach freed memory.

#include <Locker.h>
#include <Looper.h>
#include <Message.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class BHandler;

namespace BPrivate {

class LooperState {
public:
							LooperState(BLooper* looper, int32 token, bool isApplication);
							~LooperState();

	// Takes ownership of the message; it is deleted when refused (B_BAD_PORT_ID).
			status_t		Post(BMessage* message, bool atFront = false);

	// Blocks until a message is queued (returned, owned by the caller) or the loop must
	// stop (null).
			BMessage*		WaitNext();
	// Returns the next queued message or null without waiting.
			BMessage*		TryNext();
	// Counts one message as finished (dispatched or dropped).
			void			MessageDone();
			size_t			QueuedCount();
	// True while a message with this code waits in the queue.
			bool			HasQueued(uint32 what);

	// Refuses further posts.
			void			StopAccepting();
	// Ends the loop: refuses posts, wakes the loop and frees it from waiting for the lock.
			void			StopLoop();
			bool			LoopStopped();

			void			SetRunning();
			bool			IsRunning();
			void			SetFinished();
			void			WaitFinished();

	// The looper is being destroyed: drops the queue and wakes every waiter.
			void			Kill();
			bool			IsAlive();

			status_t		WaitIdle(bigtime_t timeout);
			bool			IsIdle();

			bool			IsLoopThread() const;
	static	LooperState*	Current();
	static	void			SetCurrent(LooperState* state);

	// Dispatches one dequeued message (takes ownership) in the calling loop thread.
			void			Dispatch(BMessage* message) { looper->_DispatchOne(message); }

	// One turn of every message loop: takes the lock, dispatches the message (taking
	// ownership), lets go of the lock and counts the message done. False once the loop
	// must end: the lock was refused (Quit() from another thread waits for the loop to
	// end), or the looper quit itself; a looper other than the application has then been
	// deleted.
			bool			LockAndDispatch(BMessage* message);

	// The loop thread's lock: gives up (B_CANCELED) once StopLoop() was called.
			status_t		LockForDispatch() { return lock._Lock(B_INFINITE_TIMEOUT, true); }

	// Locks the looper unless it died meanwhile.
			bool			LockIfAlive(bigtime_t timeout, status_t* status = nullptr);

			BLocker			lock;
			BLooper* const	looper;
			const int32		token;
			std::atomic<bool> isApplication;
			bool			selfQuit = false;	// touched only by the loop thread
			std::atomic<thread_id> thread{-1};

private:
	// Deletes what is still queued and counts it as done; fMutex must be held.
			void			_DropQueue();

			std::mutex		fMutex;
			std::condition_variable fQueueChanged;
			std::condition_variable fProgress;
			std::deque<BMessage*> fQueue;
			uint64			fPosted = 0;
			uint64			fDone = 0;
			bool			fAccepting = true;
			bool			fStopped = false;
			bool			fRunning = false;
			bool			fFinished = false;
			bool			fAlive = true;
};

// Loopers by token and by address; handlers by token. Tokens are never reused.
int32 NewToken();
void RegisterLooper(const std::shared_ptr<LooperState>& state);
void UnregisterLooper(LooperState* state);
std::shared_ptr<LooperState> LooperStateFor(int32 token);
std::shared_ptr<LooperState> LooperStateFor(const BLooper* looper);
std::shared_ptr<LooperState> LooperStateForThread(thread_id thread);

void RegisterHandler(int32 token, BHandler* handler);
void UnregisterHandler(int32 token);
// Guards handler tokens and every handler's looper link.
std::mutex& HandlerMutex();
// Call with HandlerMutex() held.
BHandler* HandlerForTokenLocked(int32 token);

thread_id NewThreadId();

// True while the runner that posted a message with this id exists.
bool IsRunnerAlive(int64 id);

}	// namespace BPrivate

#endif	// _APP_LOOPER_STATE_H

/*
 * Runs the part of a looper that several threads share: a message queue with counters and state
 * flags under one mutex, plus process-wide tables that find a state by token, address or thread.
 * Post() puts messages in at either end, WaitNext() or TryNext() takes them out, and
 * LockAndDispatch() locks the looper, dispatches and calls MessageDone(). Idle waiting compares
 * messages posted with messages done, so a dequeued message must be counted once it is handled.
 * One condition variable tells the loop about new messages or a stop; the other tells waiters
 * about progress.
 */
#include "LooperState.h"

#include <AppPrivate.h>
#include <Application.h>
#include <Handler.h>
#include <LooperPrivate.h>
#include <MainLoop.h>
#include <ModalWait.h>

#include <atomic>
#include <chrono>
#include <unordered_map>

namespace BPrivate {

namespace {

// Set per thread through SetCurrent(); in a thread that never set it, IsLoopThread() is false for
// every state.
thread_local LooperState* tCurrent = nullptr;

std::atomic<int32> sNextToken{1};
std::atomic<thread_id> sNextThread{1000};

// The maps hold shared references, so a state found here stays valid after the mutex is released,
// even if its looper is unregistered meanwhile.
struct LooperRegistry {
	std::mutex mutex;
	std::unordered_map<int32, std::shared_ptr<LooperState>> byToken;
	std::unordered_map<const BLooper*, std::shared_ptr<LooperState>> byAddress;
};

// Never destroyed: detached loop threads may still be ending while statics are torn down.
LooperRegistry& Loopers()
{
	static LooperRegistry* registry = new LooperRegistry;
	return *registry;
}

// Holds plain pointers, so a handler found here can only be relied on while the mutex stays held.
// That is why the lookup leaves the locking to its caller.
struct HandlerRegistry {
	std::mutex mutex;
	std::unordered_map<int32, BHandler*> byToken;
};

HandlerRegistry& Handlers()
{
	static HandlerRegistry* registry = new HandlerRegistry;
	return *registry;
}

}	// namespace


LooperState::LooperState(BLooper* owner, int32 looperToken, bool application)
	:
	looper(owner),
	token(looperToken),
	isApplication(application)
{
}


LooperState::~LooperState()
{
	for (BMessage* message : fQueue)
		delete message;
}


status_t
LooperState::Post(BMessage* message, bool atFront)
{
	// Read first: once queued the message belongs to the loop thread.
	bool quitRequest = message->what == B_QUIT_REQUESTED;
	{
		std::lock_guard<std::mutex> guard(fMutex);
		if (!fAccepting) {
			delete message;
			return B_BAD_PORT_ID;
		}
		if (atFront)
			fQueue.push_front(message);
		else
			fQueue.push_back(message);
		// Counted under the same lock as the push, so an idle check cannot see the message queued
		// but uncounted.
		fPosted++;
	}
	fQueueChanged.notify_one();
	// fQueueChanged reaches only a thread inside WaitNext(), so the application's main loop hook,
	// if there is one, is woken as well.
	if (isApplication) {
		if (MainLoopHook* hook = GetMainLoopHook())
			hook->Wake();
	}
	// A looper blocked in an alert must get to its quit request.
	if (quitRequest)
		AnswerModalWaitsOf(token);
	return B_OK;
}


BMessage*
LooperState::WaitNext()
{
	std::unique_lock<std::mutex> guard(fMutex);
	// The predicate is tested before sleeping too, so a message posted before this call is not
	// missed.
	fQueueChanged.wait(guard, [this] { return fStopped || !fQueue.empty(); });
	// A stop wins over queued messages; they stay in the queue until it is dropped or the state is
	// destroyed.
	if (fStopped)
		return nullptr;
	BMessage* message = fQueue.front();
	fQueue.pop_front();
	return message;
}


BMessage*
LooperState::TryNext()
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fStopped || fQueue.empty())
		return nullptr;
	BMessage* message = fQueue.front();
	fQueue.pop_front();
	return message;
}


void
LooperState::MessageDone()
{
	{
		std::lock_guard<std::mutex> guard(fMutex);
		// _DropQueue() already counts a message that is still being dispatched. With 3 posted and
		// none done, a drop sets fDone to 3; when the running dispatch then ends, fDone must stay
		// at 3 or it would pass fPosted and never equal it.
		if (fDone < fPosted)
			fDone++;
	}
	fProgress.notify_all();
}


bool
LooperState::LockAndDispatch(BMessage* message)
{
	if (LockForDispatch() != B_OK) {
		// A message that was refused the lock still counts as done, or idle waiters would wait for
		// it.
		delete message;
		MessageDone();
		return false;
	}
	Dispatch(message);
	bool quit = selfQuit;
	if (quit && !isApplication) {
		// The destructor drops the lock and wakes everyone waiting for it.
		delete looper;
	} else
		lock.Unlock();
	// Runs after the looper may have been deleted, so something other than the looper must keep
	// this state alive during the call.
	MessageDone();
	return !quit;
}


size_t
LooperState::QueuedCount()
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fQueue.size();
}


bool
LooperState::HasQueued(uint32 what)
{
	std::lock_guard<std::mutex> guard(fMutex);
	for (const BMessage* message : fQueue) {
		if (message->what == what)
			return true;
	}
	return false;
}


void
LooperState::StopAccepting()
{
	std::lock_guard<std::mutex> guard(fMutex);
	fAccepting = false;
}


void
LooperState::StopLoop()
{
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fAccepting = false;
		fStopped = true;
	}
	// Queued messages are left alone here; SetFinished() drops them when the loop ends.
	fQueueChanged.notify_all();
	lock._Abandon();
	if (isApplication) {
		if (MainLoopHook* hook = GetMainLoopHook())
			hook->Wake();
	}
}


bool
LooperState::LoopStopped()
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fStopped;
}


void
LooperState::SetRunning()
{
	std::lock_guard<std::mutex> guard(fMutex);
	fRunning = true;
	// Cleared so that a state whose loop ended before reports as running again.
	fFinished = false;
}


bool
LooperState::IsRunning()
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fRunning && !fFinished;
}


void
LooperState::SetFinished()
{
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fFinished = true;
		// What is left will never be dispatched; idle waiters must not hang on it.
		_DropQueue();
	}
	fProgress.notify_all();
}


void
LooperState::WaitFinished()
{
	std::unique_lock<std::mutex> guard(fMutex);
	// A loop that was never started does not block the caller.
	fProgress.wait(guard, [this] { return fFinished || !fRunning; });
}


void
LooperState::Kill()
{
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fAlive = false;
		fAccepting = false;
		fStopped = true;
		_DropQueue();
	}
	fQueueChanged.notify_all();
	fProgress.notify_all();
	lock._Abandon();
}


bool
LooperState::IsAlive()
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fAlive;
}


status_t
LooperState::WaitIdle(bigtime_t timeout)
{
	std::unique_lock<std::mutex> guard(fMutex);
	// A message in dispatch still counts as pending: with 5 posted and 4 done the looper is busy
	// although its queue is empty.
	auto idle = [this] { return !fAlive || fFinished || fDone == fPosted; };
	if (timeout == B_INFINITE_TIMEOUT) {
		fProgress.wait(guard, idle);
		return B_OK;
	}
	// A negative timeout becomes zero, which only checks the present state.
	return fProgress.wait_for(guard, std::chrono::microseconds(timeout < 0 ? 0 : timeout),
		idle) ? B_OK : B_TIMED_OUT;
}


bool
LooperState::IsIdle()
{
	std::lock_guard<std::mutex> guard(fMutex);
	return !fAlive || fFinished || fDone == fPosted;
}


bool
LooperState::IsLoopThread() const
{
	return tCurrent == this;
}


LooperState*
LooperState::Current()
{
	return tCurrent;
}


void
LooperState::SetCurrent(LooperState* state)
{
	tCurrent = state;
}


BLooper*
CurrentLooper()
{
	return tCurrent != nullptr ? tCurrent->looper : nullptr;
}


bool
LooperState::LockIfAlive(bigtime_t timeout, status_t* status)
{
	status_t result = lock._Lock(timeout, false);
	// The looper can die while this thread waits for the lock, so the check has to follow the
	// locking.
	if (result == B_OK && !IsAlive()) {
		lock.Unlock();
		result = B_BAD_VALUE;
	}
	if (status != nullptr)
		*status = result;
	return result == B_OK;
}


void
LooperState::_DropQueue()
{
	for (BMessage* message : fQueue)
		delete message;
	fQueue.clear();
	fDone = fPosted;
}


// Tokens start at 1, which leaves -1 free to mean "no token" in a message's routing.
int32
NewToken()
{
	return sNextToken.fetch_add(1);
}


thread_id
NewThreadId()
{
	return sNextThread.fetch_add(1);
}


void
RegisterLooper(const std::shared_ptr<LooperState>& state)
{
	LooperRegistry& registry = Loopers();
	std::lock_guard<std::mutex> guard(registry.mutex);
	registry.byToken[state->token] = state;
	registry.byAddress[state->looper] = state;
}


void
UnregisterLooper(LooperState* state)
{
	LooperRegistry& registry = Loopers();
	std::lock_guard<std::mutex> guard(registry.mutex);
	auto byToken = registry.byToken.find(state->token);
	// Entries are erased only if they still belong to this state; a new looper may already be
	// registered at the same address.
	if (byToken != registry.byToken.end() && byToken->second.get() == state)
		registry.byToken.erase(byToken);
	auto byAddress = registry.byAddress.find(state->looper);
	if (byAddress != registry.byAddress.end() && byAddress->second.get() == state)
		registry.byAddress.erase(byAddress);
}


std::shared_ptr<LooperState>
LooperStateFor(int32 token)
{
	LooperRegistry& registry = Loopers();
	std::lock_guard<std::mutex> guard(registry.mutex);
	auto found = registry.byToken.find(token);
	return found != registry.byToken.end() ? found->second : nullptr;
}


std::shared_ptr<LooperState>
LooperStateFor(const BLooper* looper)
{
	LooperRegistry& registry = Loopers();
	std::lock_guard<std::mutex> guard(registry.mutex);
	auto found = registry.byAddress.find(looper);
	return found != registry.byAddress.end() ? found->second : nullptr;
}


std::shared_ptr<LooperState>
LooperStateForThread(thread_id thread)
{
	LooperRegistry& registry = Loopers();
	std::lock_guard<std::mutex> guard(registry.mutex);
	// There is no table by thread, so this searches all loopers. A state without a thread holds -1
	// and would match a request for -1.
	for (const auto& entry : registry.byToken) {
		if (entry.second->thread == thread)
			return entry.second;
	}
	return nullptr;
}


void
RegisterHandler(int32 token, BHandler* handler)
{
	HandlerRegistry& registry = Handlers();
	std::lock_guard<std::mutex> guard(registry.mutex);
	registry.byToken[token] = handler;
}


void
UnregisterHandler(int32 token)
{
	HandlerRegistry& registry = Handlers();
	std::lock_guard<std::mutex> guard(registry.mutex);
	registry.byToken.erase(token);
}


std::mutex&
HandlerMutex()
{
	return Handlers().mutex;
}


BHandler*
HandlerForTokenLocked(int32 token)
{
	HandlerRegistry& registry = Handlers();
	auto found = registry.byToken.find(token);
	return found != registry.byToken.end() ? found->second : nullptr;
}


status_t
WaitForLooperIdle(BLooper* looper, bigtime_t timeout)
{
	std::shared_ptr<LooperState> state = LooperStateFor(looper);
	if (!state)
		return B_BAD_VALUE;
	// The current message is counted done only after its dispatch returns, so a loop thread
	// waiting here would wait for itself.
	if (state->IsLoopThread())
		return B_WOULD_BLOCK;
	if (!state->IsRunning())
		return B_NOT_ALLOWED;
	return state->WaitIdle(timeout);
}


bool
IsLooperIdle(BLooper* looper)
{
	std::shared_ptr<LooperState> state = LooperStateFor(looper);
	// An unknown or stopped looper counts as idle here, while WaitForLooperIdle() reports an error
	// for it.
	if (!state || !state->IsRunning())
		return true;
	// Asked from inside a dispatch: the message being handled does not count.
	if (state->IsLoopThread())
		return state->QueuedCount() == 0;
	return state->IsIdle();
}

}	// namespace BPrivate

/*
 * Runs a thread that takes messages off a queue and hands them, one at a time, to handlers.
 * Posting copies the message and stamps the copy with its target's token; _DispatchOne() later
 * turns the token back into a handler, runs the filters and calls DispatchMessage(). The queue,
 * the lock and the run state live in a shared LooperState that can outlive the looper, so a thread
 * still waiting on it has something valid to return to. Changes to a handler's fLooper are made
 * under HandlerMutex().
 */
#include <Looper.h>

#include <AppDefs.h>
#include <MessageFilter.h>
#include <MessagePrivate.h>

#include <algorithm>
#include <pthread.h>
#include <thread>

#include "LooperState.h"

using namespace BPrivate;


namespace {

void
RunLoop(std::shared_ptr<LooperState> state, std::string name)
{
	// Linux allows thread names of 15 bytes plus the terminator and rejects longer ones, so the
	// name is cut.
	if (!name.empty())
		pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
	LooperState::SetCurrent(state.get());

	while (BMessage* message = state->WaitNext()) {
		if (!state->LockAndDispatch(message))
			break;
	}

	LooperState::SetCurrent(nullptr);
	state->SetFinished();
}

}	// namespace


BLooper::BLooper(const char* name, int32, int32)
	:
	BHandler(name),
	fPreferred(nullptr),
	fCurrentMessage(nullptr),
	fThread(-1)
{
	fState = std::make_shared<LooperState>(this, fToken, false);
	{
		std::lock_guard<std::mutex> guard(HandlerMutex());
		fLooper.store(this);
	}
	// The looper is its own first handler, at index 0, and RemoveHandler() refuses to take it out.
	fHandlers.push_back(this);
	RegisterLooper(fState);
}


BLooper::~BLooper()
{
	// Deleting a running looper from outside without Quit(): stop the loop first, so at
	// least it does not keep using the object.
	if (fState->IsRunning() && !fState->IsLoopThread() && !fState->isApplication) {
		fState->StopLoop();
		fState->WaitFinished();
	}

	// From here a lookup by address finds nothing, so no new Lock() can start on the object.
	UnregisterLooper(fState.get());
	{
		std::lock_guard<std::mutex> guard(HandlerMutex());
		for (BHandler* handler : fHandlers)
			handler->fLooper.store(nullptr);
	}
	fHandlers.clear();
	fPreferred = nullptr;
	fState->Kill();

	for (BMessageFilter* filter : fCommonFilters)
		delete filter;
	fCommonFilters.clear();

	delete fCurrentMessage;
	fCurrentMessage = nullptr;

	// Last of all, this gives up the lock however deeply it is nested and wakes the threads
	// waiting for it.
	fState->lock._ReleaseAll();
}


status_t
BLooper::PostMessage(uint32 command)
{
	BMessage message(command);
	return _PostMessage(&message, this, nullptr);
}


status_t
BLooper::PostMessage(BMessage* message)
{
	return _PostMessage(message, this, nullptr);
}


status_t
BLooper::PostMessage(uint32 command, BHandler* handler, BHandler* replyTo)
{
	BMessage message(command);
	return _PostMessage(&message, handler, replyTo);
}


status_t
BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo)
{
	return _PostMessage(message, handler, replyTo);
}


status_t
BLooper::_PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	// The handler has to belong to this looper, otherwise its token would resolve to nothing at
	// dispatch.
	if (handler != nullptr && handler->Looper() != this)
		return B_MISMATCHED_VALUES;

	// The caller keeps its own message, which is why the versions taking a command can pass one
	// from the stack.
	BMessage* copy = new BMessage(*message);
	MessagePrivate routing(copy);
	// A null handler gives token -1 and the preferred flag, so the receiver is chosen at dispatch,
	// not now.
	routing.SetTarget(handler != nullptr ? handler->fToken : -1, handler == nullptr);
	if (replyTo != nullptr) {
		BLooper* replyLooper = replyTo->Looper();
		routing.SetReply(replyLooper != nullptr ? replyLooper->fToken : -1, replyTo->fToken);
	}
	// The looper may delete itself while we are still in Post(): keep its state alive.
	std::shared_ptr<LooperState> state = fState;
	return state->Post(copy);
}


void
BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message == nullptr || handler == nullptr)
		return;
	// Only a quit request aimed at the looper itself ends it; aimed at another handler it is an
	// ordinary message.
	if (message->what == B_QUIT_REQUESTED && handler == this) {
		if (QuitRequested())
			Quit();
		return;
	}
	handler->MessageReceived(message);
}


void
BLooper::MessageReceived(BMessage* message)
{
	BHandler::MessageReceived(message);
}


BMessage*
BLooper::CurrentMessage() const
{
	return fCurrentMessage;
}


BMessage*
BLooper::DetachCurrentMessage()
{
	// The caller now owns the message: _DispatchOne() finds the field null and does not delete it.
	BMessage* message = fCurrentMessage;
	fCurrentMessage = nullptr;
	return message;
}


void
BLooper::AddHandler(BHandler* handler)
{
	if (handler == nullptr)
		return;
	{
		std::lock_guard<std::mutex> guard(HandlerMutex());
		BLooper* current = handler->fLooper.load();
		if (current == this)
			return;
		if (current != nullptr)
			debugger("BLooper::AddHandler(): the handler already belongs to a looper");
		handler->fLooper.store(this);
	}
	fHandlers.push_back(handler);
	for (BMessageFilter* filter : handler->fFilters)
		filter->fLooper = this;
}


bool
BLooper::RemoveHandler(BHandler* handler)
{
	if (handler == nullptr || handler == this)
		return false;
	auto found = std::find(fHandlers.begin(), fHandlers.end(), handler);
	if (found == fHandlers.end())
		return false;
	{
		std::lock_guard<std::mutex> guard(HandlerMutex());
		handler->fLooper.store(nullptr);
	}
	fHandlers.erase(found);
	// fPreferred may only point to a handler of this looper; SetPreferredHandler() keeps the same
	// rule.
	if (fPreferred == handler)
		fPreferred = nullptr;
	for (BMessageFilter* filter : handler->fFilters)
		filter->fLooper = nullptr;
	return true;
}


int32
BLooper::CountHandlers() const
{
	return static_cast<int32>(fHandlers.size());
}


BHandler*
BLooper::HandlerAt(int32 index) const
{
	if (index < 0 || index >= CountHandlers())
		return nullptr;
	return fHandlers[static_cast<size_t>(index)];
}


int32
BLooper::IndexOf(BHandler* handler) const
{
	auto found = std::find(fHandlers.begin(), fHandlers.end(), handler);
	return found == fHandlers.end() ? -1 : static_cast<int32>(found - fHandlers.begin());
}


BHandler*
BLooper::PreferredHandler() const
{
	return fPreferred;
}


void
BLooper::SetPreferredHandler(BHandler* handler)
{
	if (handler != nullptr && handler->Looper() != this)
		return;
	fPreferred = handler;
}


thread_id
BLooper::Run()
{
	if (fState->IsRunning())
		debugger("BLooper::Run(): the looper is already running");

	thread_id thread = NewThreadId();
	fThread = thread;
	fState->thread = thread;
	// Marked as running before the thread exists, so a Quit() right after Run() waits for the loop
	// instead of deleting the looper under it.
	fState->SetRunning();
	// The looper may be gone as soon as its thread starts; touch no member after this.
	std::thread(RunLoop, fState, std::string(Name())).detach();
	return thread;
}


// Ends the looper. From another thread, or before Run(), the object is deleted when this returns,
// so the caller must not use the pointer again. On the loop's own thread it only sets flags, and
// the object lives on until the loop has ended.
void
BLooper::Quit()
{
	std::shared_ptr<LooperState> state = fState;
	if (state->IsLoopThread()) {
		// Leave the loop once the current message is done; the loop deletes us.
		state->StopAccepting();
		state->selfQuit = true;
		return;
	}

	if (!state->IsRunning()) {
		delete this;
		return;
	}

	// A caller that already holds the lock does not nest it further; the destructor releases it in
	// either case.
	if (!state->lock.IsLocked())
		state->lock.Lock();
	state->StopLoop();
	state->WaitFinished();
	delete this;
}


bool
BLooper::QuitRequested()
{
	return true;
}


bool
BLooper::Lock()
{
	// Look the looper up by address, so locking one that is already gone fails instead
	// of touching freed memory.
	std::shared_ptr<LooperState> state = LooperStateFor(this);
	return state && state->LockIfAlive(B_INFINITE_TIMEOUT);
}


void
BLooper::Unlock()
{
	// Another thread may delete the looper the moment the lock is free.
	std::shared_ptr<LooperState> state = fState;
	state->lock.Unlock();
}


bool
BLooper::IsLocked() const
{
	std::shared_ptr<LooperState> state = LooperStateFor(this);
	return state && state->lock.IsLocked();
}


status_t
BLooper::LockWithTimeout(bigtime_t timeout)
{
	std::shared_ptr<LooperState> state = LooperStateFor(this);
	if (!state)
		return B_BAD_VALUE;
	status_t status;
	state->LockIfAlive(timeout, &status);
	return status;
}


int32
BLooper::CountLocks() const
{
	return fState->lock.CountLocks();
}


int32
BLooper::CountLockRequests() const
{
	return fState->lock.CountLockRequests();
}


thread_id
BLooper::Thread() const
{
	return fThread;
}


BLooper*
BLooper::LooperForThread(thread_id thread)
{
	std::shared_ptr<LooperState> state = LooperStateForThread(thread);
	return state && state->IsAlive() ? state->looper : nullptr;
}


void
BLooper::AddCommonFilter(BMessageFilter* filter)
{
	if (filter == nullptr)
		return;
	if (filter->fLooper != nullptr && filter->fLooper != this)
		debugger("BLooper::AddCommonFilter(): the filter belongs to another looper");
	filter->fLooper = this;
	fCommonFilters.push_back(filter);
}


bool
BLooper::RemoveCommonFilter(BMessageFilter* filter)
{
	auto found = std::find(fCommonFilters.begin(), fCommonFilters.end(), filter);
	if (found == fCommonFilters.end())
		return false;
	fCommonFilters.erase(found);
	filter->fLooper = nullptr;
	return true;
}


int32
BLooper::CountCommonFilters() const
{
	return static_cast<int32>(fCommonFilters.size());
}


BMessageFilter*
BLooper::CommonFilterAt(int32 index) const
{
	if (index < 0 || index >= CountCommonFilters())
		return nullptr;
	return fCommonFilters[static_cast<size_t>(index)];
}


BHandler*
BLooper::_ResolveTarget(const BMessage* message)
{
	MessagePrivate routing(const_cast<BMessage*>(message));
	if (routing.UsesPreferredTarget())
		return fPreferred != nullptr ? fPreferred : this;

	// The mutex is held from the token lookup to the check of fLooper, so AddHandler() and
	// RemoveHandler() cannot move the handler in between. A null result makes _DispatchOne() drop
	// the message.
	std::lock_guard<std::mutex> guard(HandlerMutex());
	BHandler* handler = HandlerForTokenLocked(routing.TargetToken());
	if (handler == nullptr || handler->fLooper.load() != this)
		return nullptr;
	return handler;
}


// Returns false when the message must not be delivered. Common filters run before the target's
// own, and any of them may change *target; setting it to null stops delivery just as
// B_SKIP_MESSAGE does.
bool
BLooper::_FilterMessage(BMessage* message, BHandler** target)
{
	// Iterate by index: a filter may add or remove filters.
	for (size_t i = 0; i < fCommonFilters.size(); i++) {
		BMessageFilter* filter = fCommonFilters[i];
		if (filter->_Matches(message) && filter->_Run(message, target) == B_SKIP_MESSAGE)
			return false;
		if (*target == nullptr)
			return false;
	}

	// Then the target's own filters, following any retargeting they do.
	BHandler* handler = *target;
	for (size_t i = 0; i < handler->fFilters.size(); i++) {
		BMessageFilter* filter = handler->fFilters[i];
		filter->fLooper = this;
		if (filter->_Matches(message) && filter->_Run(message, target) == B_SKIP_MESSAGE)
			return false;
		if (*target == nullptr)
			return false;
		// The remaining filters belong to the old target, so they are skipped.
		if (*target != handler)
			break;
	}
	// A filter may have named a handler of another looper; such a message is not delivered.
	return (*target)->Looper() == this;
}


void
BLooper::_DispatchOne(BMessage* message)
{
	MessagePrivate routing(message);
	int64 runner = routing.RunnerId();
	BHandler* target = _ResolveTarget(message);
	// A message from a runner carries a nonzero id and is dropped once that runner is no longer
	// alive, like one whose handler is gone.
	if (target == nullptr || (runner != 0 && !IsRunnerAlive(runner))) {
		delete message;
		return;
	}

	routing.SetDelivered(true);
	// Kept so that a dispatch started from within another one can put the outer message back.
	BMessage* previous = fCurrentMessage;
	fCurrentMessage = message;
	if (_FilterMessage(message, &target))
		DispatchMessage(message, target);
	// DispatchMessage may have detached it.
	if (fCurrentMessage == message) {
		fCurrentMessage = previous;
		delete message;
	} else if (fCurrentMessage == nullptr) {
		// The message was detached and is no longer ours to delete.
		fCurrentMessage = previous;
	}
}

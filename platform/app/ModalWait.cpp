/*
 * Keeps a list of modal waits in progress, so that a quit can release them. BeginModalWait()
 * registers a wait with a target and an answer, and EndModalWait() removes it. In between,
 * AnswerModalWaitsOf() or SetApplicationQuitting() may send the answer to the target; this leaves
 * the entry in the list, so every nonzero id still needs its EndModalWait().
 */
#include <ModalWait.h>

#include <AppDefs.h>
#include <Messenger.h>

#include <mutex>
#include <vector>

#include "EraseFirst.h"
#include "LooperState.h"

namespace BPrivate {

namespace {

struct Wait {
	int32		id;
	int32		looperToken;	// the blocked looper, -1 for a thread of no looper
	BMessenger	target;
	uint32		answer;
};

struct WaitRegistry {
	std::mutex			mutex;
	std::vector<Wait>	waits;
	int32				nextId = 1;
	bool				quitting = false;
};

WaitRegistry&
Waits()
{
	static WaitRegistry* registry = new WaitRegistry;
	return *registry;
}


// Sent outside the registry's lock: posting takes the target's queue lock.
void
Answer(const std::vector<Wait>& waits)
{
	for (const Wait& wait : waits)
		wait.target.SendMessage(wait.answer);
}

}	// namespace


int32
BeginModalWait(const BMessenger& target, uint32 answer)
{
	LooperState* current = LooperState::Current();
	WaitRegistry& registry = Waits();
	int32 id;
	{
		std::lock_guard<std::mutex> guard(registry.mutex);
		// Returning 0 tells the caller not to wait; real ids start at 1.
		if (registry.quitting)
			return 0;
		id = registry.nextId++;
		registry.waits.push_back(Wait{id, current != nullptr ? current->token : -1, target,
			answer});
	}
	// Looked at once registered: a quit request posted from now on answers the wait itself.
	if (current != nullptr && current->HasQueued(B_QUIT_REQUESTED)) {
		EndModalWait(id);
		return 0;
	}
	return id;
}


void
EndModalWait(int32 id)
{
	WaitRegistry& registry = Waits();
	std::lock_guard<std::mutex> guard(registry.mutex);
	EraseFirst(registry.waits, [id](const Wait& wait) { return wait.id == id; });
}


void
AnswerModalWaitsOf(int32 looperToken)
{
	// Copied under the lock, because entries may be removed as soon as it is released.
	std::vector<Wait> answered;
	{
		WaitRegistry& registry = Waits();
		std::lock_guard<std::mutex> guard(registry.mutex);
		for (const Wait& wait : registry.waits) {
			if (wait.looperToken == looperToken)
				answered.push_back(wait);
		}
	}
	Answer(answered);
}


void
SetApplicationQuitting(bool quitting)
{
	std::vector<Wait> answered;
	{
		WaitRegistry& registry = Waits();
		std::lock_guard<std::mutex> guard(registry.mutex);
		// Set in the same locked step as the copy below: a wait is either registered before and
		// answered, or comes later and is refused.
		registry.quitting = quitting;
		if (quitting)
			answered = registry.waits;
	}
	Answer(answered);
}


BLooper*
LooperOfThisThread()
{
	LooperState* current = LooperState::Current();
	return current != nullptr ? current->looper : nullptr;
}

}	// namespace BPrivate

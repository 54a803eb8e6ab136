/*
 * Addresses a looper or handler by token and sends it messages. A messenger keeps two numbers, -1
 * standing for none, and no pointers, so it can outlive its target. Target(),
 * LockTargetWithTimeout(), IsValid() and _Send() each pass the tokens through Resolve(), which
 * finds the live objects anew or tells why there are none. Sending then posts a copy of the
 * message, with its routing filled in, to the looper state that was found.
 */
#include <Messenger.h>

#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <MessagePrivate.h>

#include <tuple>

#include "LooperState.h"

using namespace BPrivate;


namespace {

// Finds the looper state and target handler token a messenger aims at; the handler (if
// any) is checked to still live in that looper.
status_t
Resolve(int32 looperToken, int32 handlerToken, std::shared_ptr<LooperState>* state,
	BHandler** handlerOut = nullptr)
{
	// A default messenger, or one whose constructor failed, has both tokens at -1 and stops here.
	if (looperToken < 0 && handlerToken < 0)
		return B_BAD_VALUE;

	std::shared_ptr<LooperState> found;
	if (looperToken >= 0) {
		found = LooperStateFor(looperToken);
		if (!found || !found->IsAlive())
			return B_BAD_PORT_ID;
	}

	// Held until the return, so the handler found by token and its link to a looper are examined
	// as one consistent state.
	std::lock_guard<std::mutex> guard(HandlerMutex());
	BHandler* handler = nullptr;
	if (handlerToken >= 0) {
		handler = HandlerForTokenLocked(handlerToken);
		if (handler == nullptr)
			return B_BAD_HANDLER;
		BLooper* looper = handler->Looper();
		if (looper == nullptr)
			return B_BAD_HANDLER;
		if (found) {
			// The handler has moved to another looper since the messenger was made: with tokens
			// (3, 7), handler 7 now living in looper 4 is refused instead of being reached through
			// looper 3.
			if (looper != found->looper)
				return B_MISMATCHED_VALUES;
		} else {
			// Under the handler lock the looper cannot finish detaching its handlers.
			found = LooperStateFor(looper);
			if (!found)
				return B_BAD_PORT_ID;
		}
	}
	// The outputs are written on success only. The handler lock ends with this function, so the
	// handler pointer is a snapshot, while the shared pointer keeps the looper state itself in
	// memory.
	if (handlerOut != nullptr)
		*handlerOut = handler;
	*state = std::move(found);
	return B_OK;
}


}	// namespace


BMessenger::BMessenger()
	:
	fLooperToken(-1),
	fHandlerToken(-1)
{
}


// When the arguments do not fit together both tokens stay -1, so a caller that passes no result
// can still find out through IsValid().
BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
	:
	fLooperToken(-1),
	fHandlerToken(-1)
{
	status_t status = B_OK;
	if (handler == nullptr && looper == nullptr) {
		status = B_BAD_VALUE;
	} else if (handler == nullptr) {
		fLooperToken = looper->fToken;
	} else if (looper != nullptr && handler->Looper() != looper) {
		status = B_MISMATCHED_VALUES;
	} else {
		// Without a looper the handler's looper is looked up at each send; a looper is
		// its own looper for good.
		if (looper == nullptr && handler->Looper() == handler)
			looper = handler->Looper();
		// Handler 7 in looper 3, given without a looper, is stored as (-1, 7) and can be followed
		// to another looper; given with its looper it becomes (3, 7) and is tied to it.
		fLooperToken = looper != nullptr ? looper->fToken : -1;
		fHandlerToken = handler->fToken;
	}
	if (result != nullptr)
		*result = status;
}


BMessenger::BMessenger(const BMessenger& other) = default;


BMessenger::~BMessenger() = default;


BMessenger&
BMessenger::operator=(const BMessenger& other) = default;


bool
BMessenger::operator==(const BMessenger& other) const
{
	// Compares the stored tokens, not what they reach: (-1, 7) and (3, 7) differ even while both
	// lead to the same handler.
	return fLooperToken == other.fLooperToken && fHandlerToken == other.fHandlerToken;
}


bool
BMessenger::operator<(const BMessenger& other) const
{
	return std::tie(fLooperToken, fHandlerToken)
		< std::tie(other.fLooperToken, other.fHandlerToken);
}


BHandler*
BMessenger::Target(BLooper** looper) const
{
	std::shared_ptr<LooperState> state;
	BHandler* handler = nullptr;
	if (Resolve(fLooperToken, fHandlerToken, &state, &handler) != B_OK) {
		if (looper != nullptr)
			*looper = nullptr;
		return nullptr;
	}
	if (looper != nullptr)
		*looper = state->looper;
	// Null with a looper filled in means the messenger aims at the looper without naming a
	// handler; null for both means nothing could be resolved.
	return handler;
}


bool
BMessenger::LockTarget() const
{
	return LockTargetWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}


status_t
BMessenger::LockTargetWithTimeout(bigtime_t timeout) const
{
	std::shared_ptr<LooperState> state;
	status_t status = Resolve(fLooperToken, fHandlerToken, &state);
	if (status != B_OK)
		return status;
	// The looper may die after Resolve() returned, so the lock attempt has to check for that
	// again.
	state->LockIfAlive(timeout, &status);
	return status;
}


status_t
BMessenger::SendMessage(uint32 command, BHandler* replyTo) const
{
	BMessage message(command);
	// A message on the stack is enough, because _Send() posts its own copy.
	return SendMessage(&message, replyTo);
}


status_t
BMessenger::SendMessage(BMessage* message, BHandler* replyTo, bigtime_t) const
{
	int32 replyLooper = -1;
	int32 replyHandler = -1;
	if (replyTo != nullptr) {
		replyHandler = replyTo->fToken;
		if (BLooper* looper = replyTo->Looper())
			replyLooper = looper->fToken;
	}
	// Runner id 0 marks an ordinary message; the ids of message runners start at 1.
	return _Send(message, replyLooper, replyHandler, 0);
}


status_t
BMessenger::SendMessage(BMessage* message, BMessenger replyTo, bigtime_t) const
{
	return _Send(message, replyTo.fLooperToken, replyTo.fHandlerToken, 0);
}


bool
BMessenger::IsValid() const
{
	std::shared_ptr<LooperState> state;
	return Resolve(fLooperToken, fHandlerToken, &state) == B_OK;
}


status_t
BMessenger::_Send(BMessage* message, int32 replyLooper, int32 replyHandler,
	int64 runnerId) const
{
	if (message == nullptr)
		return B_BAD_VALUE;
	std::shared_ptr<LooperState> state;
	status_t status = Resolve(fLooperToken, fHandlerToken, &state);
	if (status != B_OK)
		return status;

	// Copied only after the target resolved. The routing is set on the copy, so the caller's
	// message stays unchanged and can be sent again.
	BMessage* copy = new BMessage(*message);
	MessagePrivate routing(copy);
	routing.SetTarget(fHandlerToken, fHandlerToken < 0);
	routing.SetReply(replyLooper, replyHandler);
	routing.SetRunnerId(runnerId);
	return state->Post(copy);
}

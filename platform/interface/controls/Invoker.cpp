/*
 * Pairs a message with a target and sends a copy of it on demand. The invoker owns its message:
 * SetMessage and the destructor delete it, so the message must be allocated with new and not be
 * deleted elsewhere.
 */
#include <Invoker.h>

#include <Handler.h>
#include <Looper.h>
#include <Message.h>


BInvoker::BInvoker()
	:
	fMessage(NULL)
{
}


BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper)
	:
	fMessage(message)
{
	if (handler != NULL || looper != NULL)
		SetTarget(handler, looper);
}


BInvoker::BInvoker(BMessage* message, BMessenger target)
	:
	fMessage(message),
	fMessenger(target)
{
}


BInvoker::~BInvoker()
{
	delete fMessage;
}


status_t
BInvoker::SetMessage(BMessage* message)
{
	// Without this check, setting the same message again would delete it and keep the dead
	// pointer.
	if (message == fMessage)
		return B_OK;
	delete fMessage;
	fMessage = message;
	return B_OK;
}


BMessage*
BInvoker::Message() const
{
	return fMessage;
}


uint32
BInvoker::Command() const
{
	return fMessage != NULL ? fMessage->what : 0;
}


status_t
BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
	if (handler == NULL && looper == NULL) {
		// Clears the target; Invoke() then returns B_BAD_PORT_ID until a new one is set.
		fMessenger = BMessenger();
		return B_OK;
	}
	status_t result = B_OK;
	// The old target is replaced even when result reports an error.
	fMessenger = BMessenger(handler, looper, &result);
	return result;
}


status_t
BInvoker::SetTarget(BMessenger messenger)
{
	fMessenger = messenger;
	return B_OK;
}


bool
BInvoker::IsTargetLocal() const
{
	return true;
}


BHandler*
BInvoker::Target(BLooper** looper) const
{
	BLooper* dummy = NULL;
	return fMessenger.Target(looper != NULL ? looper : &dummy);
}


BMessenger
BInvoker::Messenger() const
{
	return fMessenger;
}


status_t
BInvoker::Invoke(BMessage* message)
{
	// A message passed in stands in for this call only and stays the caller's.
	if (message == NULL)
		message = fMessage;
	if (message == NULL)
		return B_BAD_VALUE;
	if (!fMessenger.IsValid())
		return B_BAD_PORT_ID;
	BMessage copy(*message);
	return fMessenger.SendMessage(&copy);
}

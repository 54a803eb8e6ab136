/*
 * Gives an object a token by which queued messages find it, and ties it to at most one looper at a
 * time. The looper writes fLooper when it adds or removes the handler; the locking methods here
 * read it, lock that looper and check that the tie still holds. Filters belong to the handler
 * until they are removed, and an unhandled message passes along the chain of next handlers.
 */
#include <Handler.h>

#include <Looper.h>
#include <Message.h>
#include <MessageFilter.h>

#include <algorithm>

#include "LooperState.h"

using namespace BPrivate;


BHandler::BHandler(const char* name)
	:
	fToken(NewToken()),
	fName(name != nullptr ? name : ""),
	fLooper(nullptr),
	fNextHandler(nullptr)
{
	RegisterHandler(fToken, this);
}


BHandler::~BHandler()
{
	// Queued messages aimed at this handler find no token and are dropped.
	UnregisterHandler(fToken);

	// This has to come before the filters are deleted, since RemoveHandler() still writes to them.
	BLooper* looper = fLooper.load();
	if (looper != nullptr && looper != static_cast<BHandler*>(this))
		looper->RemoveHandler(this);

	for (BMessageFilter* filter : fFilters)
		delete filter;
}


void
BHandler::MessageReceived(BMessage* message)
{
	if (fNextHandler != nullptr)
		fNextHandler->MessageReceived(message);
}


BLooper*
BHandler::Looper() const
{
	return fLooper.load();
}


void
BHandler::SetName(const char* name)
{
	fName = name != nullptr ? name : "";
}


const char*
BHandler::Name() const
{
	return fName.c_str();
}


void
BHandler::SetNextHandler(BHandler* handler)
{
	if (handler == this)
		debugger("BHandler::SetNextHandler(): a handler cannot follow itself");
	fNextHandler = handler;
}


BHandler*
BHandler::NextHandler() const
{
	return fNextHandler;
}


void
BHandler::AddFilter(BMessageFilter* filter)
{
	if (filter == nullptr)
		return;
	filter->fLooper = fLooper.load();
	fFilters.push_back(filter);
}


bool
BHandler::RemoveFilter(BMessageFilter* filter)
{
	auto found = std::find(fFilters.begin(), fFilters.end(), filter);
	if (found == fFilters.end())
		return false;
	fFilters.erase(found);
	// The filter is the caller's again; the destructor will not delete it.
	filter->fLooper = nullptr;
	return true;
}


int32
BHandler::CountFilters() const
{
	return static_cast<int32>(fFilters.size());
}


BMessageFilter*
BHandler::FilterAt(int32 index) const
{
	if (index < 0 || index >= CountFilters())
		return nullptr;
	return fFilters[static_cast<size_t>(index)];
}


bool
BHandler::LockLooper()
{
	BLooper* looper = fLooper.load();
	if (looper == nullptr || !looper->Lock())
		return false;
	// The handler may have moved while we waited.
	if (fLooper.load() != looper) {
		looper->Unlock();
		return false;
	}
	return true;
}


// B_BAD_VALUE means the handler has no looper or the looper is gone, B_MISMATCHED_VALUES that the
// handler changed looper during the wait; in both cases nothing stays locked.
status_t
BHandler::LockLooperWithTimeout(bigtime_t timeout)
{
	BLooper* looper = fLooper.load();
	if (looper == nullptr)
		return B_BAD_VALUE;
	status_t status = looper->LockWithTimeout(timeout);
	if (status != B_OK)
		return status;
	if (fLooper.load() != looper) {
		looper->Unlock();
		return B_MISMATCHED_VALUES;
	}
	return B_OK;
}


void
BHandler::UnlockLooper()
{
	if (BLooper* looper = fLooper.load())
		looper->Unlock();
}

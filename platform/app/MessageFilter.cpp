/*
 * Holds the criteria of one message filter and applies them to messages. The constructors store a
 * command, a delivery and a source, _Matches() tests a message against them, and _Run() calls the
 * hook or falls back on Filter(). _Run() does not test the criteria itself, so a caller that wants
 * them respected asks _Matches() first.
 */
#include <MessageFilter.h>

#include <Message.h>


BMessageFilter::BMessageFilter(uint32 what, filter_hook func)
	:
	fWhat(what),
	fFiltersAny(false),
	fDelivery(B_ANY_DELIVERY),
	fSource(B_ANY_SOURCE),
	fHook(func),
	fLooper(nullptr)
{
}


BMessageFilter::BMessageFilter(message_delivery delivery, message_source source,
	filter_hook func)
	:
	fWhat(0),
	fFiltersAny(true),
	fDelivery(delivery),
	fSource(source),
	fHook(func),
	fLooper(nullptr)
{
}


BMessageFilter::BMessageFilter(message_delivery delivery, message_source source, uint32 what,
	filter_hook func)
	:
	fWhat(what),
	fFiltersAny(false),
	fDelivery(delivery),
	fSource(source),
	fHook(func),
	fLooper(nullptr)
{
}


// The copy takes over the criteria and the hook but starts without a looper, even when the source
// belongs to one.
BMessageFilter::BMessageFilter(const BMessageFilter& filter)
	:
	fWhat(filter.fWhat),
	fFiltersAny(filter.fFiltersAny),
	fDelivery(filter.fDelivery),
	fSource(filter.fSource),
	fHook(filter.fHook),
	fLooper(nullptr)
{
}


// The pointer is dereferenced at once, so it must not be null.
BMessageFilter::BMessageFilter(const BMessageFilter* filter)
	: BMessageFilter(*filter)
{
}


BMessageFilter::~BMessageFilter() = default;


BMessageFilter&
BMessageFilter::operator=(const BMessageFilter& from)
{
	// The looper stays: it owns this object, not the other one.
	fWhat = from.fWhat;
	fFiltersAny = from.fFiltersAny;
	fDelivery = from.fDelivery;
	fSource = from.fSource;
	fHook = from.fHook;
	return *this;
}


filter_result
BMessageFilter::Filter(BMessage*, BHandler**)
{
	return B_DISPATCH_MESSAGE;
}


bool
BMessageFilter::_Matches(const BMessage* message) const
{
	// With fFiltersAny set, fWhat is not compared: the 0 stored by the constructor without a
	// command does not limit the filter to command 0.
	if (!fFiltersAny && message->what != fWhat)
		return false;
	// Every message here is programmed and local: nothing is dragged in or comes from
	// another process.
	if (fDelivery == B_DROPPED_DELIVERY && !message->WasDropped())
		return false;
	if (fSource == B_REMOTE_SOURCE && !message->IsSourceRemote())
		return false;
	return true;
}


filter_result
BMessageFilter::_Run(BMessage* message, BHandler** target)
{
	// A hook replaces Filter() entirely. It also receives this filter, so one function can serve
	// several filters.
	if (fHook != nullptr)
		return fHook(message, target, this);
	return Filter(message, target);
}

#ifndef _MESSAGE_FILTER_H
#define _MESSAGE_FILTER_H

#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;
class BMessageFilter;

enum filter_result {
	B_SKIP_MESSAGE,
	B_DISPATCH_MESSAGE
};

typedef filter_result (*filter_hook)(BMessage* message, BHandler** target,
	BMessageFilter* filter);

enum message_delivery {
	B_ANY_DELIVERY,
	B_DROPPED_DELIVERY,
	B_PROGRAMMED_DELIVERY
};

enum message_source {
	B_ANY_SOURCE,
	B_REMOTE_SOURCE,
	B_LOCAL_SOURCE
};

// Looks at messages before they are dispatched; may drop them or change their target.
// Filters run in the looper's thread with the looper locked.
class BMessageFilter {
public:
							BMessageFilter(uint32 what, filter_hook func = nullptr);
							BMessageFilter(message_delivery delivery, message_source source,
								filter_hook func = nullptr);
							BMessageFilter(message_delivery delivery, message_source source,
								uint32 what, filter_hook func = nullptr);
							BMessageFilter(const BMessageFilter& filter);
							BMessageFilter(const BMessageFilter* filter);
	virtual					~BMessageFilter();

			BMessageFilter&	operator=(const BMessageFilter& from);

	// Default: B_DISPATCH_MESSAGE. Not called when a hook function was given.
	virtual	filter_result	Filter(BMessage* message, BHandler** target);

			message_delivery MessageDelivery() const { return fDelivery; }
			message_source	MessageSource() const { return fSource; }
			uint32			Command() const { return fWhat; }
			bool			FiltersAnyCommand() const { return fFiltersAny; }
			BLooper*		Looper() const { return fLooper; }

private:
	friend class BLooper;
	friend class BHandler;

			bool			_Matches(const BMessage* message) const;
			filter_result	_Run(BMessage* message, BHandler** target);

			uint32			fWhat;
			bool			fFiltersAny;
			message_delivery fDelivery;
			message_source	fSource;
			filter_hook		fHook;
			BLooper*		fLooper;
};

#endif	// _MESSAGE_FILTER_H

#ifndef _MESSAGE_RUNNER_H
#define _MESSAGE_RUNNER_H

#include <Messenger.h>
#include <OS.h>
#include <SupportDefs.h>

class BMessage;

// Posts a copy of a message to a target every interval, count times (-1: until deleted).
// Once the destructor returns nothing more is posted, and a tick still waiting in the
// target's queue is dropped rather than delivered.
class BMessageRunner {
public:
							BMessageRunner(BMessenger target, const BMessage* message,
								bigtime_t interval, int32 count = -1);
							BMessageRunner(BMessenger target, const BMessage& message,
								bigtime_t interval, int32 count = -1);
							BMessageRunner(BMessenger target, const BMessage* message,
								bigtime_t interval, int32 count, BMessenger replyTo);
							BMessageRunner(BMessenger target, const BMessage& message,
								bigtime_t interval, int32 count, BMessenger replyTo);
	virtual					~BMessageRunner();

			status_t		InitCheck() const;

	// Restarts the period from now.
			status_t		SetInterval(bigtime_t interval);
			status_t		SetCount(int32 count);
			status_t		GetInfo(bigtime_t* interval, int32* count) const;

							BMessageRunner(const BMessageRunner&) = delete;
			BMessageRunner&	operator=(const BMessageRunner&) = delete;

private:
			void			_Init(BMessenger target, const BMessage* message,
								bigtime_t interval, int32 count, BMessenger replyTo);

			int64			fId;	// 0 when not running
			status_t		fInitStatus;
};

#endif	// _MESSAGE_RUNNER_H

#ifndef _MESSENGER_H
#define _MESSENGER_H

#include <OS.h>
#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

namespace BPrivate {
class MessengerPrivate;
}

// A safe address of a handler in a looper. Holds tokens, not pointers: sending to a
// looper or handler that is gone fails with an error.
class BMessenger {
public:
							BMessenger();
	// With no looper the handler's looper at send time is used; with no handler, the
	// looper's preferred handler.
							BMessenger(const BHandler* handler, const BLooper* looper = nullptr,
								status_t* result = nullptr);
							BMessenger(const BMessenger& other);
							~BMessenger();

			BMessenger&		operator=(const BMessenger& other);
			bool			operator==(const BMessenger& other) const;
			bool			operator!=(const BMessenger& other) const { return !(*this == other); }
			bool			operator<(const BMessenger& other) const;

			bool			IsTargetLocal() const { return true; }
			BHandler*		Target(BLooper** looper) const;
			bool			LockTarget() const;
			status_t		LockTargetWithTimeout(bigtime_t timeout) const;

	// Asynchronous: the message is copied into the target's queue.
			status_t		SendMessage(uint32 command, BHandler* replyTo = nullptr) const;
			status_t		SendMessage(BMessage* message, BHandler* replyTo = nullptr,
								bigtime_t timeout = B_INFINITE_TIMEOUT) const;
			status_t		SendMessage(BMessage* message, BMessenger replyTo,
								bigtime_t timeout = B_INFINITE_TIMEOUT) const;

			bool			IsValid() const;

private:
	friend class BMessage;
	friend class BMessageRunner;
	friend class BPrivate::MessengerPrivate;

			status_t		_Send(BMessage* message, int32 replyLooper, int32 replyHandler,
								int64 runnerId) const;

			int32			fLooperToken;	// -1: the handler's looper at send time
			int32			fHandlerToken;	// -1: the looper's preferred handler
};

#endif	// _MESSENGER_H

#ifndef _INVOKER_H
#define _INVOKER_H

#include <Messenger.h>
#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

// Something that sends a message to a target when it is used: controls and menu items.
class BInvoker {
public:
							BInvoker();
							BInvoker(BMessage* message, const BHandler* handler,
								const BLooper* looper = NULL);
							BInvoker(BMessage* message, BMessenger target);
	virtual					~BInvoker();

	// Takes ownership of message (deleting the previous one); null clears it.
	virtual	status_t		SetMessage(BMessage* message);
			BMessage*		Message() const;
			uint32			Command() const;

	virtual	status_t		SetTarget(const BHandler* handler, const BLooper* looper = NULL);
	virtual	status_t		SetTarget(BMessenger messenger);
			bool			IsTargetLocal() const;
			BHandler*		Target(BLooper** looper = NULL) const;
			BMessenger		Messenger() const;

	// Sends a copy of message (or of Message() when null) to the target.
	virtual	status_t		Invoke(BMessage* message = NULL);

private:
							BInvoker(const BInvoker&) = delete;
			BInvoker&		operator=(const BInvoker&) = delete;

			BMessage*		fMessage;
			BMessenger		fMessenger;
};

#endif	// _INVOKER_H

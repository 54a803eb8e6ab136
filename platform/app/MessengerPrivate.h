#ifndef _APP_MESSENGER_PRIVATE_H
#define _APP_MESSENGER_PRIVATE_H

#include <Messenger.h>

namespace BPrivate {

class MessengerPrivate {
public:
	// Sends a copy marked as a tick of the given runner.
	static	status_t		Send(const BMessenger& target, BMessage* message,
								const BMessenger& replyTo, int64 runnerId)
								{
									return target._Send(message, replyTo.fLooperToken,
										replyTo.fHandlerToken, runnerId);
								}
};

}	// namespace BPrivate

#endif	// _APP_MESSENGER_PRIVATE_H

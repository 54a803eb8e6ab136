#ifndef _PRIVATE_MESSAGE_PRIVATE_H
#define _PRIVATE_MESSAGE_PRIVATE_H

#include <Message.h>
#include <SupportDefs.h>

#include <string>

namespace BPrivate {

// Reads one flattened message from exactly these bytes. Anything malformed or cut short
// gives B_BAD_DATA and leaves the message empty. Bytes after the message are ignored.
status_t UnflattenFrom(BMessage& message, const void* data, size_t size);

// Routing information the looper keeps in each message.
class MessagePrivate {
public:
							MessagePrivate(BMessage* message) : fMessage(message) {}

			int32			TargetToken() const { return fMessage->fTargetToken; }
			bool			UsesPreferredTarget() const { return fMessage->fPreferredTarget; }
			void			SetTarget(int32 token, bool preferred)
								{
									fMessage->fTargetToken = token;
									fMessage->fPreferredTarget = preferred;
								}

			void			SetReply(int32 looperToken, int32 handlerToken)
								{
									fMessage->fReplyLooperToken = looperToken;
									fMessage->fReplyHandlerToken = handlerToken;
								}

			int64			RunnerId() const { return fMessage->fRunnerId; }
			void			SetRunnerId(int64 id) { fMessage->fRunnerId = id; }

			void			SetDelivered(bool delivered) { fMessage->fDelivered = delivered; }

			// Appends the flattened message.
			void			FlattenTo(std::string& out) const { fMessage->_FlattenTo(out); }
			// Reads a flattened message from the start of the bytes; *used gets its size.
			status_t		Unflatten(const void* data, size_t size, int depth, size_t* used)
								{ return fMessage->_Unflatten(data, size, depth, used); }

private:
			BMessage*		fMessage;
};

}	// namespace BPrivate

#endif	// _PRIVATE_MESSAGE_PRIVATE_H

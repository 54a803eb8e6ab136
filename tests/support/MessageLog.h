#ifndef MESSAGE_LOG_H
#define MESSAGE_LOG_H

// What a looper, window or handler was sent, in the order it came: a copy of each message,
// added on the receiving thread and read from the test's, so every access takes the log's
// lock. Needs only the app kit.

#include <Looper.h>
#include <Message.h>

#include <mutex>
#include <vector>

class MessageLog {
public:
	void Add(const BMessage* message)
	{
		std::lock_guard<std::mutex> lock(fLock);
		fMessages.push_back(*message);
	}

	std::vector<BMessage> Messages() const
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fMessages;
	}

	// The messages of one code.
	std::vector<BMessage> Of(uint32 what) const
	{
		std::lock_guard<std::mutex> lock(fLock);
		std::vector<BMessage> result;
		for (const BMessage& message : fMessages) {
			if (message.what == what)
				result.push_back(message);
		}
		return result;
	}

	std::vector<uint32> Codes() const
	{
		std::lock_guard<std::mutex> lock(fLock);
		std::vector<uint32> codes;
		for (const BMessage& message : fMessages)
			codes.push_back(message.what);
		return codes;
	}

	size_t Count() const
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fMessages.size();
	}

	size_t Count(uint32 what) const { return Of(what).size(); }

	// The messages so far, which the log then forgets.
	std::vector<BMessage> Take()
	{
		std::lock_guard<std::mutex> lock(fLock);
		std::vector<BMessage> messages;
		messages.swap(fMessages);
		return messages;
	}

private:
	mutable std::mutex		fLock;
	std::vector<BMessage>	fMessages;
};

// A looper that logs every message it is sent, and handles none.
class LoggingLooper : public BLooper {
public:
	explicit LoggingLooper(const char* name = "logging looper") : BLooper(name) {}

	void MessageReceived(BMessage* message) override { log.Add(message); }

	MessageLog log;
};

#endif	// MESSAGE_LOG_H

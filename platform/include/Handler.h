#ifndef _HANDLER_H
#define _HANDLER_H

#include <OS.h>
#include <SupportDefs.h>

#include <atomic>
#include <string>
#include <vector>

class BLooper;
class BMessage;
class BMessageFilter;

// Something that receives messages in a looper's thread.
class BHandler {
public:
							BHandler(const char* name = nullptr);
	virtual					~BHandler();

	// Default: hands the message to the next handler, if any; otherwise it is dropped.
	virtual	void			MessageReceived(BMessage* message);

			BLooper*		Looper() const;

			void			SetName(const char* name);
			const char*		Name() const;

	virtual	void			SetNextHandler(BHandler* handler);
			BHandler*		NextHandler() const;

	// Filters that run for messages aimed at this handler, after the looper's common
	// filters. The handler owns them.
	virtual	void			AddFilter(BMessageFilter* filter);
	virtual	bool			RemoveFilter(BMessageFilter* filter);
			int32			CountFilters() const;
			BMessageFilter*	FilterAt(int32 index) const;

			bool			LockLooper();
			status_t		LockLooperWithTimeout(bigtime_t timeout);
			void			UnlockLooper();

							BHandler(const BHandler&) = delete;
			BHandler&		operator=(const BHandler&) = delete;

private:
	friend class BLooper;
	friend class BMessenger;

			int32			fToken;
			std::string		fName;
			std::atomic<BLooper*> fLooper;
			BHandler*		fNextHandler;
			std::vector<BMessageFilter*> fFilters;
};

#endif	// _HANDLER_H

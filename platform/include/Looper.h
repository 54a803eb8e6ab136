#ifndef _LOOPER_H
#define _LOOPER_H

#include <Handler.h>
#include <Message.h>
#include <OS.h>
#include <SupportDefs.h>

#include <memory>
#include <vector>

class BMessageFilter;

namespace BPrivate {
class LooperState;
}

enum {
	B_LOOPER_PORT_DEFAULT_CAPACITY = 200
};

// A thread with a first-in first-out message queue. Messages are handed over one at a
// time in that thread, with the looper locked.
class BLooper : public BHandler {
public:
							BLooper(const char* name = nullptr, int32 priority = 10,
								int32 portCapacity = B_LOOPER_PORT_DEFAULT_CAPACITY);
	virtual					~BLooper();

	// Posting copies the message and returns at once: B_OK, or an error when the looper is
	// gone or quitting (B_BAD_PORT_ID) or the handler is not in this looper
	// (B_MISMATCHED_VALUES). Without a handler the looper itself is the target; with a
	// null handler in the three-argument forms, the preferred handler.
			status_t		PostMessage(uint32 command);
			status_t		PostMessage(BMessage* message);
			status_t		PostMessage(uint32 command, BHandler* handler,
								BHandler* replyTo = nullptr);
			status_t		PostMessage(BMessage* message, BHandler* handler,
								BHandler* replyTo = nullptr);

	// Default: B_QUIT_REQUESTED calls QuitRequested() and, if it agrees, Quit(); anything
	// else goes to the handler's MessageReceived().
	virtual	void			DispatchMessage(BMessage* message, BHandler* handler);
	virtual	void			MessageReceived(BMessage* message) override;

	// The message being dispatched, owned by the looper; null outside a dispatch.
			BMessage*		CurrentMessage() const;
			BMessage*		DetachCurrentMessage();

			void			AddHandler(BHandler* handler);
			bool			RemoveHandler(BHandler* handler);
			int32			CountHandlers() const;
			BHandler*		HandlerAt(int32 index) const;
			int32			IndexOf(BHandler* handler) const;

			BHandler*		PreferredHandler() const;
			void			SetPreferredHandler(BHandler* handler);

	// Starts the looper's own thread and returns its id.
	virtual	thread_id		Run();
	// From the looper's thread: the loop ends after the current message and the looper is
	// deleted. From another thread (holding the lock): stops the loop, waits for the thread
	// and deletes the looper. A looper that never ran is simply deleted.
	virtual	void			Quit();
	virtual	bool			QuitRequested();

			bool			Lock();
			void			Unlock();
			bool			IsLocked() const;
			status_t		LockWithTimeout(bigtime_t timeout);
			int32			CountLocks() const;
			int32			CountLockRequests() const;

			thread_id		Thread() const;
			// The looper whose thread is the calling thread, or null.
	static	BLooper*		LooperForThread(thread_id thread);

	// Filters that see every message before dispatch. The looper owns them.
	virtual	void			AddCommonFilter(BMessageFilter* filter);
	virtual	bool			RemoveCommonFilter(BMessageFilter* filter);
			int32			CountCommonFilters() const;
			BMessageFilter*	CommonFilterAt(int32 index) const;

private:
	friend class BApplication;
	friend class BMessenger;
	friend class BHandler;
	friend class BPrivate::LooperState;

			status_t		_PostMessage(BMessage* message, BHandler* handler,
								BHandler* replyTo);
			void			_DispatchOne(BMessage* message);
			BHandler*		_ResolveTarget(const BMessage* message);
			bool			_FilterMessage(BMessage* message, BHandler** target);

			std::shared_ptr<BPrivate::LooperState> fState;
			std::vector<BHandler*> fHandlers;
			std::vector<BMessageFilter*> fCommonFilters;
			BHandler*		fPreferred;
			BMessage*		fCurrentMessage;
			thread_id		fThread;
};

#endif	// _LOOPER_H

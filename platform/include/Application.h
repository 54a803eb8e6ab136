#ifndef _APPLICATION_H
#define _APPLICATION_H

#include <AppDefs.h>
#include <Looper.h>
#include <Messenger.h>
#include <OS.h>
#include <SupportDefs.h>

#include <string>

class BApplication;
class BWindow;
struct app_info;

namespace BPrivate {
bool DispatchApplicationMessages(BApplication* application);
}

// The application looper. Its loop runs on the thread that calls Run().
class BApplication : public BLooper {
public:
							BApplication(const char* signature);
							BApplication(const char* signature, status_t* error);
	virtual					~BApplication();

			status_t		InitCheck() const { return fInitStatus; }

	// Sends itself B_READY_TO_RUN first, then runs the message loop on the calling thread
	// (or hands the thread to the display's main loop) and returns once the application
	// has quit.
	virtual	thread_id		Run() override;
	// Ends the loop; Run() returns. The application object is not deleted.
	virtual	void			Quit() override;
	// Asks every window in turn, in creation order; the first refusal stops the round and
	// returns false. Every window that agreed has been quit.
	virtual	bool			QuitRequested() override;

	virtual	void			ReadyToRun();
	virtual	void			ArgvReceived(int32 argc, char** argv);
	virtual	void			AboutRequested();
	virtual	void			AppActivated(bool active);

	virtual	void			MessageReceived(BMessage* message) override;
	virtual	void			DispatchMessage(BMessage* message, BHandler* handler) override;

			int32			CountWindows() const;
			BWindow*		WindowAt(int32 index) const;

			status_t		GetAppInfo(app_info* info) const;
			const char*		Signature() const { return fSignature.c_str(); }
			bool			IsLaunching() const { return !fReadyToRunCalled; }

private:
	friend bool BPrivate::DispatchApplicationMessages(BApplication* application);

			void			_Init(const char* signature, status_t* error);

			std::string		fSignature;
			status_t		fInitStatus;
			bool			fReadyToRunCalled;
};

extern BApplication* be_app;
extern BMessenger be_app_messenger;

#endif	// _APPLICATION_H

#ifndef _PRIVATE_MAIN_LOOP_H
#define _PRIVATE_MAIN_LOOP_H

class BApplication;

namespace BPrivate {

// A display backend that must own the main thread (SDL) installs a hook; BApplication::Run()
// then hands the main thread to it instead of running its plain message loop.
class MainLoopHook {
public:
	virtual					~MainLoopHook() = default;

	// Runs on the thread that called BApplication::Run() until DispatchApplicationMessages()
	// returns false. It waits for display events and for Wake() together, never polling.
	virtual	void			Run(BApplication* application) = 0;

	// Called from any thread after a message was posted to the application's queue.
	virtual	void			Wake() = 0;
};

// Installs (or, with null, removes) the hook. Not owned.
void SetMainLoopHook(MainLoopHook* hook);
MainLoopHook* GetMainLoopHook();

// What BApplication asks of the program's display, when the program has one (the interface
// kit registers it; a program without windows has none). warmUp runs in the application's
// constructor, while the process has no other thread of ours; open runs before Run()'s loop,
// so that a display that must own the main thread installs its hook before the loop starts,
// even if the program makes its first window only later.
struct ApplicationDisplay {
	void			(*warmUp)();
	void			(*open)();
};

// Registers (or, with null, removes) it. Not owned; it lives for the whole program.
void SetApplicationDisplay(const ApplicationDisplay* display);

// Dispatches every message now queued for the application, on the calling thread.
// Returns false once the application has quit and Run() must return.
bool DispatchApplicationMessages(BApplication* application);

}	// namespace BPrivate

#endif	// _PRIVATE_MAIN_LOOP_H

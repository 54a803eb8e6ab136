/*
 * Runs the application object: its message loop, its list of open windows and the way it quits.
 * Run() posts B_READY_TO_RUN to itself, opens the display and then loops, either in the installed
 * MainLoopHook, which can drain the queue through DispatchApplicationMessages, or in its own wait
 * loop. Windows register with their looper's token, and quitting walks a copy of that list,
 * locking each window through its token. The hook and the display are process-wide pointers, read
 * when they are needed, so they have to be set before Run() to take effect there.
 */
#include <Application.h>

#include <AppPrivate.h>
#include <MainLoop.h>
#include <MessagePrivate.h>
#include <ModalWait.h>
#include <QuitSignals.h>
#include <Roster.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#include "EraseFirst.h"
#include "LooperState.h"


using namespace BPrivate;

BApplication* be_app = nullptr;
BMessenger be_app_messenger;


namespace {

std::atomic<MainLoopHook*> sMainLoopHook{nullptr};
std::atomic<const ApplicationDisplay*> sApplicationDisplay{nullptr};

// The token is stored because it can be looked up after the window has gone, when following the
// pointer would be invalid.
struct WindowEntry {
	BWindow*	window;
	int32		looperToken;
};

struct WindowRegistry {
	std::mutex					mutex;
	std::vector<WindowEntry>	windows;
};

WindowRegistry&
Windows()
{
	// The registry is never deleted, so it stays usable for threads that still run while static
	// objects are destroyed at exit.
	static WindowRegistry* registry = new WindowRegistry;
	return *registry;
}

// Returns a copy so that callers can lock and quit windows without holding the registry's mutex.
// UnregisterWindow takes that same mutex, so holding it while waiting for a window could deadlock.
std::vector<WindowEntry>
WindowSnapshot()
{
	WindowRegistry& registry = Windows();
	std::lock_guard<std::mutex> guard(registry.mutex);
	return registry.windows;
}

std::mutex sExecutableMutex;
std::string sExecutableOverride;
std::string sExecutablePath;

}	// namespace


namespace BPrivate {

void
SetMainLoopHook(MainLoopHook* hook)
{
	sMainLoopHook.store(hook);
}


void
SetApplicationDisplay(const ApplicationDisplay* display)
{
	sApplicationDisplay.store(display);
}


MainLoopHook*
GetMainLoopHook()
{
	return sMainLoopHook.load();
}


// Dispatches one batch for a main loop hook and returns false once the loop should end. With three
// messages queued it takes at most three, even if a handler posts a fourth.
bool
DispatchApplicationMessages(BApplication* application)
{
	if (application == nullptr)
		return false;
	std::shared_ptr<LooperState> state = LooperStateFor(application);
	if (!state)
		return false;

	// Only what is queued now: anything posted meanwhile wakes the hook again.
	size_t count = state->QueuedCount();
	for (size_t i = 0; i < count; i++) {
		// The queue can shrink after the count was taken, so running out early is no error.
		BMessage* message = state->TryNext();
		if (message == nullptr)
			break;
		if (!state->LockAndDispatch(message))
			return false;
	}
	return !state->selfQuit && !state->LoopStopped();
}


void
RegisterWindow(BWindow* window, BLooper* looper)
{
	std::shared_ptr<LooperState> state = LooperStateFor(looper);
	if (window == nullptr || !state)
		return;
	WindowRegistry& registry = Windows();
	std::lock_guard<std::mutex> guard(registry.mutex);
	registry.windows.push_back(WindowEntry{window, state->token});
}


void
UnregisterWindow(BWindow* window)
{
	WindowRegistry& registry = Windows();
	std::lock_guard<std::mutex> guard(registry.mutex);
	EraseFirst(registry.windows,
		[window](const WindowEntry& entry) { return entry.window == window; });
}


// The pointer is only compared, never followed, so it may belong to a window already deleted. On
// true the caller holds the window's lock and must release it.
bool
LockListedWindow(BWindow* window)
{
	int32 token = -1;
	{
		// The mutex is released before the wait below, which has no time limit.
		WindowRegistry& registry = Windows();
		std::lock_guard<std::mutex> guard(registry.mutex);
		for (const WindowEntry& entry : registry.windows) {
			if (entry.window == window) {
				token = entry.looperToken;
				break;
			}
		}
	}
	// A window deletes itself under its own lock, so once locked and still alive it is
	// whole; one that went meanwhile is no longer alive when the lock comes free.
	std::shared_ptr<LooperState> state = LooperStateFor(token);
	return state && state->LockIfAlive(B_INFINITE_TIMEOUT);
}


void
SetExecutablePathForTesting(const char* path)
{
	std::lock_guard<std::mutex> guard(sExecutableMutex);
	sExecutableOverride = path != nullptr ? path : "";
}


// The pointer refers to a static string, so it holds only until SetExecutablePathForTesting
// changes the override. An empty result means the link could not be read, and the next call tries
// again.
const char*
ExecutablePath()
{
	std::lock_guard<std::mutex> guard(sExecutableMutex);
	if (!sExecutableOverride.empty())
		return sExecutableOverride.c_str();
	if (sExecutablePath.empty()) {
		char buffer[PATH_MAX];
		// readlink does not end the text with a null, hence the explicit length below.
		ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
		if (length > 0)
			sExecutablePath.assign(buffer, size_t(length));
	}
	return sExecutablePath.c_str();
}

}	// namespace BPrivate


app_info::app_info()
	:
	thread(-1),
	team(-1),
	port(-1),
	flags(0)
{
	signature[0] = '\0';
}


app_info::~app_info() = default;


BApplication::BApplication(const char* signature)
	: BLooper(signature)
{
	_Init(signature, nullptr);
}


BApplication::BApplication(const char* signature, status_t* error)
	: BLooper(signature)
{
	_Init(signature, error);
}


void
BApplication::_Init(const char* signature, status_t* error)
{
	if (be_app != nullptr)
		debugger("BApplication: there is already an application object");

	// A null or empty signature gives B_BAD_VALUE, but the object is still set up in full and
	// becomes be_app.
	fSignature = signature != nullptr ? signature : "";
	fInitStatus = signature != nullptr && signature[0] != '\0' ? B_OK : B_BAD_VALUE;
	fReadyToRunCalled = false;
	fState->isApplication = true;
	fThread = NewThreadId();
	fState->thread = fThread;
	SetApplicationQuitting(false);

	be_app = this;
	// Messages can be aimed at the application from here on, though none is dispatched before
	// Run().
	be_app_messenger = BMessenger(this);
	// The display opens with the first window or at Run(); what it needs that asks nothing
	// of the display starts now, beside the program's own set-up.
	if (const ApplicationDisplay* display = sApplicationDisplay.load())
		display->warmUp();
	if (error != nullptr)
		*error = fInitStatus;
}


BApplication::~BApplication()
{
	// Windows still open when the application goes away are closed without asking; one
	// waiting for an alert's answer gets it first.
	StopQuitSignals();
	SetApplicationQuitting(true);
	// Works on tokens from a copy, since closing windows may change the list. A window that is
	// already gone fails the lock and is skipped.
	for (const WindowEntry& entry : WindowSnapshot()) {
		std::shared_ptr<LooperState> state = LooperStateFor(entry.looperToken);
		if (state && state->LockIfAlive(B_INFINITE_TIMEOUT))
			state->looper->Quit();
	}
	be_app_messenger = BMessenger();
	be_app = nullptr;
	SetApplicationQuitting(false);
}


// Runs the loop on the calling thread and returns only when the loop has ended.
thread_id
BApplication::Run()
{
	std::shared_ptr<LooperState> state = fState;
	if (state->IsRunning())
		debugger("BApplication::Run(): the application is already running");

	state->SetRunning();
	LooperState::SetCurrent(state.get());
	// Queued before the display opens and the loop starts, so ReadyToRun() is called from inside
	// the loop.
	BMessage* ready = new BMessage(B_READY_TO_RUN);
	MessagePrivate(ready).SetTarget(state->token, false);
	state->Post(ready, true);
	// Ending the session or pressing Ctrl+C quits as the user would, settings and all.
	StartQuitSignals(BMessenger(this));

	if (const ApplicationDisplay* display = sApplicationDisplay.load())
		display->open();
	if (MainLoopHook* hook = GetMainLoopHook()) {
		hook->Run(this);
	} else {
		while (BMessage* message = state->WaitNext()) {
			if (!state->LockAndDispatch(message))
				break;
		}
	}

	LooperState::SetCurrent(nullptr);
	state->StopLoop();
	state->SetFinished();
	return fThread;
}


void
BApplication::Quit()
{
	// On the loop's own thread this only refuses new messages and sets a flag, so the handler that
	// called it can finish first. From another thread the loop is stopped directly.
	if (fState->IsLoopThread()) {
		fState->StopAccepting();
		fState->selfQuit = true;
		return;
	}
	fState->StopLoop();
}


bool
BApplication::QuitRequested()
{
	// A window whose thread waits for an alert could not be asked: the alerts are answered
	// (and new ones answered at once) for as long as the application is quitting.
	SetApplicationQuitting(true);
	// Windows are asked and closed one at a time. If the second of three refuses, the first is
	// already closed while the second and third stay open.
	for (const WindowEntry& entry : WindowSnapshot()) {
		std::shared_ptr<LooperState> state = LooperStateFor(entry.looperToken);
		// A window that closed meanwhile needs no asking.
		if (!state || !state->LockIfAlive(B_INFINITE_TIMEOUT))
			continue;
		BLooper* looper = state->looper;
		if (!looper->QuitRequested()) {
			looper->Unlock();
			SetApplicationQuitting(false);
			return false;
		}
		looper->Quit();
	}
	// The quitting state stays set on success, so alerts are still answered until the destructor
	// clears it.
	return true;
}


void
BApplication::ReadyToRun()
{
}


void
BApplication::ArgvReceived(int32, char**)
{
}


void
BApplication::AboutRequested()
{
}


void
BApplication::AppActivated(bool)
{
}


void
BApplication::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}


void
BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message == nullptr)
		return;
	if (handler != this) {
		BLooper::DispatchMessage(message, handler);
		return;
	}
	switch (message->what) {
		case B_READY_TO_RUN:
			// A second B_READY_TO_RUN is ignored, so this dispatch calls ReadyToRun() at most
			// once.
			if (!fReadyToRunCalled) {
				fReadyToRunCalled = true;
				ReadyToRun();
			}
			break;
		case B_ABOUT_REQUESTED:
			AboutRequested();
			break;
		case B_APP_ACTIVATED:
			AppActivated(message->GetBool("active", true));
			break;
		case B_QUIT_REQUESTED:
			// An override may call the base version, which leaves the quitting state set, and then
			// refuse after all. Clearing it here lets alerts wait for the user again.
			if (QuitRequested())
				Quit();
			else
				SetApplicationQuitting(false);
			break;
		default:
			BLooper::DispatchMessage(message, handler);
			break;
	}
}


int32
BApplication::CountWindows() const
{
	WindowRegistry& registry = Windows();
	std::lock_guard<std::mutex> guard(registry.mutex);
	return int32(registry.windows.size());
}


// Indexes follow the order of registration and shift down when an earlier window closes. The
// window is returned unlocked and may close at once; LockListedWindow can check and lock it.
BWindow*
BApplication::WindowAt(int32 index) const
{
	WindowRegistry& registry = Windows();
	std::lock_guard<std::mutex> guard(registry.mutex);
	if (index < 0 || size_t(index) >= registry.windows.size())
		return nullptr;
	return registry.windows[size_t(index)].window;
}


status_t
BApplication::GetAppInfo(app_info* info) const
{
	if (info == nullptr)
		return B_BAD_VALUE;
	info->thread = fThread;
	info->team = team_id(getpid());
	info->port = -1;
	info->flags = B_MULTIPLE_LAUNCH;
	// strncpy leaves no terminator when the signature fills the array, so the last byte is set by
	// hand and a long signature is cut.
	strncpy(info->signature, fSignature.c_str(), sizeof(info->signature) - 1);
	info->signature[sizeof(info->signature) - 1] = '\0';

	const char* path = ExecutablePath();
	// The other fields are already filled in when this fails; only the ref is missing.
	if (path[0] == '\0')
		return B_ENTRY_NOT_FOUND;
	return get_ref_for_path(path, &info->ref);
}

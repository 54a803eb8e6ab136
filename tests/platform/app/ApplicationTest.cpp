/*
 * Tests an application object from launch to quit: the order of its first messages, the round in
 * which it asks windows to close, a replaceable main loop and the path of its executable. Run()
 * blocks the test, so each test sets callbacks beforehand, and TestApp calls them from ReadyToRun
 * and MessageReceived to drive the scenario. A callback, or a thread it starts, must bring about
 * the quit, or Run() would not return. Fake windows report to a shared QuitLog, which has to
 * outlive them.
 */
#include "MessageLog.h"

#include <AppPrivate.h>
#include <Application.h>
#include <Entry.h>
#include <Looper.h>
#include <LooperPrivate.h>
#include <MainLoop.h>
#include <Message.h>
#include <Path.h>
#include <Roster.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <unistd.h>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestEnvironment.h"

namespace {

enum {
	kAgreeNow = 'agre',
	kPing = 'ping'
};

// Which window-like loopers were asked to quit, in order, and which were destroyed.
struct QuitLog {
	// Running windows report from their own threads while the application's thread reads the
	// lists.
	std::mutex mutex;
	std::vector<std::string> asked;
	std::vector<std::string> destroyed;

	void Asked(const char* name)
	{
		std::lock_guard<std::mutex> guard(mutex);
		asked.push_back(name);
	}
	void Destroyed(const char* name)
	{
		std::lock_guard<std::mutex> guard(mutex);
		destroyed.push_back(name);
	}
};


// Registers like a window does, so the application's quit round asks it.
class FakeWindow : public BLooper {
public:
	// Registers on construction, so the order in which a test creates its windows is the order
	// WindowAt() gives and the quit round follows.
	FakeWindow(const char* name, bool agree, QuitLog& log)
		: BLooper(name), fAgree(agree), fLog(log)
	{
		BPrivate::RegisterWindow(AsWindow(), this);
	}

	// Unregisters first, so the application no longer lists a window once it is logged as
	// destroyed.
	~FakeWindow() override
	{
		BPrivate::UnregisterWindow(AsWindow());
		fLog.Destroyed(Name());
	}

	// Refusing keeps the window open, and it is asked again in the next round.
	bool QuitRequested() override
	{
		fLog.Asked(Name());
		return fAgree;
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kAgreeNow)
			fAgree = true;
	}

	// The registry only stores and hands back the pointer.
	BWindow* AsWindow() { return reinterpret_cast<BWindow*>(this); }

	std::atomic<bool> fAgree;

private:
	QuitLog& fLog;
};


// Records what reaches MessageReceived and passes it on to the test's callbacks. A quit request
// that is granted does not show up in fLog, so the tests expect only their own codes there.
class TestApp : public BApplication {
public:
	TestApp() : BApplication("application/x-vnd.test-app") {}

	void ReadyToRun() override
	{
		// True only if no message was logged before this call, which is how a test sees that
		// ReadyToRun came first.
		fReadyBeforeAnything = fLog.Count() == 0;
		fReadyCount++;
		if (fOnReady)
			fOnReady(this);
	}

	void MessageReceived(BMessage* message) override
	{
		fLog.Add(message);
		if (fOnMessage)
			fOnMessage(this, message);
	}

	std::function<void(TestApp*)> fOnReady;
	std::function<void(TestApp*, BMessage*)> fOnMessage;
	MessageLog fLog;
	bool fReadyBeforeAnything = false;
	int fReadyCount = 0;
};


// A display-like main loop: sleeps until woken, then lets the application dispatch.
class FakeHook : public BPrivate::MainLoopHook {
public:
	void Run(BApplication* application) override
	{
		fRanOn = std::this_thread::get_id();
		while (true) {
			{
				std::unique_lock<std::mutex> guard(fMutex);
				// The flag covers a Wake() that came before the wait began, as well as wakeups
				// without cause.
				fWoken.wait(guard, [this] { return fPending; });
				// Cleared before dispatching: a Wake() during the dispatch sets it again and leads
				// to another pass. Clearing it afterwards would lose that wake.
				fPending = false;
			}
			// Called with fMutex released, because a handler that posts a message ends up in
			// Wake() on this same thread and would otherwise deadlock. False means the application
			// is done.
			if (!BPrivate::DispatchApplicationMessages(application))
				return;
		}
	}

	void Wake() override
	{
		// Counts calls, not passes of the loop: several wakes before one pass merge into a single
		// fPending.
		fWakes++;
		{
			std::lock_guard<std::mutex> guard(fMutex);
			fPending = true;
		}
		fWoken.notify_one();
	}

	std::atomic<int> fWakes{0};
	std::thread::id fRanOn;

private:
	std::mutex fMutex;
	std::condition_variable fWoken;
	bool fPending = false;
};

}	// namespace


TEST(ApplicationTest, ReadyToRunComesFirstAndQuitEndsRun)
{
	TestApp app;
	EXPECT_EQ(be_app, &app);
	EXPECT_TRUE(be_app_messenger.IsValid());
	EXPECT_STREQ(app.Signature(), "application/x-vnd.test-app");
	EXPECT_EQ(app.InitCheck(), B_OK);
	EXPECT_TRUE(app.IsLaunching());

	// Posted before Run: still handled after ReadyToRun.
	app.PostMessage(kPing);
	app.fOnMessage = [](TestApp* self, BMessage* message) {
		if (message->what == kPing)
			self->PostMessage(B_QUIT_REQUESTED);
	};
	app.Run();

	EXPECT_EQ(app.fReadyCount, 1);
	EXPECT_TRUE(app.fReadyBeforeAnything);
	// The quit request ended Run() without passing through MessageReceived, so the ping stands
	// alone.
	EXPECT_EQ(app.fLog.Codes(), (std::vector<uint32>{kPing}));
	EXPECT_FALSE(app.IsLaunching());
	// The application has quit: posting fails now.
	EXPECT_NE(app.PostMessage(kPing), B_OK);
}


TEST(ApplicationTest, BeAppIsClearedWhenTheApplicationGoes)
{
	{
		TestApp app;
		EXPECT_EQ(be_app, &app);
	}
	EXPECT_EQ(be_app, nullptr);
	EXPECT_FALSE(be_app_messenger.IsValid());
}


TEST(ApplicationTest, QuitAsksWindowsInOrderAndStopsAtTheFirstRefusal)
{
	QuitLog log;
	TestApp app;
	// Allocated with new and never deleted here, since a looper deletes itself when it quits.
	FakeWindow* first = new FakeWindow("first", true, log);
	FakeWindow* second = new FakeWindow("second", false, log);
	FakeWindow* third = new FakeWindow("third", true, log);
	FakeWindow* hidden = new FakeWindow("hidden", true, log);	// never run, like a window never shown
	first->Run();
	second->Run();
	third->Run();

	// The window that was never run counts too, as it registered in its constructor.
	ASSERT_EQ(app.CountWindows(), 4);
	EXPECT_EQ(app.WindowAt(0), first->AsWindow());
	EXPECT_EQ(app.WindowAt(2), third->AsWindow());
	EXPECT_EQ(app.WindowAt(3), hidden->AsWindow());
	EXPECT_EQ(app.WindowAt(4), nullptr);
	EXPECT_EQ(app.WindowAt(-1), nullptr);

	int round = 0;
	std::vector<std::string> askedAfterFirstRound;
	std::vector<std::string> destroyedAfterFirstRound;
	int windowsAfterFirstRound = -1;
	// The quit request is handled before the ping, which checks the first round.
	app.fOnReady = [](TestApp* self) {
		self->PostMessage(B_QUIT_REQUESTED);
		self->PostMessage(kPing);
	};
	app.fOnMessage = [&](TestApp* self, BMessage* message) {
		if (message->what != kPing)
			return;
		if (round++ == 0) {
			{
				// Copied under the lock because the lists go on growing in the second round.
				std::lock_guard<std::mutex> guard(log.mutex);
				askedAfterFirstRound = log.asked;
				destroyedAfterFirstRound = log.destroyed;
			}
			windowsAfterFirstRound = self->CountWindows();
			// Let the refusing one agree, then try again.
			second->PostMessage(kAgreeNow);
			// Waits until the window has taken in kAgreeNow; otherwise the second round could ask
			// it while it still refuses.
			ASSERT_EQ(BPrivate::WaitForLooperIdle(second), B_OK);
			self->PostMessage(B_QUIT_REQUESTED);
		}
	};
	app.Run();

	// "first" agreed and closed at once, "second" refused and ended the round, so the other two
	// were not asked. That leaves 3 of the 4 windows.
	EXPECT_EQ(askedAfterFirstRound, (std::vector<std::string>{"first", "second"}));
	EXPECT_EQ(destroyedAfterFirstRound, (std::vector<std::string>{"first"}));
	EXPECT_EQ(windowsAfterFirstRound, 3);

	// Second round: everyone left agreed and is gone; Run returned.
	EXPECT_EQ(log.asked, (std::vector<std::string>{"first", "second", "second", "third",
		"hidden"}));
	EXPECT_EQ(log.destroyed, (std::vector<std::string>{"first", "second", "third",
		"hidden"}));
	EXPECT_EQ(app.CountWindows(), 0);
}


TEST(ApplicationTest, WindowThatClosedItselfIsNotAsked)
{
	QuitLog log;
	TestApp app;
	FakeWindow* leaving = new FakeWindow("leaving", true, log);
	FakeWindow* staying = new FakeWindow("staying", true, log);
	leaving->Run();
	staying->Run();
	// Made while the window still exists: after the quit request the pointer may dangle, whereas a
	// messenger can still be asked whether its target lives.
	BMessenger toLeaving(leaving);
	leaving->PostMessage(B_QUIT_REQUESTED);
	while (toLeaving.IsValid())
		std::this_thread::yield();
	EXPECT_EQ(app.CountWindows(), 1);
	EXPECT_EQ(app.WindowAt(0), staying->AsWindow());

	app.fOnReady = [](TestApp* self) { self->PostMessage(B_QUIT_REQUESTED); };
	app.Run();
	// "leaving" is logged once, from its own quit request; the application's round adds only
	// "staying".
	EXPECT_EQ(log.asked, (std::vector<std::string>{"leaving", "staying"}));
}


TEST(ApplicationTest, QuitFromAnotherThreadEndsRun)
{
	TestApp app;
	std::thread quitter;
	app.fOnReady = [&](TestApp* self) {
		quitter = std::thread([self] {
			// Quit() is called with the application locked, as a looper requires.
			ASSERT_TRUE(self->Lock());
			self->Quit();
			self->Unlock();
		});
	};
	app.Run();
	// Joined before app goes out of scope, since the thread still calls Unlock() on it after
	// Quit().
	quitter.join();
	EXPECT_EQ(app.fReadyCount, 1);
}


TEST(ApplicationTest, WindowsLeftOpenAreClosedWithTheApplication)
{
	QuitLog log;
	{
		TestApp app;
		// This window would refuse, but a direct Quit() asks nobody. It outlives Run() and is
		// closed when the application is destroyed, so the log is declared outside the scope.
		FakeWindow* open = new FakeWindow("open", false, log);
		open->Run();
		app.fOnReady = [](TestApp* self) { self->Quit(); };
		app.Run();
		EXPECT_TRUE(log.destroyed.empty());
	}
	EXPECT_EQ(log.destroyed, (std::vector<std::string>{"open"}));
	EXPECT_TRUE(log.asked.empty());
}


TEST(ApplicationTest, InstalledHookRunsTheLoopAndIsWokenByPosts)
{
	FakeHook hook;
	// Installed before the application is created and removed after it is gone, so one hook serves
	// its whole life.
	BPrivate::SetMainLoopHook(&hook);
	{
		TestApp app;
		std::thread poster;
		app.fOnReady = [&](TestApp* self) {
			// Posts from a second thread, so the wake has to reach a loop that may be asleep on
			// this one.
			poster = std::thread([self] {
				BMessenger(self).SendMessage(kPing);
			});
		};
		app.fOnMessage = [](TestApp* self, BMessage* message) {
			if (message->what == kPing)
				self->PostMessage(B_QUIT_REQUESTED);
		};
		// Creating the application may already have woken the hook, so only wakes from here on are
		// counted.
		int wakesBefore = hook.fWakes;
		app.Run();
		poster.join();

		EXPECT_EQ(hook.fRanOn, std::this_thread::get_id());
		EXPECT_EQ(app.fReadyCount, 1);
		EXPECT_EQ(app.fLog.Codes(), (std::vector<uint32>{kPing}));
		// B_READY_TO_RUN, the ping and the quit request each woke it.
		EXPECT_GE(hook.fWakes - wakesBefore, 3);
	}
	BPrivate::SetMainLoopHook(nullptr);
	EXPECT_EQ(BPrivate::GetMainLoopHook(), nullptr);
}


TEST(ApplicationTest, AppInfoNamesTheExecutable)
{
	TestApp app;
	app_info info;
	ASSERT_EQ(app.GetAppInfo(&info), B_OK);
	EXPECT_STREQ(info.signature, "application/x-vnd.test-app");
	EXPECT_EQ(info.thread, app.Thread());

	char self[4096];
	// readlink() does not terminate its result, so one byte is held back for the zero added below.
	ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
	ASSERT_GT(length, 0);
	self[length] = '\0';
	BPath path(&info.ref);
	EXPECT_STREQ(path.Path(), self);

	// A fake executable elsewhere, for tests that keep files beside it.
	std::string dir = TestEnvironment::MakeTempDir("exe");
	std::string fake = dir + "/Talvane";
	ASSERT_TRUE(TestEnvironment::WriteFile(fake, "binary"));
	BPrivate::SetExecutablePathForTesting(fake.c_str());
	app_info fakeInfo;
	ASSERT_EQ(app.GetAppInfo(&fakeInfo), B_OK);
	EXPECT_STREQ(BPath(&fakeInfo.ref).Path(), fake.c_str());
	EXPECT_STREQ(fakeInfo.ref.name, "Talvane");
	// The override outlasts this application object, so it is dropped here to give later tests the
	// real path.
	BPrivate::SetExecutablePathForTesting(nullptr);

	EXPECT_EQ(app.GetAppInfo(nullptr), B_BAD_VALUE);
}

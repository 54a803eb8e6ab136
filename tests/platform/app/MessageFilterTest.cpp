/*
 * Exercises message filters on running loopers, both the common filters of a looper and those of a
 * single handler. Each test builds a looper that logs the codes reaching it, adds its filters
 * before Run(), posts messages from the test thread and waits for the looper to go idle before
 * reading what was recorded. That wait matters because the filters keep plain vectors that the
 * looper's thread writes. The looper is ended at the close of each test by Quit(), which deletes
 * it.
 */
#include "MessageLog.h"

#include <Handler.h>
#include <Looper.h>
#include <LooperPrivate.h>
#include <Message.h>
#include <MessageFilter.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

using BPrivate::WaitForLooperIdle;

namespace {

enum {
	kKeep = 'keep',
	kDrop = 'drop',
	kOther = 'othr'
};


using Recorder = LoggingLooper;


class TargetHandler : public BHandler {
public:
	// Runs in the looper's thread while the count is read from the test's, hence the atomic.
	void MessageReceived(BMessage*) override { fCount++; }
	std::atomic<int> fCount{0};
};


// Counts what it is shown and skips or passes everything.
class CountingFilter : public BMessageFilter {
public:
	// Asks for one code and for programmed delivery, which is how PostMessage() delivers. The
	// constructor below takes every code and either kind of delivery.
	CountingFilter(uint32 what, filter_result result)
		: BMessageFilter(B_PROGRAMMED_DELIVERY, B_ANY_SOURCE, what), fResult(result) {}
	CountingFilter(filter_result result)
		: BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE), fResult(result) {}

	filter_result Filter(BMessage* message, BHandler**) override
	{
		fShown.push_back(message->what);
		// The null check comes first because a filter that is attached to nothing has no looper to
		// ask.
		fRanLocked = fRanLocked && Looper() != nullptr && Looper()->IsLocked();
		return fResult;
	}

	std::vector<uint32> fShown;	// touched only in the looper's thread
	// Can only go from true to false, so one unlocked call is remembered. It is also true for a
	// filter that was never asked, so it means something only together with fShown.
	bool fRanLocked = true;

private:
	filter_result fResult;
};


void
PostAll(BLooper* looper)
{
	// The order and the repeats are part of what the tests expect: with kDrop skipped, the log
	// must read kKeep, kOther, kKeep.
	looper->PostMessage(kKeep);
	looper->PostMessage(kDrop);
	looper->PostMessage(kOther);
	looper->PostMessage(kDrop);
	looper->PostMessage(kKeep);
}


void
Quit(BLooper* looper)
{
	// BLooper::Quit() must be called with the looper locked. There is no Unlock() to match, since
	// the looper is gone when Quit() returns and the pointer must not be used again.
	looper->Lock();
	looper->Quit();
}

}	// namespace


TEST(MessageFilterTest, FilterForOneCodeSeesOnlyThatCode)
{
	Recorder* looper = new Recorder;
	CountingFilter* skipDrops = new CountingFilter(kDrop, B_SKIP_MESSAGE);
	CountingFilter* passKeeps = new CountingFilter(kKeep, B_DISPATCH_MESSAGE);
	looper->AddCommonFilter(skipDrops);
	looper->AddCommonFilter(passKeeps);
	EXPECT_EQ(skipDrops->Looper(), looper);
	EXPECT_EQ(skipDrops->Command(), uint32(kDrop));
	EXPECT_FALSE(skipDrops->FiltersAnyCommand());

	looper->Run();
	PostAll(looper);
	ASSERT_EQ(WaitForLooperIdle(looper), B_OK);

	// Of the five posts, the second and fourth go to skipDrops and the first and fifth to
	// passKeeps. kOther matches neither filter and is dispatched unasked.
	EXPECT_EQ(skipDrops->fShown, (std::vector<uint32>{kDrop, kDrop}));
	EXPECT_EQ(passKeeps->fShown, (std::vector<uint32>{kKeep, kKeep}));
	EXPECT_TRUE(skipDrops->fRanLocked);
	EXPECT_EQ(looper->log.Codes(), (std::vector<uint32>{kKeep, kOther, kKeep}));
	Quit(looper);
}


TEST(MessageFilterTest, AnyCommandFilterSeesEverythingInOrder)
{
	Recorder* looper = new Recorder;
	CountingFilter* watcher = new CountingFilter(B_DISPATCH_MESSAGE);
	EXPECT_TRUE(watcher->FiltersAnyCommand());
	looper->AddCommonFilter(watcher);
	looper->Run();
	PostAll(looper);
	ASSERT_EQ(WaitForLooperIdle(looper), B_OK);
	EXPECT_EQ(watcher->fShown, (std::vector<uint32>{kKeep, kDrop, kOther, kDrop, kKeep}));
	EXPECT_EQ(looper->log.Codes().size(), 5u);
	Quit(looper);
}


TEST(MessageFilterTest, SkippingFilterStopsLaterFilters)
{
	Recorder* looper = new Recorder;
	CountingFilter* first = new CountingFilter(B_SKIP_MESSAGE);
	CountingFilter* second = new CountingFilter(B_DISPATCH_MESSAGE);
	looper->AddCommonFilter(first);
	looper->AddCommonFilter(second);
	looper->Run();
	looper->PostMessage(kKeep);
	ASSERT_EQ(WaitForLooperIdle(looper), B_OK);
	EXPECT_EQ(first->fShown.size(), 1u);
	// The skip ends the matter for this message: the second filter is not asked and nothing is
	// dispatched to the looper.
	EXPECT_TRUE(second->fShown.empty());
	EXPECT_TRUE(looper->log.Codes().empty());
	Quit(looper);
}


TEST(MessageFilterTest, FilterCanChangeTheTarget)
{
	class Redirect : public BMessageFilter {
	public:
		Redirect(BHandler* to) : BMessageFilter(kOther), fTo(to) {}
		filter_result Filter(BMessage*, BHandler** target) override
		{
			*target = fTo;
			// Dispatching goes on with the handler just written to the target, which has to belong
			// to the same looper. That is why the test adds the handler first.
			return B_DISPATCH_MESSAGE;
		}
		BHandler* fTo;
	};

	Recorder* looper = new Recorder;
	TargetHandler* handler = new TargetHandler;
	looper->AddHandler(handler);
	looper->AddCommonFilter(new Redirect(handler));
	looper->Run();
	PostAll(looper);
	ASSERT_EQ(WaitForLooperIdle(looper), B_OK);
	// kOther is posted once, so it is counted once here and is missing from the looper's own log.
	EXPECT_EQ(handler->fCount, 1);
	EXPECT_EQ(looper->log.Codes(), (std::vector<uint32>{kKeep, kDrop, kDrop, kKeep}));
	Quit(looper);
	delete handler;
}


TEST(MessageFilterTest, HookFunctionIsUsedInsteadOfFilter)
{
	// Static because the hook is a plain function pointer, to which only a lambda without captures
	// converts. It is reset below since a static keeps its value when the test is repeated in one
	// process.
	static std::atomic<int> hookCalls{0};
	hookCalls = 0;
	filter_hook hook = [](BMessage* message, BHandler**, BMessageFilter* filter) {
		hookCalls++;
		return message->what == filter->Command() ? B_SKIP_MESSAGE : B_DISPATCH_MESSAGE;
	};

	Recorder* looper = new Recorder;
	looper->AddCommonFilter(new BMessageFilter(kDrop, hook));
	looper->Run();
	PostAll(looper);
	ASSERT_EQ(WaitForLooperIdle(looper), B_OK);
	EXPECT_EQ(hookCalls, 2);
	EXPECT_EQ(looper->log.Codes(), (std::vector<uint32>{kKeep, kOther, kKeep}));
	Quit(looper);
}


TEST(MessageFilterTest, DroppedDeliveryAndRemoteSourceNeverMatchLocalPosts)
{
	Recorder* looper = new Recorder;
	// Both hooks skip whatever they are shown, so a single wrong match would leave fewer than five
	// codes in the log.
	looper->AddCommonFilter(new BMessageFilter(B_DROPPED_DELIVERY, B_ANY_SOURCE,
		[](BMessage*, BHandler**, BMessageFilter*) { return B_SKIP_MESSAGE; }));
	looper->AddCommonFilter(new BMessageFilter(B_ANY_DELIVERY, B_REMOTE_SOURCE,
		[](BMessage*, BHandler**, BMessageFilter*) { return B_SKIP_MESSAGE; }));
	looper->Run();
	PostAll(looper);
	ASSERT_EQ(WaitForLooperIdle(looper), B_OK);
	EXPECT_EQ(looper->log.Codes().size(), 5u);
	Quit(looper);
}


TEST(MessageFilterTest, HandlerFiltersRunForMessagesToThatHandler)
{
	Recorder* looper = new Recorder;
	TargetHandler* handler = new TargetHandler;
	looper->AddHandler(handler);
	CountingFilter* own = new CountingFilter(kDrop, B_SKIP_MESSAGE);
	handler->AddFilter(own);
	looper->Run();

	looper->PostMessage(kDrop, handler);
	looper->PostMessage(kKeep, handler);
	looper->PostMessage(kDrop);	// to the looper: the handler's filter is not asked
	ASSERT_EQ(WaitForLooperIdle(looper), B_OK);
	// Three posts, three outcomes: the handler's filter skips the first, the handler counts the
	// second and the looper logs the third.
	EXPECT_EQ(own->fShown.size(), 1u);
	EXPECT_EQ(handler->fCount, 1);
	EXPECT_EQ(looper->log.Codes(), (std::vector<uint32>{kDrop}));
	Quit(looper);
	delete handler;	// deletes its filter too
}


TEST(MessageFilterTest, RemovedFilterIsNoLongerAskedAndBelongsToTheCaller)
{
	Recorder* looper = new Recorder;
	CountingFilter* filter = new CountingFilter(B_SKIP_MESSAGE);
	looper->AddCommonFilter(filter);
	looper->Lock();
	EXPECT_EQ(looper->CountCommonFilters(), 1);
	EXPECT_TRUE(looper->RemoveCommonFilter(filter));
	// The second removal fails because the filter is already off the list.
	EXPECT_FALSE(looper->RemoveCommonFilter(filter));
	looper->Unlock();
	EXPECT_EQ(filter->Looper(), nullptr);
	looper->Run();
	looper->PostMessage(kKeep);
	ASSERT_EQ(WaitForLooperIdle(looper), B_OK);
	EXPECT_EQ(looper->log.Codes().size(), 1u);
	EXPECT_TRUE(filter->fShown.empty());
	Quit(looper);
	delete filter;
}

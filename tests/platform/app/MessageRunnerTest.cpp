/*
 * Checks message runners mostly against a clock the tests move by hand. The fixture installs that
 * clock and starts a looper that counts ticks by code; a test then creates runners, advances the
 * clock and waits for the looper to go idle before comparing counts. One test plays tables of
 * clock moves and runner changes, while the others cover limits, deletion, bad arguments, a target
 * that has quit and the copied message. The last test uses the real clock, so it checks only a
 * lower bound on the time taken.
 */
#include <Looper.h>
#include <LooperPrivate.h>
#include <Message.h>
#include <MessageRunner.h>
#include <Messenger.h>
#include <TimerClock.h>

#include "TestWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

using BPrivate::ManualTimerClock;
using BPrivate::WaitForLooperIdle;

namespace {

enum {
	kTick = 'tick',
	kTock = 'tock'
};


class TickCounter : public BLooper {
public:
	void MessageReceived(BMessage* message) override
	{
		if (message->what == kTick)
			fTicks++;
		else if (message->what == kTock)
			fTocks++;
	}
	// Atomic because the looper's thread counts while the test's thread reads.
	std::atomic<int> fTicks{0};
	std::atomic<int> fTocks{0};
};


// Every test runs on its own manual clock, so no real time passes.
class MessageRunnerTest : public testing::Test {
protected:
	void SetUp() override
	{
		BPrivate::SetTimerClock(&fClock);
		fLooper = new TickCounter;
		fLooper->Run();
	}

	void TearDown() override
	{
		fLooper->Lock();
		fLooper->Quit();
		// Comes after the looper has quit and before fClock is destroyed with the fixture, so the
		// global setting never outlives the clock it points to.
		BPrivate::SetTimerClock(nullptr);
	}

	// Moves the clock and waits until what it posted is dispatched.
	void Advance(bigtime_t delta)
	{
		fClock.Advance(delta);
		ASSERT_EQ(WaitForLooperIdle(fLooper), B_OK);
	}

	// Starts away from zero, so periods must be counted from the runner's creation: with an
	// interval of 100 the first tick is due at 1100.
	ManualTimerClock fClock{1000};
	TickCounter* fLooper = nullptr;
};

}	// namespace


// A runner's script: the clock moved on or the runner changed, each followed by the ticks
// delivered so far (or the change's status).
struct RunnerStep {
	// The kind decides which fields count: an advance uses value and ticks, a change uses value
	// and status.
	enum Kind { kAdvance, kSetInterval, kSetCount };
	Kind		kind;
	int64		value;		// microseconds, an interval or a count
	int32		ticks;		// after an advance, or -1: not checked
	status_t	status;		// of a change
};

struct RunnerScript {
	const char*				name;
	bigtime_t				interval;
	std::vector<RunnerStep>	steps;
};

class RunnerScriptTest : public MessageRunnerTest,
	public testing::WithParamInterface<RunnerScript> {
};

TEST_P(RunnerScriptTest, TicksAsTheClockAndTheChangesSay)
{
	const RunnerScript& script = GetParam();
	BMessage tick(kTick);
	// A local, so it is destroyed before TearDown() quits the looper it posts to.
	BMessageRunner runner(BMessenger(fLooper), &tick, script.interval);
	ASSERT_EQ(runner.InitCheck(), B_OK);
	for (size_t i = 0; i < script.steps.size(); i++) {
		const RunnerStep& step = script.steps[i];
		SCOPED_TRACE(testing::Message() << "step " << i);
		switch (step.kind) {
			case RunnerStep::kAdvance:
				Advance(step.value);
				if (step.ticks >= 0) {
					EXPECT_EQ(fLooper->fTicks, step.ticks);
				}
				break;
			case RunnerStep::kSetInterval:
				EXPECT_EQ(runner.SetInterval(step.value), step.status);
				break;
			case RunnerStep::kSetCount:
				// The value is 64 bits wide because it also carries microseconds; a count is
				// narrowed here.
				EXPECT_EQ(runner.SetCount(static_cast<int32>(step.value)), step.status);
				break;
		}
	}
}

const RunnerStep::Kind kAdvance = RunnerStep::kAdvance;

// In the second script the new interval of 200 drops the 600 already waited, so the first tick
// comes 200 later. SetCount(2) then allows two more ticks, and an advance of 2000, long enough for
// ten, stops at a total of 3. The names become test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Table, RunnerScriptTest, testing::Values(
	RunnerScript{"TicksOncePerInterval", 1000000, {
		{kAdvance, 999999, 0, B_OK},
		{kAdvance, 1, 1, B_OK},
		{kAdvance, 1000000, 2, B_OK},
		// One big step delivers every tick it passes over.
		{kAdvance, 5500000, 7, B_OK}}},
	RunnerScript{"SetIntervalRestartsThePeriodAndSetCountLimitsIt", 1000, {
		{kAdvance, 600, -1, B_OK},
		{RunnerStep::kSetInterval, 200, -1, B_OK},
		{kAdvance, 199, 0, B_OK},
		{kAdvance, 1, 1, B_OK},
		{RunnerStep::kSetCount, 2, -1, B_OK},
		{kAdvance, 2000, 3, B_OK},
		{RunnerStep::kSetInterval, 0, -1, B_BAD_VALUE}}}),
	[](const testing::TestParamInfo<RunnerScript>& param) { return param.param.name; });


TEST_F(MessageRunnerTest, CountLimitsTheTicks)
{
	BMessage tick(kTick);
	BMessageRunner runner(BMessenger(fLooper), tick, 100, 3);
	ASSERT_EQ(runner.InitCheck(), B_OK);
	// Ticks fall due at 100 and 200. The next advance covers a hundred more periods but delivers
	// only the third.
	Advance(250);
	EXPECT_EQ(fLooper->fTicks, 2);
	Advance(10000);
	EXPECT_EQ(fLooper->fTicks, 3);

	// Neither starting value is an expected result, so a GetInfo() that wrote nothing would show.
	// The count it reports is what is left, not what was asked for.
	bigtime_t interval = 0;
	int32 count = -5;
	ASSERT_EQ(runner.GetInfo(&interval, &count), B_OK);
	EXPECT_EQ(interval, 100);
	EXPECT_EQ(count, 0);
}


TEST_F(MessageRunnerTest, CountMinusOneRunsUntilDeleted)
{
	BMessage tick(kTick);
	BMessageRunner* runner = new BMessageRunner(BMessenger(fLooper), &tick, 10, -1);
	// There is no wait between the steps, so ticks may pile up in the queue, and still all fifty
	// must arrive.
	for (int i = 0; i < 50; i++)
		fClock.Advance(10);
	ASSERT_EQ(WaitForLooperIdle(fLooper), B_OK);
	EXPECT_EQ(fLooper->fTicks, 50);
	delete runner;
	Advance(1000);
	EXPECT_EQ(fLooper->fTicks, 50);
}


TEST_F(MessageRunnerTest, TickStillQueuedWhenTheRunnerIsDeletedIsDropped)
{
	BMessage tick(kTick);
	BMessageRunner* runner = new BMessageRunner(BMessenger(fLooper), &tick, 1000);

	// Hold the looper so the tick waits in its queue, then delete the runner.
	ASSERT_TRUE(fLooper->Lock());
	// Moves the clock directly: Advance() would wait for an idle looper, which cannot happen while
	// this thread holds the lock.
	fClock.Advance(1000);
	// Proves that the tick was queued before the runner goes; without this, zero ticks could
	// simply mean that none was posted.
	EXPECT_FALSE(BPrivate::IsLooperIdle(fLooper));
	delete runner;
	fLooper->Unlock();

	ASSERT_EQ(WaitForLooperIdle(fLooper), B_OK);
	EXPECT_EQ(fLooper->fTicks, 0);
	Advance(10000);
	EXPECT_EQ(fLooper->fTicks, 0);
}


TEST_F(MessageRunnerTest, RunnersKeepTheirOwnPeriods)
{
	BMessage tick(kTick);
	BMessage tock(kTock);
	BMessageRunner fast(BMessenger(fLooper), &tick, 100);
	BMessageRunner slow(BMessenger(fLooper), &tock, 300);
	Advance(900);
	EXPECT_EQ(fLooper->fTicks, 9);
	EXPECT_EQ(fLooper->fTocks, 3);
}


TEST_F(MessageRunnerTest, BadArgumentsGiveAnErrorAndNoTicks)
{
	BMessage tick(kTick);
	struct Case {
		const char* what;
		BMessenger target;
		const BMessage* message;
		bigtime_t interval;
		int32 count;
	};
	// Each row spoils exactly one argument, so a failure points to the check concerned.
	const Case cases[] = {
		{"no message", BMessenger(fLooper), nullptr, 100, -1},
		{"zero interval", BMessenger(fLooper), &tick, 0, -1},
		{"negative interval", BMessenger(fLooper), &tick, -5, -1},
		{"zero count", BMessenger(fLooper), &tick, 100, 0},
		{"invalid target", BMessenger(), &tick, 100, -1},
	};
	for (const Case& c : cases) {
		BMessageRunner runner(c.target, c.message, c.interval, c.count);
		EXPECT_NE(runner.InitCheck(), B_OK) << c.what;
		EXPECT_NE(runner.SetCount(3), B_OK) << c.what;
		Advance(1000);
	}
	EXPECT_EQ(fLooper->fTicks, 0);
}


TEST_F(MessageRunnerTest, TicksToAGoneTargetAreSkipped)
{
	TickCounter* other = new TickCounter;
	other->Run();
	BMessage tick(kTick);
	BMessageRunner toOther(BMessenger(other), &tick, 100);
	BMessageRunner toMine(BMessenger(fLooper), &tick, 100);
	Advance(100);
	other->Lock();
	other->Quit();
	Advance(300);
	// One tick from before the other looper quit and three from after it.
	EXPECT_EQ(fLooper->fTicks, 4);
}


TEST_F(MessageRunnerTest, TickCarriesTheMessageFields)
{
	class FieldReader : public BLooper {
	public:
		void MessageReceived(BMessage* message) override
		{
			if (message->what == kTick)
				fValue = message->GetInt32("value", -1);
		}
		// Each wrong outcome has its own value: 0 for no tick, -1 for a missing field, 7 for a
		// message that was not copied.
		std::atomic<int32> fValue{0};
	};
	FieldReader* reader = new FieldReader;
	reader->Run();
	BMessage tick(kTick);
	tick.AddInt32("value", 42);
	BMessageRunner runner(BMessenger(reader), &tick, 50, 1);
	tick.ReplaceInt32("value", 7);	// the runner keeps its own copy
	// The tick goes to the reader, so the fixture's Advance(), which waits for fLooper, would wait
	// for the wrong looper.
	fClock.Advance(50);
	ASSERT_EQ(WaitForLooperIdle(reader), B_OK);
	EXPECT_EQ(reader->fValue, 42);
	reader->Lock();
	reader->Quit();
}


TEST(MessageRunnerRealClockTest, TimerThreadTicksOnTheRealClock)
{
	BPrivate::SetTimerClock(nullptr);
	TickCounter* looper = new TickCounter;
	looper->Run();
	BMessage tick(kTick);
	// Taken before the runner exists, so three periods of 2000 cannot measure less than 6000.
	bigtime_t start = system_time();
	BMessageRunner runner(BMessenger(looper), &tick, 2000, 3);
	// Only a few milliseconds of real time are needed.
	EXPECT_TRUE(TestKit::WaitFor([looper] { return looper->fTicks >= 3; }));
	EXPECT_EQ(looper->fTicks, 3);
	EXPECT_GE(system_time() - start, 6000);
	looper->Lock();
	looper->Quit();
}

// When the audio device opens and closes, without a device: each case feeds the schedule what
// the mixer and the device's thread report and checks what that thread is told to do.
#include <AudioDeviceSchedule.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef BPrivate::AudioDeviceSchedule Schedule;

// Two seconds, as bigtime_t counts microseconds.
const bigtime_t kQuiet = 2000000;

enum event_kind {
	kAdd,			// a voice is added; expect: whether a thread must start
	kEnd,			// the last voice ends at time
	kNext,			// the thread asks at time; expect: the step, and until for a wait
	kOpenedOk,		// the device opened at time
	kOpenFailed,
	kClosedEvent,
	kNotStarted		// the thread asked for by the last kAdd could not start
};

// What expected means depends on the kind: a truth value for kAdd, a step for kNext, and unused
// for the others. The until field matters only for a kNext that expects a wait.
struct Event {
	event_kind	kind;
	bigtime_t	time;
	int			expected;
	bigtime_t	until;
};

// The wait has no deadline, as long as voices are playing.
const bigtime_t kForever = B_INFINITE_TIMEOUT;

struct Case {
	const char*			name;
	std::vector<Event>	events;
};

// The events of a case run in order on one schedule. The times are plain numbers handed to it, so
// a quiet time of two seconds passes without any waiting. In the third case, for example, the last
// voice ends again at 600000, so the close is due at 2600000 and no longer at 2001000.
const Case kCases[] = {
	{ "only the first voice starts the thread, which waits while voices play", {
		{ kAdd, 0, true, 0 },
		{ kAdd, 0, false, 0 },
		{ kNext, 10, Schedule::kOpen, 0 },
		{ kAdd, 20, false, 0 },
		{ kOpenedOk, 30, 0, 0 },
		{ kNext, 40, Schedule::kWait, kForever },
		{ kNext, 40 + 10 * kQuiet, Schedule::kWait, kForever } } },
	{ "closes once the quiet time after the last voice has passed, then ends", {
		{ kAdd, 0, true, 0 },
		{ kNext, 0, Schedule::kOpen, 0 },
		{ kOpenedOk, 100, 0, 0 },
		{ kEnd, 1000, 0, 0 },
		{ kNext, 1000, Schedule::kWait, 1000 + kQuiet },
		{ kNext, 999 + kQuiet, Schedule::kWait, 1000 + kQuiet },
		{ kNext, 1000 + kQuiet, Schedule::kClose, 0 },
		{ kClosedEvent, 0, 0, 0 },
		{ kNext, 2000 + kQuiet, Schedule::kExit, 0 },
		{ kAdd, 3000 + kQuiet, true, 0 },
		{ kNext, 3000 + kQuiet, Schedule::kOpen, 0 } } },
	{ "a sound in the quiet time keeps the device open, and the quiet starts again after it", {
		{ kAdd, 0, true, 0 },
		{ kNext, 0, Schedule::kOpen, 0 },
		{ kOpenedOk, 0, 0, 0 },
		{ kEnd, 1000, 0, 0 },
		{ kAdd, 500000, false, 0 },
		{ kNext, 1000 + kQuiet, Schedule::kWait, kForever },
		{ kEnd, 600000, 0, 0 },
		{ kNext, 1000 + kQuiet, Schedule::kWait, 600000 + kQuiet },
		{ kNext, 600000 + kQuiet, Schedule::kClose, 0 } } },
	{ "a sound asked for while the device closes opens it again on the same thread", {
		{ kAdd, 0, true, 0 },
		{ kNext, 0, Schedule::kOpen, 0 },
		{ kOpenedOk, 0, 0, 0 },
		{ kEnd, 0, 0, 0 },
		{ kNext, kQuiet, Schedule::kClose, 0 },
		{ kAdd, kQuiet + 10, false, 0 },
		{ kClosedEvent, 0, 0, 0 },
		{ kNext, kQuiet + 20, Schedule::kOpen, 0 },
		{ kOpenedOk, kQuiet + 30, 0, 0 },
		{ kNext, 3 * kQuiet, Schedule::kWait, kForever } } },
	{ "a device that does not open takes no more voices", {
		{ kAdd, 0, true, 0 },
		{ kNext, 0, Schedule::kOpen, 0 },
		{ kOpenFailed, 0, 0, 0 },
		{ kNext, 0, Schedule::kExit, 0 },
		{ kAdd, 10, false, 0 },
		{ kNext, 10, Schedule::kExit, 0 } } },
	{ "voices stopped while the device opens: the quiet time counts from the opening", {
		{ kAdd, 0, true, 0 },
		{ kNext, 0, Schedule::kOpen, 0 },
		{ kEnd, 5, 0, 0 },
		{ kOpenedOk, 50000, 0, 0 },
		{ kNext, 50000, Schedule::kWait, 50000 + kQuiet },
		{ kNext, 50000 + kQuiet, Schedule::kClose, 0 } } },
	{ "a thread that could not start is asked for again by the next voice", {
		{ kAdd, 0, true, 0 },
		{ kNotStarted, 0, 0, 0 },
		{ kAdd, 10, true, 0 },
		{ kNext, 10, Schedule::kOpen, 0 },
		{ kOpenedOk, 20, 0, 0 },
		{ kNext, 30, Schedule::kWait, kForever } } },
};


// Steps are compared by name so that a failure prints "open" or "wait" instead of a number.
std::string
StepName(int step)
{
	switch (step) {
		case Schedule::kOpen: return "open";
		case Schedule::kWait: return "wait";
		case Schedule::kClose: return "close";
		case Schedule::kExit: return "exit";
	}
	return "step " + std::to_string(step);
}

}	// namespace


TEST(AudioDeviceScheduleTest, OpensForSoundsAndClosesAfterTheQuietTime)
{
	for (const Case& test : kCases) {
		SCOPED_TRACE(test.name);
		// A new schedule for each case, so a failed device in one cannot affect the next.
		Schedule schedule(kQuiet);
		EXPECT_FALSE(schedule.InUse());
		for (size_t i = 0; i < test.events.size(); i++) {
			const Event& event = test.events[i];
			SCOPED_TRACE("event " + std::to_string(i));
			switch (event.kind) {
				case kAdd:
					EXPECT_EQ(schedule.VoiceAdded(), event.expected != 0);
					// An added voice puts the schedule in use at once, before the device is open,
					// unless the device has failed.
					EXPECT_EQ(schedule.InUse(), !schedule.Failed());
					break;
				case kEnd:
					schedule.VoicesEnded(event.time);
					break;
				case kNext:
				{
					// Matches no deadline in the table, so a wait that leaves until unset fails
					// the comparison.
					bigtime_t until = -1;
					EXPECT_EQ(StepName(schedule.Next(event.time, until)),
						StepName(event.expected));
					if (event.expected == Schedule::kWait) {
						EXPECT_EQ(until, event.until);
					}
					break;
				}
				case kOpenedOk:
					schedule.Opened(true, event.time);
					// Holds even when the voices ended during the opening. There the quiet time
					// counts from the opening: opened at 50000, the device closes at 2050000.
					EXPECT_TRUE(schedule.InUse());
					break;
				case kOpenFailed:
					schedule.Opened(false, event.time);
					EXPECT_TRUE(schedule.Failed());
					EXPECT_FALSE(schedule.InUse());
					break;
				case kClosedEvent:
					schedule.Closed();
					break;
				case kNotStarted:
					schedule.ThreadNotStarted();
					// Unlike a device that did not open, a thread that did not start leaves the
					// schedule ready to ask again, so Failed() must stay false.
					EXPECT_FALSE(schedule.InUse());
					EXPECT_FALSE(schedule.Failed());
					break;
			}
		}
	}
}


TEST(AudioDeviceScheduleTest, AShorterQuietTimeAppliesToTheQuietAlreadyBegun)
{
	Schedule schedule(kQuiet);
	ASSERT_TRUE(schedule.VoiceAdded());
	bigtime_t until;
	ASSERT_EQ(schedule.Next(0, until), Schedule::kOpen);
	schedule.Opened(true, 0);
	schedule.VoicesEnded(1000);
	// The quiet began at 1000 and would last until 2001000, so at 2000 there is still time to
	// wait.
	EXPECT_EQ(schedule.Next(2000, until), Schedule::kWait);
	schedule.SetQuietTime(500);
	// The same moment asked about again: the new deadline is 1000 + 500 = 1500, counted from the
	// start of the quiet and not from the change, and it has already passed.
	EXPECT_EQ(schedule.Next(2000, until), Schedule::kClose);
}

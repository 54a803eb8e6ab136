/*
 * Measures the sleeping calls against system_time() itself and checks that debugger() ends the
 * process with its message.
 */
#include <OS.h>

#include <gtest/gtest.h>

TEST(OSTest, SystemTimeNeverGoesBack)
{
	bigtime_t previous = system_time();
	for (int i = 0; i < 1000; i++) {
		bigtime_t now = system_time();
		ASSERT_GE(now, previous);
		previous = now;
	}
}

TEST(OSTest, SnoozeSleepsAtLeastTheTimeGiven)
{
	for (bigtime_t wait : {0, 200, 3000}) {
		bigtime_t start = system_time();
		EXPECT_EQ(snooze(wait), B_OK);
		// Only a lower bound, since a busy machine may wake later.
		EXPECT_GE(system_time() - start, wait) << wait;
	}
}

TEST(OSTest, SnoozeUntilWakesNoEarlierThanTheDeadline)
{
	bigtime_t deadline = system_time() + 2000;
	EXPECT_EQ(snooze_until(deadline, B_SYSTEM_TIMEBASE), B_OK);
	EXPECT_GE(system_time(), deadline);

	// A deadline already past returns without sleeping to some later point.
	bigtime_t past = system_time() - 1000000;
	EXPECT_EQ(snooze_until(past, B_SYSTEM_TIMEBASE), B_OK);

	// An unknown time base is refused.
	EXPECT_EQ(snooze_until(system_time(), 7), B_BAD_VALUE);
}

TEST(OSDeathTest, DebuggerStopsWithItsMessage)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// The pattern is a regular expression, so the parentheses are escaped.
	EXPECT_DEATH(debugger("Invalid (x,y)"), "Invalid \\(x,y\\)");
}

/*
 * Builds the window messages for activation, moves, resizes, screen changes and quit requests
 * straight from a WindowMessageBuilder and reads their fields back. No display or looper takes
 * part. The builder's scale turns pixel positions and sizes into units, while a screen frame goes
 * through as given.
 */
#include <WindowMessages.h>

#include <AppDefs.h>
#include <GraphicsDefs.h>
#include <OS.h>

#include <gtest/gtest.h>

#include <functional>

#include "MessageFields.h"

using BPrivate::WindowMessageBuilder;

TEST(WindowMessagesTest, EveryMessageCarriesTheContractsFieldsAndItsTime)
{
	WindowMessageBuilder builder;
	// Kept as functions, not as ready messages, so that each one is built between its own two
	// readings of the clock.
	const std::function<BMessage()> builds[] = {
		[&] { return builder.Activated(true); },
		[&] { return builder.Moved(10, 20); },
		[&] { return builder.Resized(100, 80); },
		[&] { return builder.ScreenChanged(BRect(0, 0, 1023, 767)); },
		[&] { return builder.QuitRequested(); },
	};
	for (const auto& build : builds) {
		bigtime_t before = system_time();
		BMessage message = build();
		EXPECT_EQ(DisplayContractProblem(message), "") << "message " << message.what;
		EXPECT_GE(message.GetInt64("when", 0), before);
		EXPECT_LE(message.GetInt64("when", 0), system_time());
	}
}


TEST(WindowMessagesTest, PositionsAndSizesBecomeWholeUnitsRoundedDown)
{
	struct Case {
		int32	scale;
		int32	x, y;			// pixels
		BPoint	where;			// units
		int32	width, height;	// pixels
		// These are BRect extents, one less than the number of units: 81 pixels at scale 2 are 40
		// whole units, so the height is 39. Positions round down, not toward zero, so -3 at scale
		// 2 becomes -2.
		float	unitWidth, unitHeight;
	};
	const Case cases[] = {
		{ 1, 10, 20, BPoint(10, 20), 100, 80, 99, 79 },
		{ 2, 10, 21, BPoint(5, 10), 100, 81, 49, 39 },
		// Left of and above the screen's corner, as a window manager may put a window.
		{ 2, -3, -4, BPoint(-2, -2), 2, 2, 0, 0 },
		{ 3, 301, 0, BPoint(100, 0), 301, 299, 99, 98 },
		// A nonsense scale counts as one.
		{ 0, 7, 8, BPoint(7, 8), 5, 6, 4, 5 },
	};
	for (const Case& test : cases) {
		WindowMessageBuilder builder(test.scale);
		// The fallback of -99 is no case's expected value, so a missing field fails.
		EXPECT_EQ(builder.Moved(test.x, test.y).GetPoint("where", BPoint(-99, -99)), test.where)
			<< "scale " << test.scale;
		BMessage resized = builder.Resized(test.width, test.height);
		EXPECT_EQ(resized.GetFloat("width", -99), test.unitWidth) << "scale " << test.scale;
		EXPECT_EQ(resized.GetFloat("height", -99), test.unitHeight) << "scale " << test.scale;
	}
}


TEST(WindowMessagesTest, ActivationAndScreenCarryWhatTheyAreGiven)
{
	WindowMessageBuilder builder(2);
	// Each fallback is the opposite of the expected value, so a missing field cannot pass.
	EXPECT_TRUE(builder.Activated(true).GetBool("active", false));
	EXPECT_FALSE(builder.Activated(false).GetBool("active", true));
	// The screen frame is given in units already, whatever the scale.
	BMessage screen = builder.ScreenChanged(BRect(0, 0, 511, 383));
	EXPECT_EQ(screen.GetRect("frame", BRect()), BRect(0, 0, 511, 383));
	EXPECT_EQ(screen.GetInt32("mode", 0), static_cast<int32>(B_RGB32));
}

/*
 * Checks two steps in choosing a display scale: reading it from three text sources, and lowering
 * it until a window fits the screen. Both are table tests of functions that take all their input
 * as arguments, so neither the environment nor a display is needed.
 */
#include <gtest/gtest.h>

#include <DisplayScale.h>

using BPrivate::ParseDisplayScale;

namespace {

// The sources stand in order of precedence, and null means one that is not set.
struct ScaleCase {
	const char*	talvane;
	const char*	gdk;
	const char*	resources;
	int32		expected;
};

// Worked examples for the dpi: 240 / 96 is exactly 2.5 and gives 2, 241 gives 3, 1000 is held to 4
// and 20 is raised to 1.
const ScaleCase kCases[] = {
	{nullptr, nullptr, nullptr, 1},
	{"2", nullptr, nullptr, 2},
	{"4", "1", "Xft.dpi:\t96\n", 4},
	// Not a whole number from 1 to 4: the next source decides.
	{"5", "3", nullptr, 3},
	{"0", nullptr, nullptr, 1},
	{"-2", "2", nullptr, 2},
	{"2.5", nullptr, "Xft.dpi:\t192\n", 2},
	{" 2", nullptr, nullptr, 1},
	{"2x", nullptr, nullptr, 1},
	{"", "", "Xft.dpi: 288\n", 3},
	{"12", nullptr, nullptr, 1},
	{nullptr, "3", "Xft.dpi:\t96\n", 3},
	// Xft.dpi over 96, rounded half down.
	{nullptr, nullptr, "Xft.dpi:\t96\n", 1},
	{nullptr, nullptr, "Xft.dpi:\t144\n", 1},
	{nullptr, nullptr, "Xft.dpi:\t145\n", 2},
	{nullptr, nullptr, "Xft.dpi:\t192\n", 2},
	{nullptr, nullptr, "Xft.dpi:\t240\n", 2},
	{nullptr, nullptr, "Xft.dpi:\t241\n", 3},
	{nullptr, nullptr, "Xft.dpi:\t1000\n", 4},
	{nullptr, nullptr, "Xft.dpi:\t20\n", 1},
	{nullptr, nullptr, "Xft.dpi:\t-192\n", 1},
	{nullptr, nullptr, "Xft.dpi:\tnan\n", 1},
	{nullptr, nullptr, "Xft.dpi:\tinf\n", 1},
	{nullptr, nullptr, "Xft.dpi:\n", 1},
	{nullptr, nullptr, "Xft.dpi:\tlarge\n", 1},
	// The line is found among others, and only at a line's start.
	{nullptr, nullptr, "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2},
	{nullptr, nullptr, "Xcursor.size: 24\nXft.dpi:\t192", 2},
	{nullptr, nullptr, "my.Xft.dpi:\t192\n", 1},
	{nullptr, nullptr, "Xft.dpix:\t192\n", 1},
	{nullptr, nullptr, "", 1},
};

}	// namespace


TEST(DisplayScaleTest, ChoosesTheFirstValidSourceAndRoundsTheDpiHalfDown)
{
	for (const ScaleCase& c : kCases) {
		// A null pointer must not be streamed as text; the dash also tells an unset source from an
		// empty one.
		SCOPED_TRACE(testing::Message() << "TALVANE_SCALE=" << (c.talvane ? c.talvane : "-")
			<< " GDK_SCALE=" << (c.gdk ? c.gdk : "-") << " resources="
			<< (c.resources ? c.resources : "-"));
		EXPECT_EQ(ParseDisplayScale(c.talvane, c.gdk, c.resources), c.expected);
	}
}


TEST(DisplayScaleTest, LowersToTheLargestScaleAtWhichAWindowFits)
{
	struct FitCase {
		int32 scale, screenWidth, screenHeight, width, height, expected;
	};
	// The window's size times the scale must fit both ways: 257 * 4 = 1028 is too wide for 1024,
	// while 257 * 3 = 771 fits, so the answer is 3.
	const FitCase kFits[] = {
		{4, 1024, 768, 256, 192, 4},	// exactly the screen
		{4, 1024, 768, 257, 192, 3},
		{4, 1024, 768, 256, 193, 3},
		{4, 1024, 768, 400, 300, 2},
		{3, 640, 480, 260, 200, 2},
		{2, 640, 480, 321, 100, 1},
		{4, 320, 200, 2000, 2000, 1},	// nothing fits: 1, never 0
		{1, 1024, 768, 2000, 2000, 1},
		{2, 1024, 768, 10, 10, 2},		// never raised
		{4, 0, 0, 10, 10, 1},
	};
	for (const FitCase& c : kFits) {
		SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at "
			<< c.scale << " on " << c.screenWidth << " x " << c.screenHeight);
		EXPECT_EQ(BPrivate::LargestFittingScale(c.scale, c.screenWidth, c.screenHeight, c.width,
			c.height), c.expected);
	}
}

#include <gtest/gtest.h>

#include <DisplayScale.h>

using BPrivate::ParseDisplayScale;

namespace {

struct ScaleCase {
	const char*	talvane;
	const char*	gdk;
	const char*	resources;
	int32		expected;
};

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
		SCOPED_TRACE(testing::Message() << "TALVANE_SCALE=" << (c.talvane ? c.talvane : "-")
			<< " GDK_SCALE=" << (c.gdk ? c.gdk : "-") << " resources="
			<< (c.resources ? c.resources : "-"));
		EXPECT_EQ(ParseDisplayScale(c.talvane, c.gdk, c.resources), c.expected);
	}
}

/*
 * Checks from one table the order in which display kinds are tried, given a choice by name, the
 * kind of session and whether there is a runtime folder.
 */
#include <DisplayChoice.h>

#include <gtest/gtest.h>

using namespace BPrivate;

namespace {

struct ChoiceCase {
	const char*		name;
	const char*		choice;
	bool			waylandSession;
	bool			runtimeFolder;
	std::vector<display_kind> expected;
};

// A known choice goes first whatever the session, with the other display kept as a fallback. A
// null, empty or unknown one leaves the order to the session. Asking for wayland lists it even
// without a runtime folder.
const ChoiceCase kCases[] = {
	{ "Wayland session", nullptr, true, true, { DISPLAY_WAYLAND, DISPLAY_X11 } },
	{ "X11 session", nullptr, false, true, { DISPLAY_X11, DISPLAY_WAYLAND } },
	// Without a runtime folder libwayland would complain on its own: not tried.
	{ "nothing at all", nullptr, false, false, { DISPLAY_X11 } },
	{ "x11 asked in a Wayland session", "x11", true, true, { DISPLAY_X11, DISPLAY_WAYLAND } },
	{ "wayland asked in an X11 session", "wayland", false, false,
		{ DISPLAY_WAYLAND, DISPLAY_X11 } },
	{ "sdl asked in a Wayland session", "sdl", true, true, { DISPLAY_X11, DISPLAY_WAYLAND } },
	{ "an unknown choice", "quartz", true, true, { DISPLAY_WAYLAND, DISPLAY_X11 } },
	{ "an empty choice", "", false, true, { DISPLAY_X11, DISPLAY_WAYLAND } },
};


TEST(DisplayChoiceTest, TriesTheSessionsDisplayOrTheOneAskedForFirst)
{
	for (const ChoiceCase& test : kCases) {
		EXPECT_EQ(DisplayOrder(test.choice, test.waylandSession, test.runtimeFolder),
			test.expected) << test.name;
	}
}

}	// namespace

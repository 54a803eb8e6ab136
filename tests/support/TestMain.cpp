// Every test program starts here. Before any test runs, HOME, XDG_CONFIG_HOME and
// XDG_DATA_HOME point at a fresh temporary folder, so nothing a test does can read or write
// the player's real settings or themes, and the display and sound backends default to their
// in-memory forms.
#include "TestEnvironment.h"

#include <gtest/gtest.h>

int
main(int argc, char** argv)
{
	TestEnvironment::Isolate();
	testing::InitGoogleTest(&argc, argv);
	int result = RUN_ALL_TESTS();
	TestEnvironment::CleanUp();
	return result;
}

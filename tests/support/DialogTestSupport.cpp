/*
 * Starts the shared test application and creates gGameStyle if it is null.
 */
#include "DialogTestSupport.h"

#include "GameStyle.h"
#include "Globals.h"

namespace DialogTest {

void
EnsureApplication()
{
	TestKit::RunningApplication();
	if (gGameStyle == nullptr)
		gGameStyle = new GameStyle(nullptr);
}

}	// namespace DialogTest

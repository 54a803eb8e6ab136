#ifndef DIALOG_TEST_SUPPORT_H
#define DIALOG_TEST_SUPPORT_H

// The game's dialog tests on top of the test kit: one running application with the
// built-in theme.

#include "TestKit.h"

#include <Alert.h>
#include <Application.h>
#include <Autolock.h>
#include <HeadlessDisplay.h>
#include <OS.h>
#include <String.h>
#include <Window.h>

#include <functional>

namespace DialogTest {

using namespace TestKit;

// The application every dialog test needs, running its loop on a thread of its own, and
// the built-in theme in gGameStyle. Made once per test program.
void EnsureApplication();

// The first shown modal alert, waiting for one to appear; null after the timeout.
inline BAlert*
WaitForAlert(bigtime_t timeout = 5000000)
{
	return TestKit::WaitForAlert(true, timeout);
}

}	// namespace DialogTest

#endif	// DIALOG_TEST_SUPPORT_H

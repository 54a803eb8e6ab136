// The top of the platform: the one place that knows every display, and picks the one this
// process gets. A new display adds its choice here and nowhere below.

#include <DisplayBackend.h>
#include <HeadlessDisplay.h>
#include <ProgramIdentity.h>
#include <SDLDisplay.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace BPrivate {

namespace {

bool
HeadlessChosen()
{
	// The program's DISPLAY variable (see ProgramIdentity.h).
	const char* choice = ProgramEnvironment("DISPLAY");
	return choice != nullptr && strcmp(choice, "headless") == 0;
}


void
WarmUp()
{
	if (!HeadlessChosen())
		PrepareSDLDisplay();
}


DisplayBackend*
Open()
{
	if (HeadlessChosen())
		return CreateHeadlessDisplay();
	if (DisplayBackend* backend = CreateSDLDisplay())
		return backend;
	// A program nobody can see would run for ever: stop here, before anything is loaded or
	// saved. The reason is on standard error already; other threads may be running, so
	// nothing is torn down.
	fflush(stdout);
	_exit(1);
}


const DisplayOpener kChooser = { &WarmUp, &Open };

// Before main(), so that the application finds it from its constructor on. This file is
// linked whole into every program (see platform/CMakeLists.txt): nothing calls into it.
[[maybe_unused]] const bool sRegistered = (SetDisplayOpener(&kChooser), true);

}	// namespace

}	// namespace BPrivate

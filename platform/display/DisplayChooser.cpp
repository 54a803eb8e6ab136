// The top of the platform: the one place that knows every display, and picks the one this
// process gets. A new display adds its choice here and nowhere below.

#include <DisplayBackend.h>
#include <DisplayChoice.h>
#include <HeadlessDisplay.h>
#include <ProgramIdentity.h>
#include <SDLDisplay.h>
#include <String.h>
#include <WaylandDisplay.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace BPrivate {

namespace {

const char*
Chosen()
{
	// The program's DISPLAY variable (see ProgramIdentity.h).
	const char* choice = ProgramEnvironment("DISPLAY");
	return choice != nullptr ? choice : "";
}


bool
HeadlessChosen()
{
	return strcmp(Chosen(), "headless") == 0;
}


bool
IsSet(const char* variable)
{
	const char* value = getenv(variable);
	return value != nullptr && value[0] != '\0';
}


std::vector<display_kind>
EnvironmentDisplayOrder()
{
	return DisplayOrder(Chosen(), WaylandDisplayWanted(), IsSet("XDG_RUNTIME_DIR"));
}


void
WarmUp()
{
	if (HeadlessChosen())
		return;
	// For the display that is the one to come.
	if (EnvironmentDisplayOrder().front() == DISPLAY_WAYLAND)
		PrepareWaylandDisplay();
	else
		PrepareSDLDisplay();
}


DisplayBackend*
Open()
{
	if (HeadlessChosen())
		return CreateHeadlessDisplay();
	BString tried;
	for (display_kind kind : EnvironmentDisplayOrder()) {
		BString failure;
		DisplayBackend* backend = kind == DISPLAY_WAYLAND ? CreateWaylandDisplay(&failure)
			: CreateSDLDisplay(&failure);
		if (backend != nullptr)
			return backend;
		if (tried.Length() > 0)
			tried << "; ";
		tried << (kind == DISPLAY_WAYLAND ? "wayland: " : "") << failure;
	}
	// A program nobody can see would run for ever: stop here, before anything is loaded or
	// saved. Other threads may be running, so nothing is torn down.
	fprintf(stderr, "%s: no display to show the windows on (tried %s)\n",
		ProgramName().String(), tried.String());
	fflush(nullptr);
	_exit(1);
}


const DisplayOpener kChooser = { &WarmUp, &Open };

// Before main(), so that the application finds it from its constructor on. This file is
// linked whole into every program (see platform/CMakeLists.txt): nothing calls into it.
[[maybe_unused]] const bool sRegistered = (SetDisplayOpener(&kChooser), true);

}	// namespace

}	// namespace BPrivate

// Which real display a benchmark that needs one runs on: X11 through SDL when an X server is
// named (under Xvfb, as before), else the Wayland display when only a compositor is
// (tools/on_sway.sh runs a program on a private headless sway).
#ifndef REAL_DISPLAY_H
#define REAL_DISPLAY_H

#include <cstdio>
#include <cstdlib>

// Sets the game's display choice to match and returns the name the display will report
// ("sdl" or "wayland"); says so and returns null when neither is there.
inline const char*
ChooseRealDisplay(const char* benchmark)
{
	auto named = [](const char* variable) {
		const char* value = getenv(variable);
		return value != nullptr && value[0] != '\0';
	};
	if (named("DISPLAY")) {
		setenv("TALVANE_DISPLAY", "sdl", 1);
		return "sdl";
	}
	if (named("WAYLAND_DISPLAY")) {
		unsetenv("TALVANE_DISPLAY");	// a Wayland session picks the Wayland display
		return "wayland";
	}
	printf("%s needs a display: run it under Xvfb or tools/on_sway.sh (neither DISPLAY nor "
		"WAYLAND_DISPLAY is set); skipped.\n", benchmark);
	return nullptr;
}

#endif	// REAL_DISPLAY_H

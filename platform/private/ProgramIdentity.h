#ifndef _PRIVATE_PROGRAM_IDENTITY_H
#define _PRIVATE_PROGRAM_IDENTITY_H

#include <String.h>

namespace BPrivate {

// Who the running program is to the desktop, from the resources it embeds (see
// resources/resources.list), so that the platform names no program of its own. Without those
// resources both fall back to the executable's name.

// The program's name as the desktop shows and groups it: the X11 window class (which the
// desktop entry's StartupWMClass repeats) and the start of the platform's messages.
BString ProgramName();

// The name of the program's installed desktop entry without ".desktop": the Wayland app id,
// the X11 window instance, the embedded icons' names ("<id>-48.png") and the program's
// folders of its own (caches).
BString DesktopId();

// The name of one of the program's environment variables: the program's name in capitals,
// other characters than letters and digits as "_", then "_" and what it sets ("DISPLAY").
BString EnvironmentName(const char* what);
BString EnvironmentNameFor(const char* program, const char* what);

// The value of that variable, or null.
const char* ProgramEnvironment(const char* what);

}	// namespace BPrivate

#endif	// _PRIVATE_PROGRAM_IDENTITY_H

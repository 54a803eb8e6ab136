#ifndef _PRIVATE_DISPLAY_SCALE_H
#define _PRIVATE_DISPLAY_SCALE_H

#include <SupportDefs.h>

namespace BPrivate {

const int32 kMaxDisplayScale = 4;

// How many screen pixels one unit of window coordinates covers: the program's own scale
// when it is a whole number from 1 to kMaxDisplayScale, else GDK_SCALE the same way, else
// the X resources' Xft.dpi over 96 rounded half down, else 1. Any argument may be null;
// resources is the text of the X resource database.
int32 ParseDisplayScale(const char* programScale, const char* gdkScale,
	const char* resources);

// The same from this process's environment, where the program's own scale is its SCALE
// variable (ProgramEnvironment("SCALE"), see ProgramIdentity.h).
int32 DisplayScaleFromEnvironment(const char* resources);

// The largest scale from 1 to scale at which a window of width x height units fits a screen
// of screenWidth x screenHeight pixels; 1 when none does.
int32 LargestFittingScale(int32 scale, int32 screenWidth, int32 screenHeight, int32 width,
	int32 height);

}	// namespace BPrivate

#endif	// _PRIVATE_DISPLAY_SCALE_H

#ifndef _PRIVATE_DESKTOP_HINTS_H
#define _PRIVATE_DESKTOP_HINTS_H

#include <DisplayBackend.h>

namespace BPrivate {

// The _MOTIF_WM_HINTS a window manager reads for the buttons and frame of a window.
enum {
	kMotifFunctionsFlag		= 1 << 0,
	kMotifDecorationsFlag	= 1 << 1,

	kMotifFunctionResize	= 1 << 1,
	kMotifFunctionMove		= 1 << 2,
	kMotifFunctionMinimize	= 1 << 3,
	kMotifFunctionMaximize	= 1 << 4,
	kMotifFunctionClose		= 1 << 5,

	kMotifDecorBorder		= 1 << 1,
	kMotifDecorResizeHandle	= 1 << 2,
	kMotifDecorTitle		= 1 << 3,
	kMotifDecorMenu			= 1 << 4,
	kMotifDecorMinimize		= 1 << 5,
	kMotifDecorMaximize		= 1 << 6
};

struct MotifHints {
	uint32	flags = 0;
	uint32	functions = 0;
	uint32	decorations = 0;
};

// What a window's flags and look allow: a window that cannot be resized cannot be
// maximised, and one that belongs to another is not minimised on its own.
MotifHints MotifHintsFor(const SurfaceSpec& spec);

}	// namespace BPrivate

#endif	// _PRIVATE_DESKTOP_HINTS_H

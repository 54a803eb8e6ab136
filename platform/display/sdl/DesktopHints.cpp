/*
 * Turns a surface's description into Motif window hints: first the functions, then the
 * decorations, whose buttons are derived from those functions so that the two agree.
 */
#include <DesktopHints.h>


BPrivate::MotifHints
BPrivate::MotifHintsFor(const SurfaceSpec& spec)
{
	MotifHints hints;
	hints.flags = kMotifFunctionsFlag | kMotifDecorationsFlag;
	if (spec.movable)
		hints.functions |= kMotifFunctionMove;
	if (spec.resizable) {
		hints.functions |= kMotifFunctionResize;
		// A zoomable window that cannot be resized gets no maximize function.
		if (spec.zoomable)
			hints.functions |= kMotifFunctionMaximize;
	}
	// With transientFor at 0 or above there is no minimize function, and so no minimize button
	// below.
	if (spec.minimizable && spec.transientFor < 0)
		hints.functions |= kMotifFunctionMinimize;
	if (spec.closable)
		hints.functions |= kMotifFunctionClose;

	if (spec.kind != SURFACE_TITLED)
		hints.decorations = spec.borderOnly ? kMotifDecorBorder : 0;
	else if (spec.borderOnly)
		hints.decorations = kMotifDecorBorder;
	else {
		// The title bar offers the buttons of what the window can do.
		hints.decorations = kMotifDecorBorder | kMotifDecorTitle | kMotifDecorMenu;
		if ((hints.functions & kMotifFunctionResize) != 0)
			hints.decorations |= kMotifDecorResizeHandle;
		if ((hints.functions & kMotifFunctionMinimize) != 0)
			hints.decorations |= kMotifDecorMinimize;
		if ((hints.functions & kMotifFunctionMaximize) != 0)
			hints.decorations |= kMotifDecorMaximize;
	}
	return hints;
}

/*
 * Feeds a table of window descriptions to MotifHintsFor and compares the function and decoration
 * masks it returns. The masks are compared whole, so a bit too many fails just as a missing one
 * does. The rows show that the permission flags alone do not decide: the kind of surface, the
 * border-only look and an owner can each take bits away.
 */
#include <DesktopHints.h>

#include <gtest/gtest.h>

using namespace BPrivate;

namespace {

struct HintsCase {
	const char*		name;
	surface_kind	kind;
	bool			resizable;
	bool			minimizable;
	bool			zoomable;
	bool			closable;
	bool			movable;
	bool			borderOnly;
	// -1 means no owner. The rows with an owner expect no minimize bit, whatever minimizable says.
	surface_id		transientFor;
	uint32			functions;
	// Independent of functions: the borderless row can be moved and closed, yet expects 0 here.
	uint32			decorations;
};

// Common to the titled rows that are not border-only; resize handle, minimize and maximize are
// added where a row allows them.
const uint32 kTitle = kMotifDecorBorder | kMotifDecorTitle | kMotifDecorMenu;

const HintsCase kCases[] = {
	{ "plain window", SURFACE_TITLED, true, true, true, true, true, false, -1,
		kMotifFunctionMove | kMotifFunctionResize | kMotifFunctionMaximize
			| kMotifFunctionMinimize | kMotifFunctionClose,
		kTitle | kMotifDecorResizeHandle | kMotifDecorMinimize | kMotifDecorMaximize },
	// The main window: not resizable, so not maximisable either.
	{ "main window", SURFACE_TITLED, false, true, true, true, true, false, -1,
		kMotifFunctionMove | kMotifFunctionMinimize | kMotifFunctionClose,
		kTitle | kMotifDecorMinimize },
	{ "resizable, not zoomable", SURFACE_TITLED, true, true, false, true, true, false, -1,
		kMotifFunctionMove | kMotifFunctionResize | kMotifFunctionMinimize
			| kMotifFunctionClose,
		kTitle | kMotifDecorResizeHandle | kMotifDecorMinimize },
	// A dialog belongs to its owner: no minimising of its own, even when its flags allow it.
	{ "best-time dialog", SURFACE_TITLED, false, true, true, true, true, false, 1,
		kMotifFunctionMove | kMotifFunctionClose, kTitle },
	{ "custom dialog", SURFACE_TITLED, false, false, false, true, true, false, 1,
		kMotifFunctionMove | kMotifFunctionClose, kTitle },
	{ "not minimizable main", SURFACE_TITLED, false, false, true, true, true, false, -1,
		kMotifFunctionMove | kMotifFunctionClose, kTitle },
	{ "alert", SURFACE_TITLED, false, false, false, false, true, true, 1,
		kMotifFunctionMove, kMotifDecorBorder },
	{ "not movable", SURFACE_TITLED, false, false, false, true, false, false, -1,
		kMotifFunctionClose, kTitle },
	{ "borderless", SURFACE_BORDERLESS, false, true, false, true, true, false, 1,
		kMotifFunctionMove | kMotifFunctionClose, 0 },
	{ "bordered", SURFACE_BORDERLESS, false, true, false, true, true, true, -1,
		kMotifFunctionMove | kMotifFunctionMinimize | kMotifFunctionClose, kMotifDecorBorder },
};

}	// namespace


TEST(DesktopHintsTest, MotifHintsFollowFlagsLookAndOwner)
{
	for (const HintsCase& test : kCases) {
		SCOPED_TRACE(test.name);
		SurfaceSpec spec;
		spec.kind = test.kind;
		spec.resizable = test.resizable;
		spec.minimizable = test.minimizable;
		spec.zoomable = test.zoomable;
		spec.closable = test.closable;
		spec.movable = test.movable;
		spec.borderOnly = test.borderOnly;
		spec.transientFor = test.transientFor;
		MotifHints hints = MotifHintsFor(spec);
		// Both flags are expected even with a zero mask: a window manager reads a Motif field only
		// when its flag is set, so without it decorations of 0 would not ask for a bare window.
		EXPECT_EQ(kMotifFunctionsFlag | kMotifDecorationsFlag, hints.flags);
		EXPECT_EQ(test.functions, hints.functions);
		EXPECT_EQ(test.decorations, hints.decorations);
	}
}

// Which window a new one belongs to, as the window manager is told: the window whose thread
// constructs it.
#include "WindowTestSupport.h"

#include <WindowPrivate.h>

using namespace WindowTest;
using BPrivate::HeadlessSurfaceInfo;

namespace {

BPrivate::surface_id
TransientFor(BWindow* window)
{
	HeadlessSurfaceInfo info;
	EXPECT_TRUE(Screen()->GetSurfaceInfo(window, &info));
	return info.transientFor;
}

}	// namespace


TEST(DesktopRolesTest, WindowBelongsToTheWindowWhoseThreadMadeIt)
{
	WindowPtr owner = ShowWindow(new Window(BRect(10, 10, 200, 200), "owner"));
	// Made outside any window's thread: its own.
	EXPECT_EQ(-1, TransientFor(owner.get()));

	Window* dialog = nullptr;
	owner->Call([&]() { dialog = new Window(BRect(50, 50, 150, 150), "dialog"); });
	WindowPtr dialogPtr = ShowWindow(dialog);
	EXPECT_EQ(BPrivate::WindowAccess::Surface(owner.get()), TransientFor(dialog));

	// An alert-like window opened from the dialog belongs to the dialog, not the first one.
	Window* nested = nullptr;
	dialog->Call([&]() {
		nested = new Window(BRect(60, 60, 120, 120), "nested", B_MODAL_WINDOW_LOOK,
			B_MODAL_APP_WINDOW_FEEL, B_NOT_CLOSABLE);
	});
	WindowPtr nestedPtr(nested);
	EXPECT_EQ(BPrivate::WindowAccess::Surface(dialog), TransientFor(nested));
}

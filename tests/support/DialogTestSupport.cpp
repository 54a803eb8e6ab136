#include "DialogTestSupport.h"

#include "GameStyle.h"
#include "Globals.h"

#include <AppPrivate.h>
#include <Button.h>
#include <TextView.h>
#include <View.h>

#include <thread>

namespace DialogTest {

namespace {

BApplication* sApplication = nullptr;

}	// namespace

void
EnsureApplication()
{
	if (sApplication != nullptr)
		return;
	sApplication = new BApplication("application/x-vnd.zq-Talvane-tests");
	std::thread([] { sApplication->Run(); }).detach();
	if (gGameStyle == nullptr)
		gGameStyle = new GameStyle(nullptr);
}

BPrivate::HeadlessDisplay*
Screen()
{
	return BPrivate::Headless();
}

bool
WaitFor(const std::function<bool()>& condition, bigtime_t timeout)
{
	bigtime_t end = system_time() + timeout;
	while (!condition()) {
		if (system_time() > end)
			return false;
		snooze(2000);
	}
	return true;
}

BAlert*
WaitForAlert(bigtime_t timeout)
{
	BAlert* found = nullptr;
	WaitFor([&found] {
		// Only the alert's own shown surface says it is there; its window is not locked
		// here, as the dialog that runs it holds its own lock while it waits.
		for (const BPrivate::HeadlessSurfaceInfo& info : Screen()->Surfaces()) {
			if (!info.visible || !info.modal || info.presents == 0)
				continue;
			BPoint inside((info.frame.left + info.frame.right) / 2,
				(info.frame.top + info.frame.bottom) / 2);
			BAlert* alert = dynamic_cast<BAlert*>(Screen()->WindowAt(inside));
			if (alert != nullptr) {
				found = alert;
				return true;
			}
		}
		return false;
	}, timeout);
	return found;
}

BString
AlertText(BAlert* alert)
{
	if (!BPrivate::LockListedWindow(alert))
		return BString();
	BString text(alert->TextView()->Text());
	alert->Unlock();
	return text;
}

void
ClickView(BView* view)
{
	BPoint center;
	{
		BAutolock lock(view->Window());
		BRect bounds = view->Bounds();
		center = view->ConvertToScreen(BPoint((bounds.left + bounds.right) / 2,
			(bounds.top + bounds.bottom) / 2));
	}
	Screen()->Click(center);
}

void
DismissAlert(BAlert* alert)
{
	BButton* button;
	{
		BAutolock lock(alert);
		button = alert->ButtonAt(0);
	}
	ClickView(button);
	WaitFor([alert] { return !WindowExists(alert); });
}

bool
WindowExists(BWindow* window)
{
	for (int32 i = 0; i < be_app->CountWindows(); i++) {
		if (be_app->WindowAt(i) == window)
			return true;
	}
	return false;
}

}	// namespace DialogTest

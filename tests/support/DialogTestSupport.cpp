#include "DialogTestSupport.h"

#include "GameStyle.h"
#include "Globals.h"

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
		for (int32 i = 0; i < be_app->CountWindows(); i++) {
			BAlert* alert = dynamic_cast<BAlert*>(be_app->WindowAt(i));
			if (alert == nullptr)
				continue;
			BPrivate::HeadlessSurfaceInfo info;
			if (Screen()->GetSurfaceInfo(alert, &info) && info.visible && info.presents > 0) {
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
	BAutolock lock(alert);
	return BString(alert->TextView()->Text());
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

int32
CountWindowsTitled(const char* title)
{
	int32 count = 0;
	for (int32 i = 0; i < be_app->CountWindows(); i++) {
		BWindow* window = be_app->WindowAt(i);
		if (window != nullptr && BString(window->Title()) == title)
			count++;
	}
	return count;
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

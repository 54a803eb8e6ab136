// The test kit's alerts: apart from the window helpers, so that tests below the controls
// kit link without it.
#include "TestKit.h"

#include <Alert.h>
#include <AppPrivate.h>
#include <Autolock.h>
#include <Button.h>
#include <String.h>
#include <TextView.h>

namespace TestKit {

BAlert*
WaitForAlert(bool modalOnly, bigtime_t timeout)
{
	BAlert* found = nullptr;
	WaitFor([&found, modalOnly] {
		for (const BPrivate::HeadlessSurfaceInfo& info : Screen()->Surfaces()) {
			if (!info.visible || info.presents == 0 || (modalOnly && !info.modal))
				continue;
			// The surface is matched to a window through its centre: a frame from 100 to 300
			// across is probed at 200. Whatever window lies on top there is the one tested, and
			// one that is not an alert is passed over.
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
	// Without the lock the alert is not touched, and the text comes back empty.
	if (!BPrivate::LockListedWindow(alert))
		return BString();
	BString text(alert->TextView()->Text());
	alert->Unlock();
	return text;
}


void
DismissAlert(BAlert* alert)
{
	BButton* button;
	{
		BAutolock lock(alert);
		button = alert->ButtonAt(0);
	}
	// No idle wait here: the alert deletes itself, so the wait that follows only compares its
	// pointer.
	ClickViewNoWait(button);
	WaitUntilGone(alert);
}


bool
NoAlertsLeft()
{
	return WaitFor([] {
		for (const BPrivate::HeadlessSurfaceInfo& info : Screen()->Surfaces()) {
			// Matched by title alone, without regard to type or visibility.
			if (info.title == "Talvane")
				return false;
		}
		return true;
	});
}

}	// namespace TestKit

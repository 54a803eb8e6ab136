// Menus taller than the screen: they show a part of their items between two arrow bands
// and scroll with the arrows, the wheel and the keyboard, the selection kept in view.

#include "MenuTracker.h"

#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <MessageRunner.h>
#include <Messenger.h>
#include <Window.h>

#include <algorithm>
#include <cmath>

#include "MenuLook.h"

namespace BPrivate {

namespace {

// Resting on an arrow scrolls an item's height at this pace.
const bigtime_t kAutoScrollInterval = 40000;

// One step of the wheel moves three items, as desktop lists do.
const float kWheelItems = 3;

}	// namespace


void
MenuTracker::_FitToScreen(Level& level, BRect screen) const
{
	// At least an item between the arrows, however small the screen.
	int32 screenHeight = static_cast<int32>(std::floor(screen.Height())) + 1;
	int32 room = std::max<int32>(screenHeight, 2 * MenuLook::kScrollArrowHeight
		+ static_cast<int32>(MenuLook::ItemHeight(*be_plain_font)));
	level.height = std::min(level.contentHeight, room);
}


int32
MenuTracker::_ContentOffset(const Level& level)
{
	// Where content y = 0 lies in the popup.
	return level.Scrolls() ? MenuLook::kScrollArrowHeight - level.scroll : 0;
}


int32
MenuTracker::_MaxScroll(const Level& level)
{
	if (!level.Scrolls())
		return 0;
	return level.contentHeight - (level.height - 2 * MenuLook::kScrollArrowHeight);
}


bool
MenuTracker::_ScrollTo(size_t depth, int32 scroll)
{
	if (depth >= fLevels.size())
		return false;
	Level& level = fLevels[depth];
	scroll = std::clamp(scroll, 0, _MaxScroll(level));
	if (scroll == level.scroll)
		return false;
	level.scroll = scroll;
	// A submenu would no longer sit beside its item.
	_CloseFrom(depth + 1);
	_Render(depth);
	return true;
}


void
MenuTracker::_KeepInView(Level& level)
{
	BMenuItem* item = level.menu->ItemAt(level.selected);
	if (item == NULL || !level.Scrolls())
		return;
	int32 shown = level.height - 2 * MenuLook::kScrollArrowHeight;
	int32 top = static_cast<int32>(item->Frame().top);
	int32 bottom = static_cast<int32>(item->Frame().bottom);
	// The first and last items take their menu's padding along.
	if (level.selected == 0)
		top = 0;
	if (level.selected == level.menu->CountItems() - 1)
		bottom = level.contentHeight - 1;
	if (top < level.scroll)
		level.scroll = top;
	else if (bottom > level.scroll + shown - 1)
		level.scroll = bottom - shown + 1;
	level.scroll = std::clamp(level.scroll, 0, _MaxScroll(level));
}


filter_result
MenuTracker::_Wheel(BMessage* message)
{
	if (fLevels.empty())
		return B_SKIP_MESSAGE;
	// The menu the wheel was turned over; from elsewhere, the innermost one.
	size_t depth = fLevels.size() - 1;
	int32 surface;
	if (message->FindInt32("be:surface", &surface) == B_OK) {
		for (size_t d = 0; d < fLevels.size() && d < fSurfaces.size(); d++) {
			if (fSurfaces[d] == surface)
				depth = d;
		}
	}
	float delta = message->GetFloat("be:wheel_delta_y", 0);
	if (!std::isfinite(delta) || delta == 0)
		return B_SKIP_MESSAGE;
	delta = std::clamp(delta, -1000.0f, 1000.0f);
	float step = kWheelItems * MenuLook::ItemHeight(*be_plain_font);
	Level& level = fLevels[depth];
	if (_ScrollTo(depth, level.scroll + static_cast<int32>(std::lround(delta * step))))
		_FollowPointerAfterScroll(depth);
	return B_SKIP_MESSAGE;
}


void
MenuTracker::_FollowPointerAfterScroll(size_t depth)
{
	// The item now under the pointer is the selected one, as if the pointer had moved;
	// with the pointer elsewhere, the selection moves to the nearest item still shown.
	size_t hitDepth;
	int32 index;
	int32 arrow;
	if (fPointerSeen && _HitLevel(fPointer, &hitDepth, &index, &arrow) && hitDepth == depth
		&& arrow == 0) {
		if (index >= 0)
			_Select(depth, index, false);
		return;
	}
	Level& level = fLevels[depth];
	BMenuItem* selected = level.menu->ItemAt(level.selected);
	if (selected == NULL)
		return;
	int32 shownTop = level.scroll;
	int32 shownBottom = level.scroll + level.height - 2 * MenuLook::kScrollArrowHeight - 1;
	if (selected->Frame().top >= shownTop && selected->Frame().bottom <= shownBottom)
		return;
	bool above = selected->Frame().top < shownTop;
	int32 count = level.menu->CountItems();
	for (int32 step = 0; step < count; step++) {
		int32 candidate = above ? step : count - 1 - step;
		BMenuItem* item = level.menu->ItemAt(candidate);
		if (item->fSeparator || !item->IsEnabled())
			continue;
		if (item->Frame().top >= shownTop && item->Frame().bottom <= shownBottom) {
			_Select(depth, candidate, false);
			return;
		}
	}
}


void
MenuTracker::_AutoScroll(size_t depth, int32 direction)
{
	if (fScrollRunner != NULL && fScrollDepth == depth && fScrollDirection == direction)
		return;
	_StopAutoScroll();
	if (depth >= fLevels.size() || fBar->Window() == NULL)
		return;
	fScrollDepth = depth;
	fScrollDirection = direction;
	_AutoScrollTick();
	if (fScrollDirection == 0)
		return;	// already at that end
	BMessage tick(kScrollMessage);
	fScrollRunner = new BMessageRunner(BMessenger(fBar->Window()), &tick,
		kAutoScrollInterval);
}


void
MenuTracker::_StopAutoScroll()
{
	// Deleted, the runner posts nothing more, and a tick still queued is dropped.
	delete fScrollRunner;
	fScrollRunner = NULL;
	fScrollDirection = 0;
}


void
MenuTracker::_AutoScrollTick()
{
	if (fScrollDirection == 0 || fScrollDepth >= fLevels.size())
		return;
	int32 step = static_cast<int32>(MenuLook::ItemHeight(*be_plain_font));
	Level& level = fLevels[fScrollDepth];
	// At the end there is nothing more to do until the pointer comes back to an arrow.
	if (!_ScrollTo(fScrollDepth, level.scroll + fScrollDirection * step))
		_StopAutoScroll();
}

}	// namespace BPrivate

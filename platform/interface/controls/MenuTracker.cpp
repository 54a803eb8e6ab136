/*
 * Runs the pull-down menus of one menu bar, from opening and drawing popups to invoking the chosen
 * item. A common filter on the window feeds input to Filter(), which hands it to the mouse, wheel
 * or key handling while a menu is open. Open menus form a stack, fLevels, with the bar's menu at
 * depth 0 and each submenu one deeper. fSurfaces is indexed by the same depth but survives
 * closing, so that popups can be reused. Attached() has to install the filter before input can
 * arrive, and Detached() needs the bar's window to take it back.
 */
#include "MenuTracker.h"

#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <Painter.h>
#include <PixelCount.h>
#include <Window.h>
#include <WindowPrivate.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "MenuLook.h"

namespace BPrivate {

namespace {

// Sees the window's input before its views do; passes everything on while no menu is open.
class MenuWindowFilter : public BMessageFilter {
public:
	MenuWindowFilter(MenuTracker* tracker)
		:
		BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE),
		fTracker(tracker)
	{
	}

	virtual filter_result Filter(BMessage* message, BHandler**)
	{
		return fTracker->Filter(message);
	}

private:
	MenuTracker* fTracker;
};

// How far a submenu overlaps the menu it comes out of.
const float kSubmenuOverlap = 3;

}	// namespace


// A fBarSelected of -1 means that no bar item is active. fBeganMenus pairs each MenusBeginning()
// with one MenusEnded(), and fSwallowUp marks a button release that belongs to a press already
// used to close the menus.
MenuTracker::MenuTracker(BMenuBar* bar)
	:
	fBar(bar),
	fScrollRunner(NULL),
	fScrollDepth(0),
	fScrollDirection(0),
	fPointerSeen(false),
	fFilter(NULL),
	fBarSelected(-1),
	fSwallowUp(false),
	fEnteredMenu(false),
	fBeganMenus(false)
{
}


MenuTracker::~MenuTracker()
{
	_StopAutoScroll();
	_DestroySurfaces();
}


void
MenuTracker::Attached()
{
	// Attaching again while the filter is installed must not add a second one, or each message
	// would be handled twice.
	if (fFilter == NULL) {
		fFilter = new MenuWindowFilter(this);
		fBar->Window()->AddCommonFilter(fFilter);
	}
}


void
MenuTracker::Detached()
{
	// Closing comes first: it hides popups that must still exist and calls MenusEnded() on the
	// window.
	CloseAll();
	_DestroySurfaces();
	BWindow* window = fBar->Window();
	if (fFilter != NULL && window != NULL) {
		// The window owns its filters; if it already let go of this one it deleted it.
		if (window->RemoveCommonFilter(fFilter))
			delete fFilter;
	}
	fFilter = NULL;
}


void
MenuTracker::_DestroySurfaces()
{
	// Entries of -1 stand for depths that have no popup.
	for (surface_id surface : fSurfaces) {
		if (surface >= 0)
			Display()->DestroySurface(surface);
	}
	fSurfaces.clear();
}


surface_id
MenuTracker::_Surface(size_t depth, BRect frame)
{
	// The index is the depth, so gaps are filled with -1: asking an empty list for depth 2 makes
	// three entries. A depth whose entry is still negative gets a new attempt at creation on the
	// next call.
	while (fSurfaces.size() <= depth)
		fSurfaces.push_back(-1);
	if (fSurfaces[depth] < 0) {
		// Made once and then reused: creating a popup costs far more than showing one.
		SurfaceSpec spec;
		spec.frame = frame;
		spec.title = "menu";
		spec.kind = SURFACE_POPUP;
		spec.resizable = false;
		spec.minimizable = false;
		fSurfaces[depth] = Display()->CreateSurface(spec, fBar->Window());
	} else {
		Display()->MoveSurface(fSurfaces[depth], frame.LeftTop());
		Display()->ResizeSurface(fSurfaces[depth],
			PixelCount(frame.Width()), PixelCount(frame.Height()));
	}
	return fSurfaces[depth];
}


// #pragma mark - opening and closing


void
MenuTracker::Open(int32 barIndex, bool byKeyboard)
{
	BMenuItem* item = fBar->ItemAt(barIndex);
	if (item == NULL || !item->IsEnabled())
		return;
	// Without this, opening the item that is already open would close its menu and build it again.
	if (fBarSelected == barIndex && !fLevels.empty())
		return;

	BWindow* window = fBar->Window();
	// Moving along the bar calls Open() repeatedly, but the hook runs once until CloseAll() clears
	// the flag. It runs before the menu is laid out, so item changes made in it are measured too.
	if (!fBeganMenus && window != NULL) {
		fBeganMenus = true;
		window->MenusBeginning();
	}
	_CloseFrom(0);
	fPointerSeen = false;
	fBarSelected = barIndex;
	fBar->Invalidate();

	if (item->Submenu() == NULL) {
		// A plain item right in the bar acts at once.
		_Choose(item);
		return;
	}
	BRect anchor = fBar->ConvertToScreen(item->Frame());
	// The anchor reaches down to the bar's lower edge, so the menu drops from the bar and not from
	// the item's own frame.
	anchor.bottom = fBar->ConvertToScreen(fBar->Bounds()).bottom;
	_OpenLevel(item->Submenu(), anchor, true);
	if (fLevels.empty()) {
		// The display could not give us a popup: stay out of the way.
		CloseAll();
		return;
	}
	// Starting at -1 and stepping by 1 looks at item 0 first. A menu opened with the mouse starts
	// with nothing selected.
	if (byKeyboard)
		_Select(0, _NextSelectable(fLevels[0], -1, 1), false);
}


// Lays out a menu, finds room for it beside its anchor and pushes it as the deepest level. If no
// popup can be had, fLevels stays as it was, and callers test its size to find out.
void
MenuTracker::_OpenLevel(BMenu* menu, BRect anchor, bool below)
{
	Level level;
	level.menu = menu;
	level.selected = -1;
	level.scroll = 0;
	MenuLook::LayoutColumn(menu, &level.width, &level.contentHeight);
	BRect screen = Display()->ScreenFrame();
	_FitToScreen(level, screen);

	float left;
	float top;
	// Where the menu goes from its anchor's corner before the screen's edges count.
	BPoint offset(0, 0);
	if (!below) {
		offset.x = -kSubmenuOverlap;
		offset.y = -(menu->CountItems() > 0 ? menu->ItemAt(0)->Frame().top : 0);
	}
	if (below) {
		// With an anchor from 700 to 719, a menu 100 high and a screen ending at 767, the top
		// would be 720 and the last row 819. The menu therefore goes above the anchor, from 600 to
		// 699.
		left = anchor.left;
		top = anchor.bottom + 1;
		if (top + level.height - 1 > screen.bottom)
			top = std::max(screen.top, anchor.top - level.height);
	} else {
		// With anchor.right at 199 the submenu starts at 197 and shares three columns with its
		// parent. If it does not fit there it flips to the left side with the same overlap.
		left = anchor.right + 1 - kSubmenuOverlap;
		if (left + level.width - 1 > screen.right)
			left = anchor.left - level.width + kSubmenuOverlap;
		// The first item lines up with the item that opened the menu.
		top = anchor.top - (menu->CountItems() > 0 ? menu->ItemAt(0)->Frame().top : 0);
		if (top + level.height - 1 > screen.bottom)
			top = screen.bottom - level.height + 1;
	}
	// The inner max keeps the upper limit from falling below the lower one when the menu is wider
	// than the screen, as std::clamp requires.
	left = std::clamp(left, screen.left, std::max(screen.left, screen.right - level.width + 1));
	top = std::max(top, screen.top);
	// Frames include their last pixel: a width of 120 runs from left to left + 119.
	level.frame = BRect(std::floor(left), std::floor(top), std::floor(left) + level.width - 1,
		std::floor(top) + level.height - 1);
	level.bits.assign(static_cast<size_t>(level.width) * level.height * 4, 0);

	size_t depth = fLevels.size();
	surface_id surface = _Surface(depth, level.frame);
	if (surface < 0)
		return;
	Display()->SetPopupAnchor(surface, anchor, below, offset);
	// This can move the stored levels in memory, so a Level reference taken earlier must not be
	// used after this call.
	fLevels.push_back(std::move(level));
	_Render(depth);
	Display()->ShowSurface(surface);
}


void
MenuTracker::_CloseFrom(size_t depth)
{
	// Scrolling stops only if the menu being scrolled is among those that close.
	if (fScrollRunner != NULL && fScrollDepth >= depth)
		_StopAutoScroll();
	// Closes from the deepest level up until depth levels remain; _CloseFrom(1) keeps just the
	// menu opened from the bar.
	while (fLevels.size() > depth) {
		size_t last = fLevels.size() - 1;
		// Kept hidden for the next time: making a popup costs far more than showing one.
		if (last < fSurfaces.size() && fSurfaces[last] >= 0)
			Display()->HideSurface(fSurfaces[last]);
		fLevels.pop_back();
	}
}


void
MenuTracker::CloseAll()
{
	// Has to be read before the state is cleared below; it decides whether the bar needs
	// redrawing.
	bool wasOpen = fBarSelected >= 0 || !fLevels.empty();
	_CloseFrom(0);
	fBarSelected = -1;
	fEnteredMenu = false;
	if (wasOpen)
		fBar->Invalidate();
	BWindow* window = fBar->Window();
	if (fBeganMenus && window != NULL) {
		// Cleared before the hook runs, so that a CloseAll() made from inside it does not call the
		// hook again.
		fBeganMenus = false;
		window->MenusEnded();
	}
}


void
MenuTracker::MenuChanged(BMenu* menu, bool structural)
{
	if (fLevels.empty())
		return;
	// Any structural change closes everything, even in a menu that is not showing, because the
	// levels refer to items by index. Other changes are laid out and redrawn in place.
	if (structural) {
		CloseAll();
		return;
	}
	for (size_t depth = 0; depth < fLevels.size(); depth++) {
		if (fLevels[depth].menu != menu)
			continue;
		Level& level = fLevels[depth];
		int32 oldWidth = level.width;
		int32 oldHeight = level.height;
		MenuLook::LayoutColumn(menu, &level.width, &level.contentHeight);
		BRect screen = Display()->ScreenFrame();
		_FitToScreen(level, screen);
		// The content may have become shorter than the old scroll position allows.
		level.scroll = std::clamp(level.scroll, 0, _MaxScroll(level));
		if (level.width != oldWidth || level.height != oldHeight) {
			level.frame.right = level.frame.left + level.width - 1;
			level.frame.bottom = level.frame.top + level.height - 1;
			// Both distances are zero or negative and the smaller move wins, so the top does not
			// pass the screen's top. On a screen from 0 to 767, a frame from 700 to 819 moves by
			// -52 to 648 to 767.
			if (level.frame.bottom > screen.bottom)
				level.frame.OffsetBy(0, std::max(screen.top - level.frame.top,
					screen.bottom - level.frame.bottom));
			level.bits.assign(static_cast<size_t>(level.width) * level.height * 4, 0);
			// Called for its effect of moving and resizing the existing popup.
			_Surface(depth, level.frame);
		}
		_Render(depth);
	}
}


void
MenuTracker::_Render(size_t depth)
{
	Level& level = fLevels[depth];
	if (depth >= fSurfaces.size() || fSurfaces[depth] < 0)
		return;
	// Drawn at the screen's resolution, like the windows.
	int32 scale = Display()->Scale();
	// Level sizes are in unscaled units and the buffer is in screen pixels: 120 by 200 at scale 2
	// becomes 240 by 400, or 384000 bytes. _OpenLevel() allocates for scale 1, so the buffer is
	// resized below when the scale differs.
	int32 width = level.width * scale;
	int32 height = level.height * scale;
	size_t size = static_cast<size_t>(width) * height * 4;
	if (level.bits.size() != size)
		level.bits.assign(size, 0);
	Painter painter(level.bits.data(), width, height, width * 4, scale);
	painter.SetOrigin(BPoint(0, 0));
	painter.ClearClipping();
	painter.SetDrawingMode(B_OP_COPY);
	PainterMenuCanvas canvas(painter, *be_plain_font);
	if (!level.Scrolls())
		MenuLook::DrawColumn(canvas, level.menu, level.selected, level.width, level.height);
	else {
		// The items between the arrow bands, moved up by the scroll.
		int32 offset = _ContentOffset(level);
		// The bounds are inclusive: a height of 400 with bands of 16 leaves rows 16 to 383 for the
		// items.
		IntRect items = { 0, MenuLook::kScrollArrowHeight, level.width - 1,
			level.height - MenuLook::kScrollArrowHeight - 1 };
		painter.SetClipping(&items, 1);
		painter.SetOrigin(BPoint(0, offset));
		// Subtracting the offset turns popup rows into content rows. With an offset of -84, rows
		// 16 to 383 show content 100 to 467.
		MenuLook::DrawColumn(canvas, level.menu, level.selected, level.width,
			level.contentHeight, items.top - offset, items.bottom - offset);
		// The arrow bands lie outside the items' clipping and do not scroll, so both settings are
		// undone first.
		painter.SetOrigin(BPoint(0, 0));
		painter.ClearClipping();
		MenuLook::DrawScrollArrows(canvas, level.width, level.height, level.scroll > 0,
			level.scroll < _MaxScroll(level));
	}
	BRect all(0, 0, width - 1, height - 1);
	Display()->Present(fSurfaces[depth], level.bits.data(), width, height, width * 4, &all, 1);
}


// #pragma mark - selection


bool
MenuTracker::_HitLevel(BPoint screen, size_t* depth, int32* index, int32* arrow) const
{
	// Searches from the deepest level down, because a submenu overlaps its parent and must win
	// there. The result is true anywhere inside a menu, with index -1 when no item is under the
	// point.
	for (size_t d = fLevels.size(); d-- > 0;) {
		const Level& level = fLevels[d];
		if (!level.frame.Contains(screen))
			continue;
		BPoint local(screen.x - level.frame.left, screen.y - level.frame.top);
		*depth = d;
		*index = -1;
		if (arrow != NULL)
			*arrow = 0;
		if (level.Scrolls()) {
			int32 band = MenuLook::kScrollArrowHeight;
			// The bands are tested before the items, since scrolled items may have frames that
			// reach beneath them.
			if (local.y < band || local.y >= level.height - band) {
				if (arrow != NULL)
					*arrow = local.y < band ? -1 : 1;
				return true;
			}
			local.y -= _ContentOffset(level);
		}
		for (int32 i = 0; i < level.menu->CountItems(); i++) {
			if (level.menu->ItemAt(i)->Frame().Contains(local)) {
				*index = i;
				break;
			}
		}
		return true;
	}
	return false;
}


int32
MenuTracker::_BarItemAt(BPoint screen) const
{
	BPoint local = fBar->ConvertFromScreen(screen);
	if (!fBar->Bounds().Contains(local))
		return -1;
	for (int32 i = 0; i < fBar->CountItems(); i++) {
		BRect frame = fBar->ItemAt(i)->Frame();
		// Only x is compared, so the bar's full height above and below an item counts as that
		// item.
		if (local.x >= frame.left && local.x <= frame.right)
			return i;
	}
	return -1;
}


// Steps from the given index, wrapping at both ends, and returns the first item that can be chosen
// or -1. With four enabled items, from -1 by 1 gives 0 and from 0 by -1 gives 3. The starting item
// is tried last, so a sole selectable item finds itself again.
int32
MenuTracker::_NextSelectable(const Level& level, int32 from, int32 step) const
{
	int32 count = level.menu->CountItems();
	if (count == 0)
		return -1;
	int32 index = from;
	for (int32 tries = 0; tries < count; tries++) {
		index += step;
		if (index < 0)
			index = count - 1;
		if (index >= count)
			index = 0;
		BMenuItem* item = level.menu->ItemAt(index);
		if (!item->fSeparator && item->IsEnabled())
			return index;
	}
	return -1;
}


// Moves the highlight of one level and closes whatever is open below it, unless that is the
// submenu of the newly selected item. Separators, disabled items and indexes without an item clear
// the highlight.
void
MenuTracker::_Select(size_t depth, int32 index, bool openSubmenu)
{
	if (depth >= fLevels.size())
		return;
	Level& level = fLevels[depth];
	BMenuItem* item = level.menu->ItemAt(index);
	if (item != NULL && (item->fSeparator || !item->IsEnabled()))
		item = NULL, index = -1;

	// Lets the pointer move within an item without its submenu closing and reopening on each
	// message.
	bool submenuOpen = fLevels.size() > depth + 1 && item != NULL
		&& fLevels[depth + 1].menu == item->Submenu();
	if (!submenuOpen)
		_CloseFrom(depth + 1);
	if (level.selected != index) {
		BMenuItem* old = level.menu->ItemAt(level.selected);
		if (old != NULL)
			old->fSelected = false;
		if (item != NULL)
			item->fSelected = true;
		level.selected = index;
		int32 scroll = level.scroll;
		// If this scrolls the menu, an open submenu no longer lines up with its item and is
		// closed.
		_KeepInView(level);
		if (level.scroll != scroll)
			_CloseFrom(depth + 1);
		_Render(depth);
	}
	if (openSubmenu && !submenuOpen && item != NULL && item->Submenu() != NULL) {
		// Item frames are in content coordinates, so the scroll offset and the popup's position
		// are added. The sides are then widened to the whole menu, so that the submenu comes out
		// of the menu's edge.
		BRect anchor = item->Frame().OffsetByCopy(level.frame.LeftTop()
			+ BPoint(0, _ContentOffset(level)));
		anchor.left = level.frame.left;
		anchor.right = level.frame.right;
		_OpenLevel(item->Submenu(), anchor, false);
	}
}


void
MenuTracker::_Choose(BMenuItem* item)
{
	// Closing first means that the popups are hidden and MenusEnded() has run before the item's
	// message is sent.
	CloseAll();
	if (item != NULL && item->IsEnabled() && !item->fSeparator && item->Submenu() == NULL)
		item->Invoke();
}


// #pragma mark - input


bool
MenuTracker::_FromPopup(const BMessage* message) const
{
	// The window's only other surfaces are the menus' popups.
	int32 surface;
	// A message without the field counts as the window's own.
	return message->FindInt32("be:surface", &surface) == B_OK
		&& surface != WindowAccess::Surface(fBar->Window());
}


// Decides for each message whether the window's views may see it. While a menu is open, mouse
// input goes to the tracker and does not reach them.
filter_result
MenuTracker::Filter(BMessage* message)
{
	switch (message->what) {
		case B_MOUSE_DOWN:
		case B_MOUSE_MOVED:
		case B_MOUSE_UP:
			if (IsOpen())
				return _Mouse(message);
			// The press that closed the menus was used up, so its release must not reach a view
			// that never saw the press.
			if (message->what == B_MOUSE_UP && fSwallowUp) {
				fSwallowUp = false;
				return B_SKIP_MESSAGE;
			}
			// Stray input of a popup that has just closed must not reach the window's views.
			return _FromPopup(message) ? B_SKIP_MESSAGE : B_DISPATCH_MESSAGE;

		case B_MOUSE_WHEEL_CHANGED:
			if (IsOpen())
				return _Wheel(message);
			return _FromPopup(message) ? B_SKIP_MESSAGE : B_DISPATCH_MESSAGE;

		case kScrollMessage:
			_AutoScrollTick();
			return B_SKIP_MESSAGE;

		case B_KEY_DOWN:
		case B_KEY_UP:
		case B_UNMAPPED_KEY_DOWN:
		case B_UNMAPPED_KEY_UP:
			if (!IsOpen())
				return B_DISPATCH_MESSAGE;
			return _Key(message);

		case B_WINDOW_ACTIVATED:
		{
			// Without the field the window is taken as still active and the menus stay open.
			bool active = true;
			if (message->FindBool("active", &active) == B_OK && !active && IsOpen())
				CloseAll();
			return B_DISPATCH_MESSAGE;
		}
	}
	return B_DISPATCH_MESSAGE;
}


filter_result
MenuTracker::_Mouse(BMessage* message)
{
	BPoint screen;
	// The screen position is preferred; otherwise it is worked out from the position in the
	// window. A message with neither is dropped.
	if (message->FindPoint("screen_where", &screen) != B_OK) {
		BPoint where;
		if (message->FindPoint("be:window_where", &where) != B_OK)
			return B_SKIP_MESSAGE;
		screen = fBar->Window()->ConvertToScreen(where);
	}

	fPointer = screen;
	fPointerSeen = true;
	size_t depth = 0;
	int32 index = -1;
	int32 arrow = 0;
	bool inMenu = _HitLevel(screen, &depth, &index, &arrow);
	// A popup can cover part of the bar, so the bar is asked only when no menu contains the point.
	int32 barIndex = inMenu ? -1 : _BarItemAt(screen);
	// Resting on an arrow scrolls its menu; leaving it stops.
	if (arrow != 0)
		_AutoScroll(depth, arrow);
	else
		_StopAutoScroll();

	switch (message->what) {
		case B_MOUSE_MOVED:
			if (inMenu) {
				// Remembered so that a later release outside the menus closes them. A release
				// before the pointer has entered a menu leaves them open.
				fEnteredMenu = true;
				if (index >= 0)
					_Select(depth, index, true);
			} else if (barIndex >= 0 && barIndex != fBarSelected) {
				Open(barIndex, false);
			} else if (!inMenu && barIndex < 0 && !fLevels.empty()) {
				// Leaving the menus clears the highlight, unless it leads to an open submenu.
				size_t last = fLevels.size() - 1;
				BMenuItem* selected = fLevels[last].menu->ItemAt(fLevels[last].selected);
				if (selected != NULL && selected->Submenu() == NULL)
					_Select(last, -1, false);
			}
			return B_SKIP_MESSAGE;

		case B_MOUSE_DOWN:
			if (inMenu) {
				if (index >= 0)
					_Select(depth, index, true);
			} else if (barIndex >= 0) {
				// Pressing the open title again closes its menu. The release then arrives with
				// nothing open, where Filter() swallows it.
				if (barIndex == fBarSelected) {
					CloseAll();
					fSwallowUp = true;
				} else
					Open(barIndex, false);
			} else {
				// A click anywhere else closes the menus and is used up by that.
				CloseAll();
				fSwallowUp = true;
			}
			return B_SKIP_MESSAGE;

		case B_MOUSE_UP:
			// A release on the bar does nothing, so a plain click opens a menu and a second click
			// can choose from it. A release on an item with a submenu leaves both open.
			if (inMenu) {
				BMenuItem* item = fLevels[depth].menu->ItemAt(index);
				if (item != NULL && !item->fSeparator && item->IsEnabled()
					&& item->Submenu() == NULL)
					_Choose(item);
			} else if (barIndex < 0 && fEnteredMenu) {
				// Pressed on the bar, dragged through the menu and let go outside it.
				CloseAll();
			}
			return B_SKIP_MESSAGE;
	}
	return B_SKIP_MESSAGE;
}


filter_result
MenuTracker::_Key(BMessage* message)
{
	// Key releases are used up while a menu is open.
	if (message->what != B_KEY_DOWN && message->what != B_UNMAPPED_KEY_DOWN)
		return B_SKIP_MESSAGE;
	int32 mods = message->GetInt32("modifiers", 0);
	if ((mods & B_COMMAND_KEY) != 0) {
		// A shortcut closes the menus and then works as usual.
		CloseAll();
		return B_DISPATCH_MESSAGE;
	}
	const char* bytes = message->GetString("bytes", "");
	// With a bar item active but no popup showing, only Escape has an effect.
	if (fLevels.empty()) {
		if (bytes[0] == B_ESCAPE)
			CloseAll();
		return B_SKIP_MESSAGE;
	}
	size_t last = fLevels.size() - 1;
	Level& level = fLevels[last];
	BMenuItem* selected = level.menu->ItemAt(level.selected);

	switch (bytes[0]) {
		case B_ESCAPE:
			// Escape goes back one submenu at a time and closes everything from the first menu.
			if (fLevels.size() > 1)
				_CloseFrom(last);
			else
				CloseAll();
			break;
		case B_UP_ARROW:
		case B_DOWN_ARROW:
		{
			int32 step = bytes[0] == B_UP_ARROW ? -1 : 1;
			// With nothing selected, Down starts at -1 and lands on the first item, while Up
			// starts at 0 and wraps to the last; disabled items are passed over.
			int32 from = level.selected >= 0 ? level.selected : (step > 0 ? -1 : 0);
			_Select(last, _NextSelectable(level, from, step), false);
			break;
		}
		case B_RIGHT_ARROW:
			// Right enters the selected item's submenu if it has one and otherwise opens the next
			// menu on the bar, going round at the end.
			if (selected != NULL && selected->Submenu() != NULL) {
				_Select(last, level.selected, true);
				// The submenu's popup may not have been created, so the new level is checked
				// before it is used.
				if (fLevels.size() > last + 1)
					_Select(last + 1, _NextSelectable(fLevels[last + 1], -1, 1), false);
			} else if (fBar->CountItems() > 0)
				Open((fBarSelected + 1) % fBar->CountItems(), true);
			break;
		case B_LEFT_ARROW:
			if (fLevels.size() > 1) {
				_CloseFrom(last);
			} else if (fBar->CountItems() > 0) {
				int32 count = fBar->CountItems();
				// Adding count keeps the left side of the remainder from going negative: from item
				// 0 of 4, (0 + 4 - 1) % 4 is 3.
				Open((fBarSelected + count - 1) % count, true);
			}
			break;
		case B_ENTER:
		case B_SPACE:
			if (selected == NULL)
				break;
			if (selected->Submenu() != NULL) {
				_Select(last, level.selected, true);
				if (fLevels.size() > last + 1)
					_Select(last + 1, _NextSelectable(fLevels[last + 1], -1, 1), false);
			} else
				_Choose(selected);
			break;
		default:
		{
			// A letter moves to the next item that starts with it.
			uint8 letter = static_cast<uint8>(bytes[0]);
			// Control characters, non-ASCII bytes and longer sequences are not letters to search
			// for.
			if (letter < 0x20 || letter >= 0x80 || bytes[1] != '\0')
				break;
			int32 count = level.menu->CountItems();
			for (int32 step = 1; step <= count; step++) {
				// With item 2 of 5 selected this visits 3, 4, 0, 1 and 2, so repeating a letter
				// cycles through its matches. With nothing selected (-1) it begins at 0.
				int32 index = (level.selected + step + count) % count;
				BMenuItem* item = level.menu->ItemAt(index);
				if (item->fSeparator || !item->IsEnabled())
					continue;
				// The casts matter because std::tolower is undefined for negative char values. An
				// empty label gives '\0', which matches no accepted letter.
				if (std::tolower(static_cast<uint8>(item->Label()[0])) == std::tolower(letter)) {
					_Select(last, index, false);
					break;
				}
			}
			break;
		}
	}
	return B_SKIP_MESSAGE;
}


// #pragma mark - shortcuts


bool
MenuTracker::Contains(BMenu* menu, BMenuItem* item)
{
	// Searches the menu and its submenus by address alone. The item itself is not read, so the
	// pointer may belong to an item that no longer exists.
	for (int32 i = 0; i < menu->CountItems(); i++) {
		BMenuItem* candidate = menu->ItemAt(i);
		if (candidate == item)
			return true;
		if (candidate->Submenu() != NULL && Contains(candidate->Submenu(), item))
			return true;
	}
	return false;
}


// Adds or removes the shortcuts of an item and of everything beneath it in its submenus. It does
// nothing while the bar is in no window.
void
MenuTracker::RegisterShortcuts(BMenuBar* bar, BMenuItem* item, bool add)
{
	BWindow* window = bar->Window();
	if (window == NULL)
		return;
	uint32 modifiers = 0;
	char shortcut = item->Shortcut(&modifiers);
	if (shortcut != 0) {
		uint32 key = static_cast<uint8>(shortcut);
		// ASCII letters are registered in lower case, so 'N' and 'n' are the same key for adding
		// and removing; values from 128 up stay as they are.
		if (key < 128)
			key = static_cast<uint32>(std::tolower(static_cast<int>(key)));
		// Also done when adding, so that registering the same combination again replaces the
		// entry.
		window->RemoveShortcut(key, modifiers);
		if (add) {
			BMessage* message = new BMessage(kShortcutMessage);
			// The message names the item by address and is directed at the bar, which has to find
			// the item again when the key is pressed.
			message->AddPointer("be:item", item);
			window->AddShortcut(key, modifiers, message, bar);
		}
	}
	if (item->Submenu() != NULL) {
		for (int32 i = 0; i < item->Submenu()->CountItems(); i++)
			RegisterShortcuts(bar, item->Submenu()->ItemAt(i), add);
	}
}

}	// namespace BPrivate

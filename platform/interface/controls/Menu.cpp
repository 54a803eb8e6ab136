/*
 * Keeps an ordered list of menu items, some with submenus, and reports changes to the menu bar at
 * the root of the tree. A menu owns its items. Links run both ways: an item's fMenu names the menu
 * that holds it, while its fSubmenu and the submenu's fSuperitem name each other, so code that
 * joins or parts them must update both ends. _ItemChanged and _RegisterShortcuts climb these links
 * to the bar and do nothing for a menu that hangs under none.
 */
#include <Menu.h>

#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <Window.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "MenuLook.h"
#include "MenuTracker.h"

using namespace BPrivate;

namespace {

// The first item that match accepts, searching each submenu right after its item.
template<typename Match>
BMenuItem*
FindItemWhere(const BMenu* menu, const Match& match)
{
	for (int32 i = 0; i < menu->CountItems(); i++) {
		BMenuItem* item = menu->ItemAt(i);
		if (match(item))
			return item;
		if (item->Submenu() != NULL) {
			BMenuItem* found = FindItemWhere(item->Submenu(), match);
			if (found != NULL)
				return found;
		}
	}
	return NULL;
}

}	// namespace


BMenu::BMenu(const char* name, menu_layout layout)
	:
	BView(BRect(0, 0, 10, 10), name, B_FOLLOW_NONE, B_WILL_DRAW),
	fSuperitem(NULL),
	fLayout(layout),
	fEnabled(true),
	fRadioMode(false),
	fLabelFromMarked(false),
	fResizeToFit(false)
{
}


BMenu::BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
	menu_layout layout, bool resizeToFit)
	:
	BView(frame, name, resizingMode, flags),
	fSuperitem(NULL),
	fLayout(layout),
	fEnabled(true),
	fRadioMode(false),
	fLabelFromMarked(false),
	fResizeToFit(resizeToFit)
{
}


BMenu::~BMenu()
{
	for (BMenuItem* item : fItems) {
		// The link is cut first, so the item no longer counts as part of this menu while it is
		// being destroyed.
		item->fMenu = NULL;
		delete item;
	}
	fItems.clear();
}


bool
BMenu::AddItem(BMenuItem* item)
{
	return AddItem(item, CountItems());
}


bool
BMenu::AddItem(BMenuItem* item, int32 index)
{
	// An item can be in one menu at a time, since the menu deletes it. An index equal to the count
	// appends.
	if (item == NULL || item->fMenu != NULL || index < 0 || index > CountItems())
		return false;
	fItems.insert(fItems.begin() + index, item);
	item->fMenu = this;
	_RegisterShortcuts(item, true);
	// An item that arrives already marked unmarks its siblings in radio mode, just as if it were
	// marked later.
	if (item->fMarked)
		_ItemMarked(item);
	// NULL stands for a change to the list itself rather than to a single item.
	_ItemChanged(NULL);
	return true;
}


bool
BMenu::AddItem(BMenu* submenu)
{
	return AddItem(submenu, CountItems());
}


bool
BMenu::AddItem(BMenu* submenu, int32 index)
{
	if (submenu == NULL || submenu->fSuperitem != NULL)
		return false;
	BMenuItem* item = new BMenuItem(submenu);
	if (!AddItem(item, index)) {
		// Both links are cut before the wrapper item goes, so the submenu stays with the caller
		// and can be added again.
		item->fSubmenu = NULL;
		submenu->fSuperitem = NULL;
		delete item;
		return false;
	}
	return true;
}


bool
BMenu::AddSeparatorItem()
{
	return AddItem(new BSeparatorItem());
}


bool
BMenu::RemoveItem(BMenuItem* item)
{
	auto it = std::find(fItems.begin(), fItems.end(), item);
	if (it == fItems.end())
		return false;
	// Done while the item is still linked into the menu. The item is not deleted: after removal it
	// belongs to the caller.
	_RegisterShortcuts(item, false);
	fItems.erase(it);
	item->fMenu = NULL;
	_ItemChanged(NULL);
	return true;
}


BMenuItem*
BMenu::RemoveItem(int32 index)
{
	BMenuItem* item = ItemAt(index);
	if (item != NULL)
		RemoveItem(item);
	return item;
}


bool
BMenu::RemoveItems(int32 index, int32 count, bool deleteItems)
{
	if (index < 0 || count < 0 || index + count > CountItems())
		return false;
	for (int32 i = 0; i < count; i++) {
		// The index stays the same because the later items move down: index 2 and count 3 remove
		// the items that were at 2, 3 and 4. Without deleteItems, the caller needs its own
		// pointers to them.
		BMenuItem* item = RemoveItem(index);
		if (deleteItems)
			delete item;
	}
	return true;
}


bool
BMenu::RemoveItem(BMenu* submenu)
{
	for (BMenuItem* item : fItems) {
		if (item->fSubmenu != submenu)
			continue;
		// This erases from the list being looped over, so the loop cannot go on; the return below
		// ends it. The submenu outlives its item and passes to the caller.
		RemoveItem(item);
		item->fSubmenu = NULL;
		submenu->fSuperitem = NULL;
		delete item;
		return true;
	}
	return false;
}


BMenuItem*
BMenu::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return NULL;
	return fItems[static_cast<size_t>(index)];
}


BMenu*
BMenu::SubmenuAt(int32 index) const
{
	BMenuItem* item = ItemAt(index);
	return item != NULL ? item->Submenu() : NULL;
}


int32
BMenu::CountItems() const
{
	return static_cast<int32>(fItems.size());
}


int32
BMenu::IndexOf(BMenuItem* item) const
{
	auto it = std::find(fItems.begin(), fItems.end(), item);
	return it == fItems.end() ? -1 : static_cast<int32>(it - fItems.begin());
}


int32
BMenu::IndexOf(BMenu* menu) const
{
	for (size_t i = 0; i < fItems.size(); i++) {
		// Plain items have no submenu, so without the NULL test a NULL argument would match the
		// first of them.
		if (menu != NULL && fItems[i]->fSubmenu == menu)
			return static_cast<int32>(i);
	}
	return -1;
}


BMenuItem*
BMenu::FindItem(uint32 command) const
{
	return FindItemWhere(this, [command](BMenuItem* item) {
		return item->Message() != NULL && item->Message()->what == command;
	});
}


BMenuItem*
BMenu::FindItem(const char* label) const
{
	if (label == NULL)
		return NULL;
	return FindItemWhere(this, [label](BMenuItem* item) {
		return !item->fSeparator && strcmp(item->Label(), label) == 0;
	});
}


BMenuItem*
BMenu::FindMarked()
{
	for (BMenuItem* item : fItems) {
		if (item->IsMarked())
			return item;
	}
	return NULL;
}


int32
BMenu::FindMarkedIndex()
{
	// With nothing marked, NULL is looked up and not found, which gives -1.
	return IndexOf(FindMarked());
}


status_t
BMenu::SetTargetForItems(BHandler* target)
{
	status_t result = B_OK;
	for (BMenuItem* item : fItems) {
		status_t status = item->SetTarget(target);
		// A failure does not stop the loop; the remaining items still get the target, and the last
		// error is returned.
		if (status != B_OK)
			result = status;
	}
	return result;
}


status_t
BMenu::SetTargetForItems(BMessenger messenger)
{
	for (BMenuItem* item : fItems)
		item->SetTarget(messenger);
	return B_OK;
}


void
BMenu::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	// The item that opens this menu follows its state, written straight into the field.
	if (fSuperitem != NULL)
		fSuperitem->fEnabled = enabled;
	_ItemChanged(fSuperitem);
	Invalidate();
}


bool
BMenu::IsEnabled() const
{
	if (!fEnabled)
		return false;
	// A menu counts as disabled as soon as one menu above it is, even if its own flag is on.
	BMenu* super = Supermenu();
	return super == NULL || super->IsEnabled();
}


void
BMenu::SetRadioMode(bool on)
{
	// A label taken from the marked item needs radio mode, so switching radio mode off drops it
	// too, and SetLabelFromMarked(true) switches it on. SetLabelFromMarked(false) leaves radio
	// mode as it is.
	fRadioMode = on;
	if (!on)
		fLabelFromMarked = false;
}


bool
BMenu::IsRadioMode() const
{
	return fRadioMode;
}


void
BMenu::SetLabelFromMarked(bool on)
{
	fLabelFromMarked = on;
	if (on) {
		fRadioMode = true;
		_UpdateLabelFromMarked();
	}
}


bool
BMenu::IsLabelFromMarked()
{
	return fLabelFromMarked;
}


BMenu*
BMenu::Supermenu() const
{
	return fSuperitem != NULL ? fSuperitem->fMenu : NULL;
}


BMenuItem*
BMenu::Superitem() const
{
	return fSuperitem;
}


menu_layout
BMenu::Layout() const
{
	return fLayout;
}


void
BMenu::AttachedToWindow()
{
	BView::AttachedToWindow();
}


void
BMenu::DetachedFromWindow()
{
	BView::DetachedFromWindow();
}


void
BMenu::Draw(BRect)
{
	// A menu placed in a window as a plain view draws itself as an open column.
	int32 width;
	int32 height;
	MenuLook::LayoutColumn(this, &width, &height);
	ViewMenuCanvas canvas(this);
	MenuLook::DrawColumn(canvas, this, -1, width, height);
}


void
BMenu::GetPreferredSize(float* width, float* height)
{
	int32 w;
	int32 h;
	MenuLook::LayoutColumn(this, &w, &h);
	// Turns a pixel count into a view size: a column 100 pixels wide gives 99.
	if (width != NULL)
		*width = w - 1;
	if (height != NULL)
		*height = h - 1;
}


void
BMenu::ResizeToPreferred()
{
	BView::ResizeToPreferred();
}


void
BMenu::_ItemMarked(BMenuItem* item)
{
	if (fRadioMode) {
		for (BMenuItem* other : fItems) {
			if (other != item && other->fMarked) {
				// The field is cleared directly, and each item that loses its mark is reported by
				// itself. The newly marked item is not reported here.
				other->fMarked = false;
				_ItemChanged(other);
			}
		}
	}
	if (fLabelFromMarked)
		_UpdateLabelFromMarked();
}


void
BMenu::_UpdateLabelFromMarked()
{
	BMenuItem* marked = FindMarked();
	// With nothing marked, the superitem keeps its last label.
	if (fSuperitem != NULL && marked != NULL)
		fSuperitem->SetLabel(marked->Label());
}


void
BMenu::_ItemChanged(BMenuItem* item)
{
	BMenuBar* bar = _RootBar();
	if (bar == NULL)
		return;
	// A tracker hears of changes at any depth; the second argument tells it that the list itself
	// changed.
	if (bar->fTracker != NULL)
		bar->fTracker->MenuChanged(this, item == NULL);
	// The bar redraws for its own items, and for list changes in a menu directly under it. Changes
	// further down go to the tracker alone.
	if (bar == this || (item != NULL && item->fMenu == bar))
		bar->Invalidate();
	else if (item == NULL && Supermenu() == bar)
		bar->Invalidate();
}


BMenuBar*
BMenu::_RootBar() const
{
	const BMenu* menu = this;
	// From a submenu of a menu in the bar this takes two steps. It also stops at a superitem that
	// is in no menu yet.
	while (menu->fSuperitem != NULL && menu->fSuperitem->fMenu != NULL)
		menu = menu->fSuperitem->fMenu;
	// Gives NULL when the topmost menu is not a bar, which callers must check.
	return dynamic_cast<BMenuBar*>(const_cast<BMenu*>(menu));
}


void
BMenu::_RegisterShortcuts(BMenuItem* item, bool add)
{
	BMenuBar* bar = _RootBar();
	// Shortcuts are passed on only when the bar is in a window.
	if (bar == NULL || bar->Window() == NULL || item == NULL)
		return;
	MenuTracker::RegisterShortcuts(bar, item, add);
}

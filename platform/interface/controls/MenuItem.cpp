/*
 * Keeps the state of one menu entry and tells the menu holding it when something visible changes.
 * The setters for label, enabled state and mark return early when nothing would change, so the
 * menu is notified only of real differences. Choosing an entry ends in Invoke(), which sends a
 * stamped copy of the message to the item's own target or, without one, to the window of the root
 * menu bar. A separator is an ordinary item that is permanently disabled.
 */
#include <MenuItem.h>

#include <Menu.h>
#include <MenuBar.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

#include <cmath>

#include "MenuLook.h"


// A shortcut always includes B_COMMAND_KEY: 'N' with B_SHIFT_KEY is stored as shift plus command.
// Without a shortcut character the modifiers are dropped to 0.
BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
	:
	BInvoker(message, NULL, NULL),
	fLabel(label != NULL ? label : ""),
	fSubmenu(NULL),
	fMenu(NULL),
	fFrame(0, 0, -1, -1),
	fModifiers(shortcut != 0 ? modifiers | B_COMMAND_KEY : 0),
	fShortcut(shortcut),
	fMarked(false),
	fEnabled(true),
	fSelected(false),
	fSeparator(false)
{
}


// The label is copied from the submenu's name here and does not follow a later change of that
// name.
BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
	:
	BInvoker(message, NULL, NULL),
	fLabel(submenu != NULL && submenu->Name() != NULL ? submenu->Name() : ""),
	fSubmenu(submenu),
	fMenu(NULL),
	fFrame(0, 0, -1, -1),
	fModifiers(0),
	fShortcut(0),
	fMarked(false),
	fEnabled(true),
	fSelected(false),
	fSeparator(false)
{
	if (submenu != NULL)
		submenu->fSuperitem = this;
}


BMenuItem::~BMenuItem()
{
	// Leaves the menu first, so that it keeps no pointer to a deleted item.
	if (fMenu != NULL)
		fMenu->RemoveItem(this);
	delete fSubmenu;
}


void
BMenuItem::SetLabel(const char* label)
{
	if (label == NULL)
		label = "";
	if (fLabel == label)
		return;
	fLabel = label;
	if (fMenu != NULL)
		fMenu->_ItemChanged(this);
}


const char*
BMenuItem::Label() const
{
	return fLabel.String();
}


void
BMenuItem::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	// The submenu carries the same flag, because its items also ask their menu in IsEnabled().
	if (fSubmenu != NULL)
		fSubmenu->fEnabled = enabled;
	if (fMenu != NULL)
		fMenu->_ItemChanged(this);
}


bool
BMenuItem::IsEnabled() const
{
	if (!fEnabled)
		return false;
	return fMenu == NULL || fMenu->IsEnabled();
}


void
BMenuItem::SetMarked(bool marked)
{
	if (marked == fMarked)
		return;
	fMarked = marked;
	if (fMenu != NULL) {
		if (marked)
			fMenu->_ItemMarked(this);
		fMenu->_ItemChanged(this);
	}
}


bool
BMenuItem::IsMarked() const
{
	return fMarked;
}


void
BMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
	// The old combination must be unregistered before the fields change, since
	// MenuTracker::RegisterShortcuts() reads the key from the item.
	if (fMenu != NULL)
		fMenu->_RegisterShortcuts(this, false);
	fShortcut = shortcut;
	fModifiers = shortcut != 0 ? modifiers | B_COMMAND_KEY : 0;
	if (fMenu != NULL) {
		fMenu->_RegisterShortcuts(this, true);
		fMenu->_ItemChanged(this);
	}
}


char
BMenuItem::Shortcut(uint32* modifiers) const
{
	if (modifiers != NULL)
		*modifiers = fModifiers;
	return fShortcut;
}


BMenu*
BMenuItem::Submenu() const
{
	return fSubmenu;
}


BMenu*
BMenuItem::Menu() const
{
	return fMenu;
}


BRect
BMenuItem::Frame() const
{
	return fFrame;
}


bool
BMenuItem::IsSelected() const
{
	return fSelected;
}


status_t
BMenuItem::Invoke(BMessage* message)
{
	if (!IsEnabled())
		return B_NOT_ALLOWED;
	// Marking comes before the message checks, so a radio item without a message is still marked.
	if (fMenu != NULL && fMenu->IsRadioMode() && fSubmenu == NULL)
		SetMarked(true);

	if (message == NULL)
		message = Message();
	if (message == NULL)
		return B_BAD_VALUE;

	// The extra fields go into a copy; otherwise the item's stored message would gain another set
	// with each invocation.
	BMessage copy(*message);
	copy.AddInt64("when", system_time());
	copy.AddPointer("source", this);
	copy.AddInt32("index", fMenu != NULL ? fMenu->IndexOf(this) : -1);

	if (Messenger().IsValid())
		return BInvoker::Invoke(&copy);

	// By default the window of the menu bar the item belongs to gets it.
	BMenuBar* bar = fMenu != NULL ? fMenu->_RootBar() : NULL;
	BWindow* window = bar != NULL ? bar->Window() : NULL;
	// There is no bar above the item, or the bar is in no window.
	if (window == NULL)
		return B_BAD_PORT_ID;
	return window->PostMessage(&copy);
}


void
BMenuItem::GetContentSize(float* width, float* height)
{
	BPrivate::MenuLook::ItemContentSize(this, width, height);
}


// #pragma mark - BSeparatorItem


BSeparatorItem::BSeparatorItem()
	:
	BMenuItem("", NULL)
{
	// Set directly, because this class's SetEnabled() does nothing.
	fSeparator = true;
	fEnabled = false;
}


BSeparatorItem::~BSeparatorItem()
{
}


void
BSeparatorItem::SetEnabled(bool)
{
	// A separator can never be chosen.
}


void
BSeparatorItem::GetContentSize(float* width, float* height)
{
	if (width != NULL)
		*width = 0;
	if (height != NULL)
		*height = BPrivate::MenuLook::kSeparatorHeight;
}

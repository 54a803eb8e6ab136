/*
 * Shows a menu's items as a row of titles and hands clicks on them to a tracker, which runs the
 * open menus. MenuLook places the item frames before painting and before a press is tested, and
 * the hover test reads those same frames. Attaching to a window registers the items' shortcuts and
 * starts the tracker, and detaching undoes both. A shortcut comes back as a message that carries
 * the item's pointer.
 */
#include <MenuBar.h>

#include <MenuItem.h>
#include <Message.h>
#include <Window.h>

#include <cmath>

#include "ControlLook.h"
#include "MenuLook.h"
#include "MenuTracker.h"

using namespace BPrivate;


BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
	bool resizeToFit)
	:
	BMenu(frame, name, resizingMode, B_WILL_DRAW | B_FRAME_EVENTS | B_FULL_UPDATE_ON_RESIZE,
		layout, resizeToFit),
	fTracker(NULL),
	fHovered(-1)
{
	fTracker = new MenuTracker(this);
	SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
	if (resizeToFit)
		ResizeTo(frame.Width(), MenuLook::BarHeight(*be_plain_font) - 1);
}


BMenuBar::~BMenuBar()
{
	// The field is cleared first, so code that tests fTracker finds none while the tracker is
	// being destroyed.
	MenuTracker* tracker = fTracker;
	fTracker = NULL;
	delete tracker;
}


void
BMenuBar::AttachedToWindow()
{
	BMenu::AttachedToWindow();
	BWindow* window = Window();
	if (fResizeToFit) {
		// Across the whole width of the window, from where the bar starts.
		float width = window->Bounds().Width() - Frame().left;
		if (Parent() != NULL)
			width = Parent()->Bounds().Width() - Frame().left;
		// Width() is one less than the pixel count: with a parent 400 pixels wide and the bar at
		// 10, 399 - 10 = 389 puts the right edge on 399.
		ResizeTo(width, MenuLook::BarHeight(*be_plain_font) - 1);
	}
	for (int32 i = 0; i < CountItems(); i++)
		MenuTracker::RegisterShortcuts(this, ItemAt(i), true);
	// The first bar attached becomes the key menu bar; a later one does not displace it.
	if (window->KeyMenuBar() == NULL)
		window->SetKeyMenuBar(this);
	fTracker->Attached();
}


void
BMenuBar::DetachedFromWindow()
{
	BWindow* window = Window();
	if (fTracker != NULL)
		fTracker->Detached();
	if (window != NULL) {
		for (int32 i = 0; i < CountItems(); i++)
			MenuTracker::RegisterShortcuts(this, ItemAt(i), false);
		if (window->KeyMenuBar() == this)
			window->SetKeyMenuBar(NULL);
	}
	BMenu::DetachedFromWindow();
}


void
BMenuBar::Draw(BRect)
{
	BRect bounds = Bounds();
	MenuLook::LayoutRow(this, bounds);
	ViewMenuCanvas canvas(this);
	bool open = fTracker != NULL && fTracker->IsOpen();
	// An index of -1 matches no item, so the hover tint is off while a menu is open.
	MenuLook::DrawRow(canvas, this, bounds, open ? fTracker->BarSelection() : -1,
		open ? -1 : fHovered);
}


void
BMenuBar::MouseDown(BPoint where)
{
	MenuLook::LayoutRow(this, Bounds());
	for (int32 i = 0; i < CountItems(); i++) {
		BRect frame = ItemAt(i)->Frame();
		// Only x is tested, so the full height of the bar counts as part of a title.
		if (where.x >= frame.left && where.x <= frame.right) {
			fHovered = -1;
			fTracker->Open(i, false);
			return;
		}
	}
}


void
BMenuBar::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	int32 hovered = -1;
	if (transit != B_EXITED_VIEW && transit != B_OUTSIDE_VIEW) {
		for (int32 i = 0; i < CountItems(); i++) {
			BRect frame = ItemAt(i)->Frame();
			if (where.x >= frame.left && where.x <= frame.right) {
				hovered = i;
				break;
			}
		}
	}
	if (hovered != fHovered) {
		fHovered = hovered;
		Invalidate();
	}
	BMenu::MouseMoved(where, transit, dragMessage);
}


void
BMenuBar::MouseUp(BPoint where)
{
	BMenu::MouseUp(where);
}


void
BMenuBar::MessageReceived(BMessage* message)
{
	if (message->what == MenuTracker::kShortcutMessage) {
		void* pointer = NULL;
		if (message->FindPointer("be:item", &pointer) != B_OK)
			return;
		// The item may have been removed since the shortcut was sent.
		BMenuItem* item = static_cast<BMenuItem*>(pointer);
		// Contains() compares addresses without reading through the pointer, so the item is
		// touched only after it was found in the menus.
		if (!MenuTracker::Contains(this, item))
			return;
		fTracker->CloseAll();
		if (item->IsEnabled() && item->Submenu() == NULL)
			item->Invoke();
		return;
	}
	BMenu::MessageReceived(message);
}


void
BMenuBar::WindowActivated(bool active)
{
	if (!active && fTracker != NULL)
		fTracker->CloseAll();
	BMenu::WindowActivated(active);
}


void
BMenuBar::FrameResized(float width, float height)
{
	Invalidate();
	BMenu::FrameResized(width, height);
}


void
BMenuBar::GetPreferredSize(float* width, float* height)
{
	if (width != NULL)
		*width = std::ceil(MenuLook::RowWidth(this)) - 1;
	if (height != NULL)
		*height = MenuLook::BarHeight(*be_plain_font) - 1;
}


bool
BMenuBar::IsTracking() const
{
	return fTracker != NULL && fTracker->IsOpen();
}

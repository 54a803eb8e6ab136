#ifndef _MENU_H
#define _MENU_H

#include <Messenger.h>
#include <View.h>

#include <vector>

class BMenuBar;
class BMenuItem;

enum menu_layout {
	B_ITEMS_IN_ROW = 0,
	B_ITEMS_IN_COLUMN,
	B_ITEMS_IN_MATRIX
};

namespace BPrivate {
class MenuLook;
class MenuTracker;
}

// A list of items. A menu in a column opens as a popup from its menu bar or from the item
// that holds it; a menu bar lays its items in a row.
class BMenu : public BView {
public:
							BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
	virtual					~BMenu();

	// The menu owns its items (and their submenus) and deletes them with itself.
			bool			AddItem(BMenuItem* item);
			bool			AddItem(BMenuItem* item, int32 index);
			bool			AddItem(BMenu* submenu);
			bool			AddItem(BMenu* submenu, int32 index);
			bool			AddSeparatorItem();

	// Removing gives the item (and its submenu) back to the caller.
			bool			RemoveItem(BMenuItem* item);
			BMenuItem*		RemoveItem(int32 index);
			bool			RemoveItems(int32 index, int32 count, bool deleteItems = false);
			bool			RemoveItem(BMenu* submenu);

			BMenuItem*		ItemAt(int32 index) const;
			BMenu*			SubmenuAt(int32 index) const;
			int32			CountItems() const;
			int32			IndexOf(BMenuItem* item) const;
			int32			IndexOf(BMenu* menu) const;

	// Both search the submenus too, depth first.
			BMenuItem*		FindItem(uint32 command) const;
			BMenuItem*		FindItem(const char* label) const;
			BMenuItem*		FindMarked();
			int32			FindMarkedIndex();

	virtual	status_t		SetTargetForItems(BHandler* target);
	virtual	status_t		SetTargetForItems(BMessenger messenger);

	virtual	void			SetEnabled(bool enabled);
			bool			IsEnabled() const;
	virtual	void			SetRadioMode(bool on);
			bool			IsRadioMode() const;
	// The label of the item holding this menu follows its marked item.
	virtual	void			SetLabelFromMarked(bool on);
			bool			IsLabelFromMarked();

			BMenu*			Supermenu() const;
			BMenuItem*		Superitem() const;
			menu_layout		Layout() const;

	virtual	void			AttachedToWindow();
	virtual	void			DetachedFromWindow();
	virtual	void			Draw(BRect updateRect);
	virtual	void			GetPreferredSize(float* width, float* height);
	virtual	void			ResizeToPreferred();

protected:
							BMenu(BRect frame, const char* name, uint32 resizingMode,
								uint32 flags, menu_layout layout, bool resizeToFit);

private:
	friend class BMenuItem;
	friend class BMenuBar;
	friend class BPrivate::MenuLook;
	friend class BPrivate::MenuTracker;

			void			_ItemMarked(BMenuItem* item);
			void			_ItemChanged(BMenuItem* item);
			void			_UpdateLabelFromMarked();
			BMenuBar*		_RootBar() const;
			void			_RegisterShortcuts(BMenuItem* item, bool add);

			std::vector<BMenuItem*> fItems;
			BMenuItem*		fSuperitem;
			menu_layout		fLayout;
			bool			fEnabled;
			bool			fRadioMode;
			bool			fLabelFromMarked;
			bool			fResizeToFit;
};

#endif	// _MENU_H

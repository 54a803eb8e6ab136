#ifndef _MENU_ITEM_H
#define _MENU_ITEM_H

#include <Invoker.h>
#include <Rect.h>
#include <String.h>

class BMenu;
class BMessage;

namespace BPrivate {
class MenuLook;
class MenuTracker;
}

// One entry of a menu: a label with an optional mark, shortcut and submenu. Choosing it
// sends a copy of its message with "when", "source" and "index" to its target (the
// window of its menu bar by default).
class BMenuItem : public BInvoker {
public:
							BMenuItem(const char* label, BMessage* message,
								char shortcut = 0, uint32 modifiers = 0);
							BMenuItem(BMenu* submenu, BMessage* message = NULL);
	virtual					~BMenuItem();

	virtual	void			SetLabel(const char* label);
			const char*		Label() const;

	virtual	void			SetEnabled(bool enabled);
			bool			IsEnabled() const;

	// In a radio-mode menu, marking an item unmarks the others.
	virtual	void			SetMarked(bool marked);
			bool			IsMarked() const;

	// The shortcut is a key pressed with the command key (and any given modifiers).
	virtual	void			SetShortcut(char shortcut, uint32 modifiers);
			char			Shortcut(uint32* modifiers = NULL) const;

			BMenu*			Submenu() const;
			BMenu*			Menu() const;
			BRect			Frame() const;
			bool			IsSelected() const;

	virtual	status_t		Invoke(BMessage* message = NULL);

protected:
	virtual	void			GetContentSize(float* width, float* height);

private:
	friend class BMenu;
	friend class BMenuBar;
	friend class BSeparatorItem;
	friend class BPrivate::MenuLook;
	friend class BPrivate::MenuTracker;

			BString			fLabel;
			BMenu*			fSubmenu;
			BMenu*			fMenu;
			BRect			fFrame;
			uint32			fModifiers;
			char			fShortcut;
			bool			fMarked;
			bool			fEnabled;
			bool			fSelected;
			bool			fSeparator;
};

// A thin line between groups of items; never chosen.
class BSeparatorItem : public BMenuItem {
public:
							BSeparatorItem();
	virtual					~BSeparatorItem();

	virtual	void			SetEnabled(bool enabled);

protected:
	virtual	void			GetContentSize(float* width, float* height);
};

#endif	// _MENU_ITEM_H

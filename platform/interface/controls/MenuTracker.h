#ifndef _MENU_TRACKER_H
#define _MENU_TRACKER_H

#include <DisplayBackend.h>
#include <MessageFilter.h>
#include <Rect.h>

#include <vector>

class BMenu;
class BMenuBar;
class BMenuItem;
class BMessage;

namespace BPrivate {

// Runs the open menus of one menu bar. Each open menu is a popup surface of the display,
// owned by the bar's window, so its input arrives in the window's queue, stamped with the
// popup's surface, and everything happens in the window's thread: a window filter takes
// the pointer and key messages while a menu is open, and keeps late input of a closed
// popup from the window's views.
class MenuTracker {
public:
	// The private message a menu shortcut sends to the bar; "be:item" points at the item.
	static	const uint32	kShortcutMessage = '_MSC';

							MenuTracker(BMenuBar* bar);
							~MenuTracker();

			bool			IsOpen() const { return fBarSelected >= 0; }
			int32			BarSelection() const { return fBarSelected; }

			void			Attached();
			void			Detached();

			// Opens the menu of the bar item at barIndex (closing any other).
			void			Open(int32 barIndex, bool byKeyboard);
			void			CloseAll();

			// An item of menu changed; structural changes close the menus.
			void			MenuChanged(BMenu* menu, bool structural);

			filter_result	Filter(BMessage* message);

			// Registers (or removes) the window shortcuts of item and its submenu.
	static	void			RegisterShortcuts(BMenuBar* bar, BMenuItem* item, bool add);
	static	bool			Contains(BMenu* menu, BMenuItem* item);

private:
	struct Level {
		BMenu*				menu;
		BRect				frame;		// on the screen
		int32				width;
		int32				height;
		int32				selected;
		std::vector<uint8>	bits;
	};

			void			_OpenLevel(BMenu* menu, BRect anchor, bool below);
			void			_CloseFrom(size_t depth);
			void			_Render(size_t depth);
			bool			_HitLevel(BPoint screen, size_t* depth, int32* index) const;
			int32			_BarItemAt(BPoint screen) const;
			void			_Select(size_t depth, int32 index, bool openSubmenu);
			int32			_NextSelectable(const Level& level, int32 from, int32 step) const;
			void			_Choose(BMenuItem* item);
			bool			_FromPopup(const BMessage* message) const;
			filter_result	_Mouse(BMessage* message);
			filter_result	_Key(BMessage* message);
			surface_id		_Surface(size_t depth, BRect frame);
			void			_DestroySurfaces();

			BMenuBar*		fBar;
			BMessageFilter*	fFilter;
			std::vector<Level> fLevels;
			std::vector<surface_id> fSurfaces;	// by depth, made on first use
			int32			fBarSelected;
			bool			fSwallowUp;
			bool			fEnteredMenu;
			bool			fBeganMenus;
};

}	// namespace BPrivate

#endif	// _MENU_TRACKER_H

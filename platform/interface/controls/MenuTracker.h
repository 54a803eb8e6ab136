#ifndef _MENU_TRACKER_H
#define _MENU_TRACKER_H

#include <DisplayBackend.h>
#include <MessageFilter.h>
#include <Rect.h>

#include <vector>

class BMenu;
class BMessageRunner;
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
	// What keeps a menu scrolling while the pointer rests on one of its arrows.
	static	const uint32	kScrollMessage = '_MSR';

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
	// One open menu. A menu taller than the screen shows a part of its items between two
	// arrow bands; item frames stay in content coordinates, scroll pixels of which lie
	// above the part shown.
	struct Level {
		BMenu*				menu;
		BRect				frame;		// the popup, on the screen
		int32				width;
		int32				height;		// of the popup
		int32				contentHeight;	// of all the items
		int32				scroll;
		int32				selected;
		std::vector<uint8>	bits;

		bool				Scrolls() const { return contentHeight > height; }
	};

			void			_OpenLevel(BMenu* menu, BRect anchor, bool below);
			void			_CloseFrom(size_t depth);
			void			_Render(size_t depth);
			// The open menu and item under a screen point; arrow is -1 or 1 over the
			// arrow bands of a scrolling menu, else 0.
			bool			_HitLevel(BPoint screen, size_t* depth, int32* index,
								int32* arrow = NULL) const;
			int32			_BarItemAt(BPoint screen) const;
			void			_Select(size_t depth, int32 index, bool openSubmenu);
			int32			_NextSelectable(const Level& level, int32 from, int32 step) const;
			void			_Choose(BMenuItem* item);
			bool			_FromPopup(const BMessage* message) const;
			filter_result	_Mouse(BMessage* message);
			filter_result	_Key(BMessage* message);
			surface_id		_Surface(size_t depth, BRect frame);
			void			_DestroySurfaces();

	// scrolling (MenuTrackerScroll.cpp)
			void			_FitToScreen(Level& level, BRect screen) const;
	static	int32			_ContentOffset(const Level& level);
	static	int32			_MaxScroll(const Level& level);
			bool			_ScrollTo(size_t depth, int32 scroll);
			void			_KeepInView(Level& level);
			filter_result	_Wheel(BMessage* message);
			void			_FollowPointerAfterScroll(size_t depth);
			void			_AutoScroll(size_t depth, int32 direction);
			void			_StopAutoScroll();
			void			_AutoScrollTick();

			BMenuBar*		fBar;
			BMessageRunner*	fScrollRunner;
			size_t			fScrollDepth;
			int32			fScrollDirection;
			BPoint			fPointer;		// last seen on the screen
			bool			fPointerSeen;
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

#ifndef _MENU_BAR_H
#define _MENU_BAR_H

#include <Menu.h>

class BMessageFilter;

// The row of menus along the top of a window. A click on an entry opens its menu below
// it; the items' shortcuts work through the window without opening the menu.
class BMenuBar : public BMenu {
public:
							BMenuBar(BRect frame, const char* name,
								uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
								menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
	virtual					~BMenuBar();

	virtual	void			AttachedToWindow();
	virtual	void			DetachedFromWindow();
	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit,
								const BMessage* dragMessage);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MessageReceived(BMessage* message);
	virtual	void			WindowActivated(bool active);
	virtual	void			FrameResized(float width, float height);
	virtual	void			GetPreferredSize(float* width, float* height);

	// True while one of its menus is open.
			bool			IsTracking() const;

private:
	friend class BMenu;
	friend class BPrivate::MenuTracker;

			BPrivate::MenuTracker* fTracker;
			int32			fHovered;	// entry under the pointer while no menu is open
};

#endif	// _MENU_BAR_H

#ifndef _MENU_LOOK_H
#define _MENU_LOOK_H

#include <Font.h>
#include <GraphicsDefs.h>
#include <Rect.h>
#include <String.h>

class BMenu;
class BMenuItem;
class BView;

namespace BPrivate {

class Painter;

// Where menus are drawn: the menu bar into its view, open menus into their popup's pixels.
class MenuCanvas {
public:
	virtual					~MenuCanvas() = default;
	virtual	void			Fill(BRect rect, rgb_color color) = 0;
	virtual	void			Line(BPoint from, BPoint to, rgb_color color) = 0;
	virtual	void			Triangle(BPoint a, BPoint b, BPoint c, rgb_color color) = 0;
	virtual	void			Text(const char* text, BPoint baseline, rgb_color color) = 0;
};

class ViewMenuCanvas : public MenuCanvas {
public:
							ViewMenuCanvas(BView* view) : fView(view) {}
	virtual	void			Fill(BRect rect, rgb_color color);
	virtual	void			Line(BPoint from, BPoint to, rgb_color color);
	virtual	void			Triangle(BPoint a, BPoint b, BPoint c, rgb_color color);
	virtual	void			Text(const char* text, BPoint baseline, rgb_color color);

private:
			BView*			fView;
};

class PainterMenuCanvas : public MenuCanvas {
public:
							PainterMenuCanvas(Painter& painter, const BFont& font)
								: fPainter(painter), fFont(font) {}
	virtual	void			Fill(BRect rect, rgb_color color);
	virtual	void			Line(BPoint from, BPoint to, rgb_color color);
	virtual	void			Triangle(BPoint a, BPoint b, BPoint c, rgb_color color);
	virtual	void			Text(const char* text, BPoint baseline, rgb_color color);

private:
			Painter&		fPainter;
			const BFont&	fFont;
};

// Sizes and drawing of menus, shared by the bar and the popups.
class MenuLook {
public:
	static	constexpr float	kSeparatorHeight = 9;
	// The bands at both ends of a menu too tall for the screen, which show its arrows.
	static	constexpr int32	kScrollArrowHeight = 16;

	static	float			ItemHeight(const BFont& font);
	static	float			BarHeight(const BFont& font);
	static	void			ItemContentSize(const BMenuItem* item, float* width,
								float* height);
	// "Ctrl+N", "Ctrl+Shift+N"
	static	BString			ShortcutLabel(char shortcut, uint32 modifiers);

	// Lays the items of a popup menu out in a column and gives its size in pixels.
	static	void			LayoutColumn(BMenu* menu, int32* width, int32* height);
	// Items wholly outside visibleTop to visibleBottom (content coordinates) are skipped.
	static	void			DrawColumn(MenuCanvas& canvas, BMenu* menu, int32 selected,
								int32 width, int32 height, float visibleTop = 0,
								float visibleBottom = 1e9f);
	// The arrow bands of a scrolling menu of the given size and its border; an arrow is
	// dimmed when there is nothing more that way.
	static	void			DrawScrollArrows(MenuCanvas& canvas, int32 width, int32 height,
								bool canScrollUp, bool canScrollDown);

	// Lays the items of a bar out in a row across the given bounds.
	static	void			LayoutRow(BMenu* bar, BRect bounds);
	static	void			DrawRow(MenuCanvas& canvas, BMenu* bar, BRect bounds,
								int32 selected, int32 hovered = -1);
	static	float			RowWidth(BMenu* bar);
};

}	// namespace BPrivate

#endif	// _MENU_LOOK_H

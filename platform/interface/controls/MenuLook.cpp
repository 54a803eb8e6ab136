/*
 * Measures, places and paints menus, both as a column in a popup and as a row in the bar. The
 * layout functions store a frame in each item, and the drawing functions and the callers' hit
 * tests then read those frames, so a layout has to come before either. Painting goes through a
 * MenuCanvas, which lets the same code draw into a view or into a popup's pixels. Colours and the
 * font are fetched on each call, and nothing is kept here between calls.
 */
#include "MenuLook.h"

#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Painter.h>
#include <View.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ControlLook.h"

namespace BPrivate {

namespace {

const float kColumnPad = 4;		// above the first and below the last item
const float kLabelLeft = 28;	// room for the check mark
const float kRightPad = 16;
const float kShortcutGap = 32;
const float kArrowRoom = 14;
const float kBarItemPad = 10;
const float kBarLeft = 4;
const float kMinimumWidth = 120;

rgb_color
MenuBackground()
{
	// Halfway between the menu colour and white, so popups look lighter than the plain menu
	// colour.
	return ControlLook::Mix(ui_color(B_MENU_BACKGROUND_COLOR), make_color(255, 255, 255),
		0.5f);
}

}	// namespace


// #pragma mark - canvases


void
ViewMenuCanvas::Fill(BRect rect, rgb_color color)
{
	// The view's high colour is left changed, so each drawing call sets its own.
	fView->SetHighColor(color);
	fView->FillRect(rect);
}


void
ViewMenuCanvas::Line(BPoint from, BPoint to, rgb_color color)
{
	fView->SetHighColor(color);
	fView->StrokeLine(from, to);
}


void
ViewMenuCanvas::Triangle(BPoint a, BPoint b, BPoint c, rgb_color color)
{
	fView->SetHighColor(color);
	fView->FillTriangle(a, b, c);
}


void
ViewMenuCanvas::Text(const char* text, BPoint baseline, rgb_color color)
{
	fView->SetHighColor(color);
	fView->DrawString(text, baseline);
}


void
PainterMenuCanvas::Fill(BRect rect, rgb_color color)
{
	fPainter.SetHighColor(color);
	fPainter.FillRect(rect, B_SOLID_HIGH);
}


void
PainterMenuCanvas::Line(BPoint from, BPoint to, rgb_color color)
{
	fPainter.SetHighColor(color);
	fPainter.StrokeLine(from, to, B_SOLID_HIGH);
}


void
PainterMenuCanvas::Triangle(BPoint a, BPoint b, BPoint c, rgb_color color)
{
	fPainter.SetHighColor(color);
	fPainter.FillTriangle(a, b, c, B_SOLID_HIGH);
}


void
PainterMenuCanvas::Text(const char* text, BPoint baseline, rgb_color color)
{
	fPainter.SetHighColor(color);
	// The length passed is in bytes, not characters, and the text must not be NULL.
	fPainter.DrawString(text, static_cast<int32>(strlen(text)), baseline, fFont);
}


// #pragma mark - metrics


float
MenuLook::ItemHeight(const BFont& font)
{
	return ControlLook::LineHeight(font) + 8;
}


float
MenuLook::BarHeight(const BFont& font)
{
	return ControlLook::LineHeight(font) + 7;
}


BString
MenuLook::ShortcutLabel(char shortcut, uint32 modifiers)
{
	BString label;
	if (shortcut == 0)
		return label;
	// Our key mapping: the command key is Ctrl, the option key Alt, the control key Super.
	if ((modifiers & B_CONTROL_KEY) != 0)
		label << "Super+";
	// Added without a test, because items put the command key into every shortcut's modifiers. An
	// 'n' with Shift gives "Ctrl+Shift+N".
	label << "Ctrl+";
	if ((modifiers & B_OPTION_KEY) != 0)
		label << "Alt+";
	if ((modifiers & B_SHIFT_KEY) != 0)
		label << "Shift+";
	char key = shortcut;
	if (key >= 'a' && key <= 'z')
		key = static_cast<char>(key - 'a' + 'A');
	label << key;
	return label;
}


void
MenuLook::ItemContentSize(const BMenuItem* item, float* width, float* height)
{
	const BFont& font = *be_plain_font;
	if (item->fSeparator) {
		if (width != NULL)
			*width = 0;
		if (height != NULL)
			*height = kSeparatorHeight;
		return;
	}
	// This is the label alone; LayoutColumn() adds the margins and the room for shortcuts and
	// arrows.
	if (width != NULL)
		*width = std::ceil(font.StringWidth(item->Label()));
	if (height != NULL)
		*height = ItemHeight(font);
}


// #pragma mark - column


void
MenuLook::LayoutColumn(BMenu* menu, int32* width, int32* height)
{
	// Takes two passes: the first stacks the items and finds the widest parts, the second gives
	// every item the common width, which is known only then. An empty menu comes out 12 pixels
	// high.
	const BFont& font = *be_plain_font;
	float labelWidth = 0;
	float shortcutWidth = 0;
	bool anySubmenu = false;
	float y = kColumnPad;
	for (BMenuItem* item : menu->fItems) {
		float w = 0;
		float h = 0;
		item->GetContentSize(&w, &h);
		labelWidth = std::max(labelWidth, w);
		if (item->fShortcut != 0) {
			shortcutWidth = std::max(shortcutWidth, std::ceil(font.StringWidth(
				ShortcutLabel(item->fShortcut, item->fModifiers).String())));
		}
		if (item->fSubmenu != NULL)
			anySubmenu = true;
		// Both edges belong to the frame: an item at 4 that is 23 high covers 4 to 26, and the
		// next starts at 27.
		item->fFrame = BRect(0, y, 0, y + h - 1);
		y += h;
	}
	// A widest label of 60 and a widest shortcut of 50 give 28 + 60 + 16 + 32 + 50 = 186. With the
	// label alone it is 104, which is raised to the minimum of 120.
	float w = kLabelLeft + labelWidth + kRightPad;
	if (shortcutWidth > 0)
		w += kShortcutGap + shortcutWidth;
	if (anySubmenu)
		w += kArrowRoom;
	w = std::max(std::ceil(w), kMinimumWidth);
	for (BMenuItem* item : menu->fItems) {
		// The outermost pixel columns are left to the border: at a width of 120 the items cover 1
		// to 118.
		item->fFrame.left = 1;
		item->fFrame.right = w - 2;
	}
	*width = static_cast<int32>(w);
	*height = static_cast<int32>(std::max(y + kColumnPad, 2 * kColumnPad + 4));
}


void
MenuLook::DrawColumn(MenuCanvas& canvas, BMenu* menu, int32 selected, int32 width,
	int32 height, float visibleTop, float visibleBottom)
{
	const BFont& font = *be_plain_font;
	rgb_color background = MenuBackground();
	rgb_color border = ControlLook::Mix(ui_color(B_CONTROL_BORDER_COLOR), background, 0.15f);
	rgb_color text = ui_color(B_MENU_ITEM_TEXT_COLOR);
	rgb_color disabled = ControlLook::Mix(text, background, 0.6f);
	rgb_color selectedBack = ui_color(B_MENU_SELECTED_BACKGROUND_COLOR);
	rgb_color selectedText = ui_color(B_MENU_SELECTED_ITEM_TEXT_COLOR);
	rgb_color shortcutText = ControlLook::Mix(text, background, 0.4f);

	BRect bounds(0, 0, width - 1, height - 1);
	canvas.Fill(bounds, background);
	canvas.Line(bounds.LeftTop(), bounds.RightTop(), border);
	canvas.Line(bounds.LeftBottom(), bounds.RightBottom(), border);
	canvas.Line(bounds.LeftTop(), bounds.LeftBottom(), border);
	canvas.Line(bounds.RightTop(), bounds.RightBottom(), border);

	for (int32 i = 0; i < static_cast<int32>(menu->fItems.size()); i++) {
		BMenuItem* item = menu->fItems[i];
		BRect frame = item->fFrame;
		// Frames and the visible range are both in content coordinates, so a scrolled menu paints
		// only what can show.
		if (frame.bottom < visibleTop || frame.top > visibleBottom)
			continue;
		if (item->fSeparator) {
			// Rounded down to a whole pixel: a separator covering 30 to 38 has its line at 34.
			float y = std::floor((frame.top + frame.bottom) / 2);
			canvas.Line(BPoint(8, y), BPoint(width - 9, y),
				ControlLook::Mix(background, border, 0.55f));
			continue;
		}
		bool enabled = item->IsEnabled();
		// A selected index that names a disabled item is painted without a highlight.
		bool highlighted = i == selected && enabled;
		rgb_color color = enabled ? text : disabled;
		if (highlighted) {
			BRect back = frame;
			back.left += 2;
			back.right -= 2;
			canvas.Fill(back, selectedBack);
			color = selectedText;
		}

		float baseline = ControlLook::Baseline(frame, font);
		if (item->IsMarked()) {
			// A tick, two pixels thick.
			float mid = std::floor((frame.top + frame.bottom) / 2);
			for (int32 d = 0; d < 2; d++) {
				canvas.Line(BPoint(9, mid + d), BPoint(12, mid + 3 + d), color);
				canvas.Line(BPoint(12, mid + 3 + d), BPoint(18, mid - 3 + d), color);
			}
		}
		canvas.Text(item->Label(), BPoint(kLabelLeft, baseline), color);

		float right = width - kRightPad;
		// The arrow takes the place of the shortcut, so an item with a submenu shows no shortcut
		// text.
		if (item->fSubmenu != NULL) {
			float mid = std::floor((frame.top + frame.bottom) / 2);
			float x = width - 13;
			canvas.Triangle(BPoint(x, mid - 4), BPoint(x + 4, mid), BPoint(x, mid + 4), color);
		} else if (item->fShortcut != 0) {
			BString label = ShortcutLabel(item->fShortcut, item->fModifiers);
			float w = font.StringWidth(label.String());
			// Shortcuts are aligned at their right ends: in a menu 186 wide, a label of 50 starts
			// at 186 - 16 - 50 = 120.
			canvas.Text(label.String(), BPoint(std::floor(right - w), baseline),
				highlighted ? selectedText : (enabled ? shortcutText : disabled));
		}
	}
}


void
MenuLook::DrawScrollArrows(MenuCanvas& canvas, int32 width, int32 height, bool canScrollUp,
	bool canScrollDown)
{
	rgb_color background = MenuBackground();
	rgb_color border = ControlLook::Mix(ui_color(B_CONTROL_BORDER_COLOR), background, 0.15f);
	rgb_color arrow = ui_color(B_MENU_ITEM_TEXT_COLOR);
	rgb_color dimmed = ControlLook::Mix(arrow, background, 0.75f);
	float band = kScrollArrowHeight;
	// With a height of 200 and bands of 16, the bands cover rows 0 to 15 and 184 to 199.
	BRect top(0, 0, width - 1, band - 1);
	BRect bottom(0, height - band, width - 1, height - 1);
	canvas.Fill(top, background);
	canvas.Fill(bottom, background);

	float middle = std::floor(width / 2.0f);
	float upY = std::floor(band / 2) - 2;
	canvas.Triangle(BPoint(middle - 5, upY + 4), BPoint(middle, upY - 1),
		BPoint(middle + 5, upY + 4), canScrollUp ? arrow : dimmed);
	float downY = height - band + std::floor(band / 2) - 2;
	canvas.Triangle(BPoint(middle - 5, downY), BPoint(middle, downY + 5),
		BPoint(middle + 5, downY), canScrollDown ? arrow : dimmed);

	BRect bounds(0, 0, width - 1, height - 1);
	// The border comes last because the bands just filled reach the edges and would cover it.
	canvas.Line(bounds.LeftTop(), bounds.RightTop(), border);
	canvas.Line(bounds.LeftBottom(), bounds.RightBottom(), border);
	canvas.Line(bounds.LeftTop(), bounds.LeftBottom(), border);
	canvas.Line(bounds.RightTop(), bounds.RightBottom(), border);
}


// #pragma mark - row


void
MenuLook::LayoutRow(BMenu* bar, BRect bounds)
{
	const BFont& font = *be_plain_font;
	float x = bounds.left + kBarLeft;
	for (BMenuItem* item : bar->fItems) {
		float w = std::ceil(font.StringWidth(item->Label())) + 2 * kBarItemPad;
		// The frame stops one row above the bottom, which DrawRow() uses for its line. A label 30
		// wide makes a title 50 wide, from 4 to 53, and the next title starts at 54.
		item->fFrame = BRect(x, bounds.top, x + w - 1, bounds.bottom - 1);
		x += w;
	}
}


float
MenuLook::RowWidth(BMenu* bar)
{
	const BFont& font = *be_plain_font;
	// Must add up the same widths as LayoutRow(). Labels of 30 and 40 give 4 + 50 + 60 + 4 = 118.
	float x = kBarLeft;
	for (BMenuItem* item : bar->fItems)
		x += std::ceil(font.StringWidth(item->Label())) + 2 * kBarItemPad;
	return x + kBarLeft;
}


void
MenuLook::DrawRow(MenuCanvas& canvas, BMenu* bar, BRect bounds, int32 selected,
	int32 hovered)
{
	const BFont& font = *be_plain_font;
	rgb_color panel = ui_color(B_MENU_BACKGROUND_COLOR);
	rgb_color top = ControlLook::Mix(panel, make_color(255, 255, 255), 0.45f);
	rgb_color bottom = ControlLook::Mix(panel, ui_color(B_PANEL_BACKGROUND_COLOR), 0.8f);
	// Height() is one less than the number of pixel rows, so the shading leaves the last row to
	// the line below.
	int32 rows = static_cast<int32>(bounds.Height());
	for (int32 y = 0; y < rows; y++) {
		// Runs from 0 on the first row to 1 on the last; a single row would divide by zero.
		float amount = rows > 1 ? float(y) / float(rows - 1) : 0;
		canvas.Fill(BRect(bounds.left, bounds.top + y, bounds.right, bounds.top + y),
			ControlLook::Mix(top, bottom, amount));
	}
	canvas.Line(BPoint(bounds.left, bounds.bottom), bounds.RightBottom(),
		ControlLook::Mix(ui_color(B_CONTROL_BORDER_COLOR), bottom, 0.35f));

	rgb_color text = ui_color(B_MENU_ITEM_TEXT_COLOR);
	for (int32 i = 0; i < static_cast<int32>(bar->fItems.size()); i++) {
		BMenuItem* item = bar->fItems[i];
		BRect frame = item->fFrame;
		rgb_color color = item->IsEnabled() ? text : ControlLook::Mix(text, bottom, 0.6f);
		// The selection wins over the hover tint, and a disabled title gets neither.
		if (i == selected && item->IsEnabled()) {
			canvas.Fill(frame, ui_color(B_MENU_SELECTED_BACKGROUND_COLOR));
			color = ui_color(B_MENU_SELECTED_ITEM_TEXT_COLOR);
		} else if (i == hovered && item->IsEnabled()) {
			// A light tint shows what a click would open.
			canvas.Fill(frame, ControlLook::Mix(top, ui_color(B_MENU_SELECTED_BACKGROUND_COLOR),
				0.18f));
		}
		canvas.Text(item->Label(), BPoint(frame.left + kBarItemPad,
			ControlLook::Baseline(frame, font)), color);
	}
}

}	// namespace BPrivate

/*
 * Defines the shared color and pattern constants and answers each color_which with a fixed color.
 * ui_color keeps no state and reads no settings, so its answers do not change while the program
 * runs.
 */
#include <GraphicsDefs.h>
#include <InterfaceDefs.h>

const rgb_color B_TRANSPARENT_COLOR = {0x77, 0x74, 0x77, 0x00};
const pattern B_SOLID_HIGH = {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
// 0xaa is 10101010 and 0x55 is 01010101, so neighbouring rows are shifted by one pixel. That makes
// a checkerboard with 32 of the 64 bits set.
const pattern B_MIXED_COLORS = {{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};
const pattern B_SOLID_LOW = {{0, 0, 0, 0, 0, 0, 0, 0}};

// One light, neutral desktop palette shared by every control.
rgb_color
ui_color(color_which which)
{
	// Without a default label the compiler can warn when a new color_which has no case here.
	switch (which) {
		case B_PANEL_BACKGROUND_COLOR:			return make_color(232, 232, 232);
		case B_PANEL_TEXT_COLOR:				return make_color(20, 20, 20);
		case B_DOCUMENT_BACKGROUND_COLOR:		return make_color(255, 255, 255);
		case B_DOCUMENT_TEXT_COLOR:				return make_color(0, 0, 0);
		case B_CONTROL_BACKGROUND_COLOR:		return make_color(248, 248, 248);
		case B_CONTROL_TEXT_COLOR:				return make_color(20, 20, 20);
		case B_CONTROL_BORDER_COLOR:			return make_color(150, 150, 150);
		case B_CONTROL_HIGHLIGHT_COLOR:			return make_color(92, 140, 214);
		case B_KEYBOARD_NAVIGATION_COLOR:		return make_color(0, 102, 214);
		case B_NAVIGATION_PULSE_COLOR:			return make_color(0, 0, 0);
		case B_SHINE_COLOR:						return make_color(255, 255, 255);
		case B_SHADOW_COLOR:					return make_color(0, 0, 0);
		case B_MENU_BACKGROUND_COLOR:			return make_color(240, 240, 240);
		case B_MENU_SELECTED_BACKGROUND_COLOR:	return make_color(92, 140, 214);
		case B_MENU_ITEM_TEXT_COLOR:			return make_color(20, 20, 20);
		case B_MENU_SELECTED_ITEM_TEXT_COLOR:	return make_color(255, 255, 255);
		case B_MENU_SELECTED_BORDER_COLOR:		return make_color(60, 100, 170);
		case B_TOOL_TIP_BACKGROUND_COLOR:		return make_color(255, 255, 225);
		case B_TOOL_TIP_TEXT_COLOR:				return make_color(0, 0, 0);
		case B_SUCCESS_COLOR:					return make_color(0, 160, 0);
		case B_FAILURE_COLOR:					return make_color(200, 0, 0);
		case B_NO_COLOR:
			break;
	}
	// Reached for B_NO_COLOR and for values outside the enumeration, which get black.
	return make_color(0, 0, 0);
}

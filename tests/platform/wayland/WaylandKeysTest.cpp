/*
 * Checks how Wayland input becomes Be API values: modifier states, xkb keysyms and Linux button
 * codes go into plain functions, and modifier bits, key bytes and button bits come out. No
 * compositor or window is set up. Modifiers and special keys run from tables whose rows are named
 * in a failure by label or keysym number. The tests share only constant tables, so they can run in
 * any order.
 */
#include "WaylandKeys.h"

#include <InterfaceDefs.h>

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

using namespace BPrivate;

namespace {

struct ModifierCase {
	const char*		name;
	ModifierKeys	keys;
	uint32			expected;
};

// The one right flag sets all four side fields, whatever modifiers are held. The "right shift" row
// therefore also has rightControl set while control is false, and its expected bits hold only if a
// side counts solely along with its own modifier.
ModifierKeys
Keys(bool shift, bool control, bool alt, bool super, bool right = false)
{
	// The lock fields are not set here, so the rows count on ModifierKeys starting with them off;
	// a lock left on would add its bit to each result.
	ModifierKeys keys;
	keys.shift = shift;
	keys.control = control;
	keys.alt = alt;
	keys.super = super;
	keys.rightShift = keys.rightControl = keys.rightAlt = keys.rightSuper = right;
	return keys;
}

// The same table as the X11 display's: Ctrl is the command key, Alt the option key, Super
// the control key, each with its side.
const ModifierCase kModifierCases[] = {
	{ "none", Keys(false, false, false, false), 0 },
	{ "left shift", Keys(true, false, false, false), B_SHIFT_KEY | B_LEFT_SHIFT_KEY },
	{ "right shift", Keys(true, false, false, false, true),
		B_SHIFT_KEY | B_RIGHT_SHIFT_KEY },
	{ "ctrl", Keys(false, true, false, false), B_COMMAND_KEY | B_LEFT_COMMAND_KEY },
	{ "right ctrl", Keys(false, true, false, false, true),
		B_COMMAND_KEY | B_RIGHT_COMMAND_KEY },
	{ "alt", Keys(false, false, true, false), B_OPTION_KEY | B_LEFT_OPTION_KEY },
	{ "super", Keys(false, false, false, true), B_CONTROL_KEY | B_LEFT_CONTROL_KEY },
	{ "ctrl+shift", Keys(true, true, false, false),
		B_SHIFT_KEY | B_LEFT_SHIFT_KEY | B_COMMAND_KEY | B_LEFT_COMMAND_KEY },
	// A side's key held with no modifier active (a key xkb does not count) gives nothing.
	{ "side only", Keys(false, false, false, false, true), 0 },
};


TEST(WaylandKeysTest, ModifiersMapAsOnX11)
{
	for (const ModifierCase& test : kModifierCases)
		EXPECT_EQ(TranslateModifiers(test.keys), test.expected) << test.name;
}


TEST(WaylandKeysTest, LocksMapToTheirBits)
{
	ModifierKeys keys;
	keys.capsLock = true;
	EXPECT_EQ(TranslateModifiers(keys), static_cast<uint32>(B_CAPS_LOCK));
	// Caps lock is cleared first because the comparison is exact: with both locks on, the result
	// would hold two bits.
	keys.capsLock = false;
	keys.numLock = true;
	EXPECT_EQ(TranslateModifiers(keys), static_cast<uint32>(B_NUM_LOCK));
}


struct SpecialCase {
	xkb_keysym_t	keysym;
	char			byte;
};

// Several keysyms share a byte, such as Return and keypad Enter. F1 and F24 both give
// B_FUNCTION_KEY, so the byte alone does not tell which function key was pressed.
const SpecialCase kSpecialCases[] = {
	{ XKB_KEY_Return, B_ENTER }, { XKB_KEY_KP_Enter, B_ENTER }, { XKB_KEY_Tab, B_TAB },
	{ XKB_KEY_ISO_Left_Tab, B_TAB }, { XKB_KEY_Escape, B_ESCAPE },
	{ XKB_KEY_BackSpace, B_BACKSPACE }, { XKB_KEY_Delete, B_DELETE },
	{ XKB_KEY_Left, B_LEFT_ARROW }, { XKB_KEY_KP_Down, B_DOWN_ARROW },
	{ XKB_KEY_Home, B_HOME }, { XKB_KEY_End, B_END }, { XKB_KEY_Page_Up, B_PAGE_UP },
	{ XKB_KEY_Page_Down, B_PAGE_DOWN }, { XKB_KEY_Insert, B_INSERT },
	{ XKB_KEY_F1, B_FUNCTION_KEY }, { XKB_KEY_F24, B_FUNCTION_KEY },
};


TEST(WaylandKeysTest, SpecialKeysGiveTheirBytes)
{
	for (const SpecialCase& test : kSpecialCases) {
		BString bytes;
		ASSERT_TRUE(SpecialKeyBytes(test.keysym, &bytes)) << test.keysym;
		// The length is asserted before byte 0 is read. A failed assertion leaves the whole test,
		// so later rows and the refusals below go unchecked.
		ASSERT_EQ(bytes.Length(), 1) << test.keysym;
		EXPECT_EQ(bytes.String()[0], test.byte) << test.keysym;
	}
	BString bytes;
	// A letter, a modifier and a dead key must all be refused; what the string holds afterwards is
	// not checked.
	EXPECT_FALSE(SpecialKeyBytes(XKB_KEY_a, &bytes));
	EXPECT_FALSE(SpecialKeyBytes(XKB_KEY_Shift_L, &bytes));
	EXPECT_FALSE(SpecialKeyBytes(XKB_KEY_dead_acute, &bytes));
}


TEST(WaylandKeysTest, KeysWithoutTextKeepTheirOwnCharacter)
{
	// Ctrl+N and Ctrl+Shift+N are shortcuts on the key's character, never a control code.
	EXPECT_STREQ(KeyBytesWithoutText(XKB_KEY_n, B_COMMAND_KEY).String(), "n");
	EXPECT_STREQ(KeyBytesWithoutText(XKB_KEY_n, B_COMMAND_KEY | B_SHIFT_KEY).String(), "N");
	// Shift capitalizes a letter but leaves a digit alone: the symbol above 1 depends on the
	// keyboard layout.
	EXPECT_STREQ(KeyBytesWithoutText(XKB_KEY_1, B_SHIFT_KEY).String(), "1");
	// One character may take several bytes: U+00E9 comes out as the two UTF-8 bytes C3 A9.
	EXPECT_STREQ(KeyBytesWithoutText(XKB_KEY_eacute, 0).String(), "\xc3\xa9");
	EXPECT_STREQ(KeyBytesWithoutText(XKB_KEY_Return, B_COMMAND_KEY).String(), "\n");
	// Modifier keys and dead keys alone deliver nothing.
	EXPECT_STREQ(KeyBytesWithoutText(XKB_KEY_Control_L, 0).String(), "");
	EXPECT_STREQ(KeyBytesWithoutText(XKB_KEY_dead_acute, 0).String(), "");
	EXPECT_EQ(PrintableKeyChar(XKB_KEY_space), ' ');
	EXPECT_EQ(PrintableKeyChar(XKB_KEY_NoSymbol), 0);
}


TEST(WaylandKeysTest, ButtonsMapAsOnX11)
{
	EXPECT_EQ(TranslateButton(BTN_LEFT), static_cast<uint32>(B_PRIMARY_MOUSE_BUTTON));
	EXPECT_EQ(TranslateButton(BTN_RIGHT), static_cast<uint32>(B_SECONDARY_MOUSE_BUTTON));
	EXPECT_EQ(TranslateButton(BTN_MIDDLE), static_cast<uint32>(B_TERTIARY_MOUSE_BUTTON));
	// A button without a counterpart gives 0, so it sets no button bit.
	EXPECT_EQ(TranslateButton(BTN_SIDE), 0u);
}

}	// namespace

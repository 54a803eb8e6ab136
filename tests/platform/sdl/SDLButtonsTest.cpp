// The SDL display's one button table, read the three ways the display meets buttons: an
// event's button, SDL's held-button state, the X server's pointer mask.
#include <gtest/gtest.h>

#include "SDLInput.h"

#include <InterfaceDefs.h>

// After gtest: the X headers define names (None, Bool) that gtest uses.
#include <X11/X.h>

using BPrivate::TranslateButton;
using BPrivate::TranslateButtonState;
using BPrivate::TranslateX11ButtonState;

TEST(SDLButtonsTest, EachButtonIsTheSameOneHoweverItIsReported)
{
	struct Case {
		uint8	sdlButton;
		uint32	x11Mask;
		uint32	ours;
	};
	// The X server's button 2 is the middle one, 3 the right one.
	const Case cases[] = {
		{ SDL_BUTTON_LEFT, Button1Mask, B_PRIMARY_MOUSE_BUTTON },
		{ SDL_BUTTON_RIGHT, Button3Mask, B_SECONDARY_MOUSE_BUTTON },
		{ SDL_BUTTON_MIDDLE, Button2Mask, B_TERTIARY_MOUSE_BUTTON },
	};
	for (const Case& test : cases) {
		EXPECT_EQ(TranslateButton(test.sdlButton), test.ours) << int(test.sdlButton);
		EXPECT_EQ(TranslateButtonState(SDL_BUTTON(test.sdlButton)), test.ours)
			<< int(test.sdlButton);
		EXPECT_EQ(TranslateX11ButtonState(test.x11Mask), test.ours) << int(test.sdlButton);
	}
}


TEST(SDLButtonsTest, HeldButtonsAddUpAndOthersAreLeftOut)
{
	const uint32 all = B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON
		| B_TERTIARY_MOUSE_BUTTON;
	EXPECT_EQ(TranslateButtonState(SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK), all);
	EXPECT_EQ(TranslateX11ButtonState(Button1Mask | Button2Mask | Button3Mask), all);
	// Side buttons, the wheel's buttons and modifier bits are not ours.
	EXPECT_EQ(TranslateButton(SDL_BUTTON_X1), 0u);
	EXPECT_EQ(TranslateButtonState(SDL_BUTTON_X1MASK | SDL_BUTTON_X2MASK), 0u);
	EXPECT_EQ(TranslateX11ButtonState(Button4Mask | Button5Mask | ShiftMask | ControlMask), 0u);
	EXPECT_EQ(TranslateButtonState(0), 0u);
}

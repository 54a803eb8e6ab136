/*
 * Checks when a BButton sends its message, using simulated mouse and key input, and how it takes
 * its size from its label. The fixture puts one button into a window that records two message
 * codes; a test shows the window, sends input and counts what arrived. Views are read and changed
 * under the window's lock, but input is sent with the lock released so that the window's thread
 * can handle it. The size and label tests use buttons that belong to no window.
 */
#include "ControlsTestSupport.h"

#include <Button.h>
#include <TextControl.h>
#include <TextView.h>

#include <gtest/gtest.h>

using namespace ControlsTest;

namespace {

const uint32 kPressed = 'Tbtn';
const uint32 kOther = 'Toth';

class ButtonTest : public testing::Test {
protected:
	void SetUp() override
	{
		// Comes first because a BWindow needs a running application object.
		EnsureApplication();
		// The window is not shown yet, so a test can still add views or change the button before
		// activating it.
		fWindow = new RecordingWindow(BRect(100, 100, 399, 249));
		fWindow->Watch(kPressed);
		fWindow->Watch(kOther);
		fButton = new BButton(BRect(20, 20, 119, 44), "button", "Press", new BMessage(kPressed));
		fWindow->Background()->AddChild(fButton);
	}

	void TearDown() override { Close(fWindow); }

	RecordingWindow* fWindow;
	BButton* fButton;
};


TEST_F(ButtonTest, ClickSendsItsMessageOnceWithTheControlFields)
{
	ShowAndActivate(fWindow);
	ClickView(fButton);

	std::vector<BMessage> sent = fWindow->Received(kPressed);
	ASSERT_EQ(sent.size(), 1u);
	void* source = nullptr;
	EXPECT_EQ(sent[0].FindPointer("source", &source), B_OK);
	// "source" holds the address of the button itself, so a receiver can tell who sent the
	// message.
	EXPECT_EQ(source, fButton);
	int64 when = 0;
	EXPECT_EQ(sent[0].FindInt64("when", &when), B_OK);
	EXPECT_GT(when, 0);
	int32 value = -1;
	EXPECT_EQ(sent[0].FindInt32("be:value", &value), B_OK);
	BAutolock lock(fWindow);
	// A button keeps no state: after the click its value is off again.
	EXPECT_EQ(fButton->Value(), B_CONTROL_OFF);
}


TEST_F(ButtonTest, ValueIsOnOnlyWhileHeldInside)
{
	ShowAndActivate(fWindow);
	BPoint inside = ScreenCenter(fButton);
	// The button is only 99 by 24, so this point lies well outside it.
	BPoint outside = ScreenPoint(fButton, BPoint(200, 80));

	Screen()->MouseDown(inside);
	Idle();
	{
		// Locked in a block of its own, so the lock is released before the next mouse event is
		// sent.
		BAutolock lock(fWindow);
		EXPECT_EQ(fButton->Value(), B_CONTROL_ON);
	}
	Screen()->MouseMove(outside);
	Idle();
	{
		BAutolock lock(fWindow);
		EXPECT_EQ(fButton->Value(), B_CONTROL_OFF);
	}
	Screen()->MouseMove(inside);
	Idle();
	{
		BAutolock lock(fWindow);
		EXPECT_EQ(fButton->Value(), B_CONTROL_ON);
	}
	Screen()->MouseUp(inside);
	Idle();
	// Leaving and coming back with the button held is still one press, so one message is sent, on
	// release.
	EXPECT_EQ(fWindow->Count(kPressed), 1u);
}


TEST_F(ButtonTest, ReleaseOutsideSendsNothing)
{
	ShowAndActivate(fWindow);
	Screen()->MouseDown(ScreenCenter(fButton));
	Screen()->MouseMove(ScreenPoint(fButton, BPoint(-15, -15)));
	Screen()->MouseUp(ScreenPoint(fButton, BPoint(-15, -15)));
	Idle();

	EXPECT_EQ(fWindow->Count(kPressed), 0u);
	BAutolock lock(fWindow);
	EXPECT_EQ(fButton->Value(), B_CONTROL_OFF);
}


TEST_F(ButtonTest, DisabledButtonIgnoresClicks)
{
	{
		BAutolock lock(fWindow);
		fButton->SetEnabled(false);
	}
	ShowAndActivate(fWindow);
	ClickView(fButton);
	// The click reaches a visible, active window, so only the disabled state can explain the
	// missing message.
	EXPECT_EQ(fWindow->Count(kPressed), 0u);
}


TEST_F(ButtonTest, EnterPressesTheDefaultButtonOnly)
{
	BButton* other = new BButton(BRect(140, 20, 239, 44), "other", "Other",
		new BMessage(kOther));
	{
		BAutolock lock(fWindow);
		fWindow->Background()->AddChild(other);
		// fButton is neither default nor focused, so Enter has to reach "other" through its
		// default role alone.
		other->MakeDefault(true);
	}
	ShowAndActivate(fWindow);
	Screen()->PressKey(B_ENTER);
	Idle();

	EXPECT_EQ(fWindow->Count(kOther), 1u);
	EXPECT_EQ(fWindow->Count(kPressed), 0u);
}


TEST_F(ButtonTest, MakingAnotherButtonDefaultTakesTheRoleAway)
{
	BButton* other = new BButton(BRect(140, 20, 239, 44), "other", "Other",
		new BMessage(kOther));
	BAutolock lock(fWindow);
	fWindow->Background()->AddChild(other);
	fButton->MakeDefault(true);
	EXPECT_EQ(fWindow->DefaultButton(), fButton);
	// A window has one default button at most: giving the role to "other" takes it from fButton
	// without a call on fButton.
	other->MakeDefault(true);
	EXPECT_EQ(fWindow->DefaultButton(), other);
	EXPECT_FALSE(fButton->IsDefault());
	EXPECT_TRUE(other->IsDefault());
	other->MakeDefault(false);
	// Giving up the role leaves the window with no default; it does not go back to fButton.
	EXPECT_EQ(fWindow->DefaultButton(), nullptr);
}


TEST_F(ButtonTest, DefaultSetBeforeAttachingIsKnownToTheWindow)
{
	BButton* early = new BButton(BRect(140, 20, 239, 44), "early", "Early",
		new BMessage(kOther));
	// The button has no window yet, so it must remember the role and pass it on when it is
	// attached.
	early->MakeDefault(true);
	BAutolock lock(fWindow);
	fWindow->Background()->AddChild(early);
	EXPECT_EQ(fWindow->DefaultButton(), early);
}


TEST_F(ButtonTest, SpaceAndEnterPressAFocusedButton)
{
	ShowAndActivate(fWindow);
	{
		BAutolock lock(fWindow);
		fButton->MakeFocus(true);
	}
	Screen()->PressKey(B_SPACE);
	Screen()->PressKey(B_ENTER);
	Idle();
	// One message for each key. No default button was set, so Enter works here through the focus.
	EXPECT_EQ(fWindow->Count(kPressed), 2u);
}


TEST_F(ButtonTest, ClickingLeavesTheFocusInATextField)
{
	BTextControl* field = new BTextControl(BRect(20, 70, 260, 92), "field", "Name:", "x",
		new BMessage(kOther));
	{
		BAutolock lock(fWindow);
		fWindow->Background()->AddChild(field);
		field->MakeFocus(true);
	}
	ShowAndActivate(fWindow);
	ClickView(fButton);

	EXPECT_EQ(fWindow->Count(kPressed), 1u);
	BAutolock lock(fWindow);
	// The focus belongs to the text view inside the control, not to the BTextControl itself.
	EXPECT_EQ(fWindow->CurrentFocus(), field->TextView());
}


TEST_F(ButtonTest, SetLabelAndTargetChangeWhatIsSent)
{
	RecordingWindow* target = new RecordingWindow(BRect(500, 100, 600, 200), "Target");
	target->Watch(kPressed);
	target->Show();
	{
		BAutolock lock(fWindow);
		// Redirects the message only; the button stays in fWindow, which must then receive
		// nothing.
		fButton->SetTarget(target);
		fButton->SetLabel("Changed");
		EXPECT_STREQ(fButton->Label(), "Changed");
	}
	ShowAndActivate(fWindow);
	ClickView(fButton);
	Idle();

	EXPECT_EQ(fWindow->Count(kPressed), 0u);
	EXPECT_EQ(target->Count(kPressed), 1u);
	// TearDown() closes only fWindow, so the extra window is closed here.
	Close(target);
}


struct SizeCase {
	const char* label;
	float minWidth;
	float maxWidth;
};

class ButtonSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(ButtonSizeTest, PreferredSizeFitsTheLabel)
{
	const SizeCase& size = GetParam();
	BButton button(BRect(0, 0, 1, 1), "b", size.label, nullptr);
	float width = 0;
	float height = 0;
	button.GetPreferredSize(&width, &height);
	EXPECT_GE(width, size.minWidth);
	EXPECT_LE(width, size.maxWidth);
	// The label needs at least 12 pixels of room beyond its own text width, whatever the font.
	EXPECT_GE(width, be_plain_font->StringWidth(size.label) + 12);
	// 24 to 26 pixels tall at 12 points.
	EXPECT_GE(height + 1, 24);
	// A height is one less than the pixels covered, as BRect includes both edges: a height of 23
	// is 24 pixels.
	EXPECT_LE(height + 1, 26);

	button.ResizeToPreferred();
	EXPECT_FLOAT_EQ(button.Bounds().Width(), width);
	EXPECT_FLOAT_EQ(button.Bounds().Height(), height);
}

// Short labels, even an empty one, share a minimum width of about 75; only the long label makes
// the button grow.
INSTANTIATE_TEST_SUITE_P(Labels, ButtonSizeTest, testing::Values(
	SizeCase{"", 74, 76},
	SizeCase{"OK", 74, 76},
	SizeCase{"Cancel", 74, 76},
	SizeCase{"Reset Times and Something Longer", 150, 320}));


TEST(ButtonLabelTest, CancelAndOkSizedForCancelAreEquallyWide)
{
	// The custom level dialog sizes OK for "Cancel" and then relabels it.
	BButton ok(BRect(0, 0, 1, 1), "ok", "Cancel", nullptr);
	ok.ResizeToPreferred();
	// Changing the label must not resize the button, or the two would end up with different
	// widths.
	ok.SetLabel("OK");
	BButton cancel(BRect(0, 0, 1, 1), "cancel", "Cancel", nullptr);
	cancel.ResizeToPreferred();
	EXPECT_FLOAT_EQ(ok.Bounds().Width(), cancel.Bounds().Width());
	EXPECT_STREQ(ok.Label(), "OK");
}

}	// namespace

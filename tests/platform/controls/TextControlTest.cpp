/*
 * Drives BTextControl with simulated keys, clipboard and clicks, and judges it by the messages its
 * window records and by the resulting text, focus and geometry. The fixture puts two fields in a
 * window and watches four message codes. Tests that type show the window first, send the input,
 * then call Idle before they read results, and they take the window lock to touch views directly.
 * The last two tests measure controls that have no window.
 */
#include "ControlsTestSupport.h"

#include <Button.h>
#include <TextControl.h>
#include <TextView.h>

#include <gtest/gtest.h>

#include <string>

using namespace ControlsTest;

namespace {

const uint32 kCommitted = 'Tcmt';
const uint32 kSecond = 'Tsec';
const uint32 kDefault = 'Tdef';
const uint32 kModified = 'Tmod';

class TextControlTest : public testing::Test {
protected:
	void SetUp() override
	{
		EnsureApplication();
		fWindow = new RecordingWindow(BRect(100, 100, 399, 249));
		for (uint32 code : {kCommitted, kSecond, kDefault, kModified})
			fWindow->Watch(code);
		fField = new BTextControl(BRect(10, 10, 289, 200), "width", "Width: ", "16",
			new BMessage(kCommitted));
		fWindow->Background()->AddChild(fField);
		// The field is created 190 high, then cut to its preferred height at the full width of
		// 279. Otherwise it would cover fSecond, which starts at 50.
		float width;
		float height;
		fField->GetPreferredSize(&width, &height);
		fField->ResizeTo(279, height);
		fSecond = new BTextControl(BRect(10, 50, 289, 72), "height", "Height: ", "16",
			new BMessage(kSecond));
		fWindow->Background()->AddChild(fSecond);
		// Focus is set before the window is shown, so keys sent after ShowAndActivate reach this
		// field without a click.
		fField->MakeFocus(true);
	}

	void TearDown() override { Close(fWindow); }

	// Returns a copy made under the lock, so callers can compare it after the window is unlocked.
	std::string Text(BTextControl* control)
	{
		BAutolock lock(fWindow);
		return control->Text();
	}

	// The custom level dialog's number boxes.
	void MakeNumberBox(BTextControl* control)
	{
		BAutolock lock(fWindow);
		// The two ranges run from space to slash and from colon to tilde, which leaves 48 to 57,
		// the digits. Newline lies outside both, so the control itself has to drop it from a
		// paste.
		for (uint32 c = 32; c <= 47; c++)
			control->TextView()->DisallowChar(c);
		for (uint32 c = 58; c <= 126; c++)
			control->TextView()->DisallowChar(c);
	}

	RecordingWindow* fWindow;
	BTextControl* fField;
	BTextControl* fSecond;
};


TEST_F(TextControlTest, NumberBoxKeepsOnlyDigitsTypedAndPasted)
{
	MakeNumberBox(fField);
	ShowAndActivate(fWindow);
	// Focusing selected the old text, so typing replaces it.
	Screen()->TypeText("a1 b-2.+x3~");
	Idle();
	EXPECT_EQ(Text(fField), "123");

	// The caret stands after "123", so the paste appends: the space, the x and the newline fall
	// out and 4567 is added.
	Screen()->SetClipboardText("4 5x6\n7");
	Screen()->PressKey('v', B_COMMAND_KEY);
	Idle();
	EXPECT_EQ(Text(fField), "1234567");
}


TEST_F(TextControlTest, EnterSendsTheMessageOnlyWhenChanged)
{
	ShowAndActivate(fWindow);
	Screen()->PressKey(B_ENTER);
	Idle();
	EXPECT_EQ(fWindow->Count(kCommitted), 0u);

	Screen()->TypeText("20");
	Screen()->PressKey(B_ENTER);
	Idle();
	std::vector<BMessage> sent = fWindow->Received(kCommitted);
	ASSERT_EQ(sent.size(), 1u);
	void* source = nullptr;
	// The message carries a pointer to the control that sent it, so a receiver can tell fields
	// with the same code apart.
	EXPECT_EQ(sent[0].FindPointer("source", &source), B_OK);
	EXPECT_EQ(source, fField);
	EXPECT_EQ(Text(fField), "20");

	// Committed: a second Enter without an edit sends nothing more.
	Screen()->PressKey(B_ENTER);
	Idle();
	EXPECT_EQ(fWindow->Count(kCommitted), 1u);
}


TEST_F(TextControlTest, TabAwaySendsTheMessageOnlyWhenChanged)
{
	ShowAndActivate(fWindow);
	Screen()->PressKey(B_TAB);
	Idle();
	EXPECT_EQ(fWindow->Count(kCommitted), 0u);
	{
		BAutolock lock(fWindow);
		EXPECT_EQ(fWindow->CurrentFocus(), fSecond->TextView());
	}

	// Back to the first field, change it, leave it again.
	Screen()->PressKey(B_TAB, B_SHIFT_KEY);
	// Returning by Shift-Tab selects the old text, so the 9 replaces "16" instead of giving "169".
	Screen()->TypeText("9");
	Screen()->PressKey(B_TAB);
	Idle();
	EXPECT_EQ(fWindow->Count(kCommitted), 1u);
	// Shift-Tab also left the second field, but without an edit, so it stays silent.
	EXPECT_EQ(fWindow->Count(kSecond), 0u);
	EXPECT_EQ(Text(fField), "9");
}


TEST_F(TextControlTest, EnterSendsTheFieldFirstThenPressesTheDefaultButton)
{
	BButton* ok = new BButton(BRect(200, 100, 280, 124), "ok", "OK", new BMessage(kDefault));
	{
		BAutolock lock(fWindow);
		fWindow->Background()->AddChild(ok);
		ok->MakeDefault(true);
	}
	ShowAndActivate(fWindow);
	Screen()->TypeText("7");
	Screen()->PressKey(B_ENTER);
	Idle();
	// Codes keeps the order of arrival, which counts alone would not show. A handler of the
	// button's message may rely on the field's message having come first.
	std::vector<uint32> codes = fWindow->Codes();
	ASSERT_EQ(codes.size(), 2u);
	EXPECT_EQ(codes[0], kCommitted);
	EXPECT_EQ(codes[1], kDefault);

	// Unchanged: only the default button.
	Screen()->PressKey(B_ENTER);
	Idle();
	// The counts run on from the first Enter: the field stays at one while the button goes from
	// one to two.
	EXPECT_EQ(fWindow->Count(kCommitted), 1u);
	EXPECT_EQ(fWindow->Count(kDefault), 2u);
}


TEST_F(TextControlTest, SetTextIsNotAnEditAndTheModificationMessageFollowsEdits)
{
	{
		BAutolock lock(fWindow);
		// The modification message is installed before SetText, so a count of zero shows that
		// setting text from code does not send it.
		fField->SetModificationMessage(new BMessage(kModified));
		fField->SetText("40");
	}
	ShowAndActivate(fWindow);
	Screen()->PressKey(B_ENTER);
	Idle();
	EXPECT_EQ(fWindow->Count(kCommitted), 0u);
	EXPECT_EQ(fWindow->Count(kModified), 0u);
	EXPECT_EQ(Text(fField), "40");

	// End puts the caret after "40". The text then goes to 401, 4012 and back to 401, which makes
	// three edits and three messages, the deletion included.
	Screen()->PressKey(B_END);
	Screen()->TypeText("12");
	Screen()->PressKey(B_BACKSPACE);
	Idle();
	EXPECT_EQ(fWindow->Count(kModified), 3u);
	EXPECT_EQ(Text(fField), "401");
}


TEST_F(TextControlTest, FocusingTheControlFocusesItsTextAndSelectsIt)
{
	BAutolock lock(fWindow);
	fSecond->MakeFocus(true);
	EXPECT_EQ(fWindow->CurrentFocus(), fSecond->TextView());
	int32 start;
	int32 end;
	fSecond->TextView()->GetSelection(&start, &end);
	EXPECT_EQ(start, 0);
	// The text is "16", so a full selection runs from 0 to 2.
	EXPECT_EQ(end, 2);
	// Keyboard navigation belongs to the inner text view alone. If the control were navigable too,
	// Tab would have two stops in one field.
	EXPECT_FALSE(fSecond->Flags() & B_NAVIGABLE);
	EXPECT_TRUE(fSecond->TextView()->Flags() & B_NAVIGABLE);
}


TEST_F(TextControlTest, ClickOnTheFieldGivesItTheFocus)
{
	ShowAndActivate(fWindow);
	ClickView(fSecond->TextView());
	BAutolock lock(fWindow);
	EXPECT_EQ(fWindow->CurrentFocus(), fSecond->TextView());
}


TEST_F(TextControlTest, DividerPlacesTheEntryBox)
{
	BAutolock lock(fWindow);
	// By default the box starts after the label.
	EXPECT_GE(fField->Divider(), fField->StringWidth("Width: "));
	EXPECT_LE(fField->Divider(), fField->StringWidth("Width: ") + 12);
	EXPECT_GT(fField->TextView()->Frame().left, fField->Divider());

	fField->SetDivider(fField->StringWidth("Height: ") + 5);
	// The divider is rounded to the nearest whole pixel: 46.3 becomes 46 and 46.5 becomes 47.
	EXPECT_FLOAT_EQ(fField->Divider(), std::floor(fField->StringWidth("Height: ") + 5 + 0.5f));
	EXPECT_GT(fField->TextView()->Frame().left, fField->Divider());
	EXPECT_LE(fField->TextView()->Frame().right, fField->Bounds().right);

	fField->SetDivider(0);
	EXPECT_LT(fField->TextView()->Frame().left, 5);
}


TEST_F(TextControlTest, ResizedFieldKeepsItsTextFillingTheBox)
{
	// As the new best-time dialog does it: preferred size first, then the full width.
	BTextControl* name = new BTextControl(BRect(10, 100, 289, 140), "name", "", "Anonymous",
		new BMessage(kCommitted));
	ShowAndActivate(fWindow);
	{
		BAutolock lock(fWindow);
		fWindow->Background()->AddChild(name);
		name->ResizeToPreferred();
		// The first resize may leave the control narrower, so the text view has to grow with it
		// here.
		name->ResizeTo(279, name->Bounds().Height());
		name->SetDivider(0);
		BTextView* text = name->TextView();
		EXPECT_GT(text->Bounds().Width(), 260);
		// The text rectangle must follow that growth, keeping about 4 pixels free at the right.
		// One left at the old width would make the text scroll too early.
		EXPECT_NEAR(text->TextRect().right, text->Bounds().right - 4, 1);
		name->MakeFocus(true);
	}
	// A long name typed at the end scrolls only once it reaches the right edge of the box.
	Screen()->PressKey(B_END);
	Screen()->TypeText(" the Third");
	Idle();
	BAutolock lock(fWindow);
	EXPECT_STREQ(name->Text(), "Anonymous the Third");
	// The caret after all 19 characters must lie well to the right yet inside the box, which shows
	// that the text filled the box without running out of it.
	BPoint caret = name->TextView()->PointAt(name->TextView()->TextLength());
	EXPECT_GT(caret.x, 100);
	EXPECT_LT(caret.x, name->TextView()->Bounds().right);
}


TEST_F(TextControlTest, AHugePasteIsCutToAFieldsSize)
{
	ShowAndActivate(fWindow);
	std::string huge;
	// This makes 1000000 bytes of two-byte characters, so a cut inside a character would leave an
	// odd length.
	for (int32 i = 0; i < 500000; i++)
		huge += "\xc3\xa9";	// é, two bytes
	huge += "\nend";
	Screen()->SetClipboardText(huge.c_str());
	Screen()->PressKey('v', B_COMMAND_KEY);
	Idle();
	int32 length;
	{
		BAutolock lock(fWindow);
		length = fField->TextView()->TextLength();
		EXPECT_GT(length, 10000);
		EXPECT_LE(length, 64 * 1024);
		// Cut between characters, not inside one.
		EXPECT_EQ(length % 2, 0);
		// The line break near the end of the paste must not produce a second line.
		EXPECT_EQ(fField->TextView()->CountLines(), 1);
	}
	// Full: a typed digit does not fit until a character is gone.
	Screen()->TypeText("1");
	Idle();
	{
		BAutolock lock(fWindow);
		EXPECT_EQ(fField->TextView()->TextLength(), length);
	}
	Screen()->PressKey(B_HOME);
	Screen()->PressKey(B_DELETE);
	Screen()->TypeText("1");
	Idle();
	BAutolock lock(fWindow);
	EXPECT_EQ(fField->Text()[0], '1');
	// Delete took a two-byte character and the digit added one byte, hence one less than before.
	EXPECT_EQ(fField->TextView()->TextLength(), length - 1);
}


TEST(TextControlSizeTest, PreferredHeightFitsOneLine)
{
	BTextControl control(BRect(0, 0, 200, 300), "c", "Label:", "text", nullptr);
	float width;
	float height;
	control.GetPreferredSize(&width, &height);
	// A BRect's height is one less than its rows of pixels, so adding 1 gives the rows: 22 to 24
	// are accepted.
	EXPECT_GE(height + 1, 22);
	EXPECT_LE(height + 1, 24);
	EXPECT_GT(width, control.Divider());
	control.ResizeToPreferred();
	EXPECT_FLOAT_EQ(control.Bounds().Height(), height);
	// The text view sits inside the box.
	EXPECT_LE(control.TextView()->Frame().bottom, control.Bounds().bottom);
}


TEST(TextControlSizeTest, EmptyLabelLeavesTheWholeWidthToTheBox)
{
	BTextControl control(BRect(0, 0, 200, 22), "c", "", "name", nullptr);
	EXPECT_FLOAT_EQ(control.Divider(), 0);
	EXPECT_STREQ(control.Text(), "name");
	// A NULL label behaves like an empty one, and a NULL text reads back as an empty string, not
	// as NULL.
	BTextControl nullLabel(BRect(0, 0, 200, 22), "c", NULL, NULL, nullptr);
	EXPECT_FLOAT_EQ(nullLabel.Divider(), 0);
	EXPECT_STREQ(nullLabel.Text(), "");
}

}	// namespace

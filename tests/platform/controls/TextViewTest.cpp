/*
 * Tests BTextView first as a bare object, for line layout, editing by offset and UTF-8 handling,
 * then in a window with simulated keys, clipboard and mouse. Offsets count bytes, while edits and
 * selections have to respect whole characters, and much of the checking turns on that difference.
 * The window tests send input, call Idle, and then read the text or the selection through fixture
 * helpers that take the window lock.
 */
#include "ControlsTestSupport.h"

#include <TextView.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace ControlsTest;

namespace {

// True when text is well-formed UTF-8.
bool
IsValidUtf8(const std::string& text)
{
	size_t i = 0;
	while (i < text.size()) {
		uint8 lead = static_cast<uint8>(text[i]);
		// The top bits of the lead byte give the length: 0xc3 >> 5 is 6, so two bytes; 0xe2 >> 4
		// is 14, so three; 0xf0 >> 3 is 30, so four. A stray continuation byte such as 0x80
		// matches none and gives 0.
		size_t size = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3
			: (lead >> 3) == 30 ? 4 : 0;
		// The length check comes before the loop, so text[i + k] stays in range when a character
		// is cut off at the end.
		if (size == 0 || i + size > text.size())
			return false;
		for (size_t k = 1; k < size; k++) {
			if ((static_cast<uint8>(text[i + k]) & 0xc0) != 0x80)
				return false;
		}
		i += size;
	}
	return true;
}


// The view gets no parent, so the caller owns it. The text rectangle is as wide as the view, so
// width is also the wrapping width.
BTextView*
MakeView(float width = 150)
{
	return new BTextView(BRect(0, 0, width, 100), "text", BRect(0, 0, width, 100),
		B_FOLLOW_NONE, B_WILL_DRAW);
}


// #pragma mark - without a window


TEST(TextViewLayoutTest, LinesAndHeightGrowAsWrappedTextGetsLonger)
{
	std::unique_ptr<BTextView> view(MakeView());
	int32 previousLines = 0;
	float previousHeight = 0;
	std::string text;
	for (int32 words = 1; words <= 40; words++) {
		text += "word ";
		view->SetText(text.c_str());
		int32 lines = view->CountLines();
		float height = view->TextHeight(0, lines);
		EXPECT_GE(lines, previousLines) << words;
		EXPECT_GE(height, previousHeight) << words;
		// All lines have the same height here, so the total must be an exact multiple of it.
		EXPECT_FLOAT_EQ(height, lines * view->LineHeight()) << words;
		previousLines = lines;
		previousHeight = height;
	}
	EXPECT_GT(previousLines, 5);
	// Every line fits the text rectangle.
	for (int32 i = 0; i < view->CountLines(); i++)
		EXPECT_LE(view->LineWidth(i), view->TextRect().Width()) << i;
}


TEST(TextViewLayoutTest, LongWordIsBrokenRatherThanOverflowing)
{
	std::unique_ptr<BTextView> view(MakeView(60));
	// There is no space to wrap at, so the 52 letters can be fitted only by breaking inside the
	// word.
	view->SetText("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz");
	EXPECT_GT(view->CountLines(), 2);
	for (int32 i = 0; i < view->CountLines(); i++)
		EXPECT_LE(view->LineWidth(i), 60) << i;
}


TEST(TextViewLayoutTest, NewlinesStartLinesAndWrapCanBeTurnedOff)
{
	std::unique_ptr<BTextView> view(MakeView());
	view->SetText("one\ntwo\n");
	// The final newline opens a third, empty line. The lines start at offsets 0, 4 and 8, and 8 is
	// also the length of the text.
	EXPECT_EQ(view->CountLines(), 3);
	EXPECT_EQ(view->LineAt(0), 0);
	EXPECT_EQ(view->LineAt(4), 1);
	EXPECT_EQ(view->LineAt(8), 2);
	EXPECT_EQ(view->OffsetAt(1), 4);

	view->SetText("a sentence that is clearly wider than one hundred and fifty pixels");
	EXPECT_GT(view->CountLines(), 1);
	view->SetWordWrap(false);
	EXPECT_EQ(view->CountLines(), 1);
}


TEST(TextViewLayoutTest, TextHeightClampsItsLineRange)
{
	std::unique_ptr<BTextView> view(MakeView());
	view->SetText("a\nb\nc");
	float line = view->LineHeight();
	EXPECT_GE(line, 13);
	EXPECT_LE(line, 16);
	EXPECT_FLOAT_EQ(view->TextHeight(0, view->CountLines()), 3 * line);
	EXPECT_FLOAT_EQ(view->TextHeight(-4, 1), 2 * line);
	EXPECT_FLOAT_EQ(view->TextHeight(2, 1), 0);
}


TEST(TextViewEditTest, InsertDeleteAndSelect)
{
	std::unique_ptr<BTextView> view(MakeView());
	view->SetText("hello");
	view->Select(1, 3);
	view->Delete();
	EXPECT_STREQ(view->Text(), "hlo");
	view->Insert(1, "EL", 2);
	EXPECT_STREQ(view->Text(), "hELlo");
	// An offset past the end is clamped to the length, so this appends.
	view->Insert(100, "!", 1);
	EXPECT_STREQ(view->Text(), "hELlo!");
	view->Delete(0, 1);
	EXPECT_STREQ(view->Text(), "ELlo!");
	EXPECT_EQ(view->TextLength(), 5);

	int32 start;
	int32 end;
	view->Select(-5, 100);
	view->GetSelection(&start, &end);
	EXPECT_EQ(start, 0);
	EXPECT_EQ(end, 5);
	// The ends may come in either order, and GetSelection returns the smaller first.
	view->Select(4, 2);
	view->GetSelection(&start, &end);
	EXPECT_EQ(start, 2);
	EXPECT_EQ(end, 4);
}


TEST(TextViewEditTest, OffsetsNeverSplitACharacter)
{
	std::unique_ptr<BTextView> view(MakeView());
	// The characters start at 0, 1, 3, 6 and 10. The literal is split before the b because b is a
	// hex digit and would be read as part of the \x80 escape.
	const char* text = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80" "b";	// a é € 😀 b
	view->SetText(text);
	for (int32 from = 0; from <= view->TextLength(); from++) {
		for (int32 to = from; to <= view->TextLength(); to++) {
			view->SetText(text);
			view->Delete(from, to);
			EXPECT_TRUE(IsValidUtf8(view->Text())) << from << "-" << to;
		}
	}
	view->SetText(text);
	int32 start;
	int32 end;
	view->Select(2, 4);	// inside é and inside €
	// An offset inside a character moves back to its start: 2 becomes 1 and 4 becomes 3.
	view->GetSelection(&start, &end);
	EXPECT_EQ(start, 1);
	EXPECT_EQ(end, 3);
}


TEST(TextViewEditTest, RefusedCharactersAreNotInserted)
{
	std::unique_ptr<BTextView> view(MakeView());
	for (uint32 c = 'a'; c <= 'z'; c++)
		view->DisallowChar(c);
	// The argument is a code point, not a byte, so one call refuses all three bytes of the
	// character.
	view->DisallowChar(0x20ac);	// €
	view->Insert("a1b2 \xe2\x82\xac" "3");
	EXPECT_STREQ(view->Text(), "12 3");
	view->AllowChar('b');
	view->Insert("bc");
	EXPECT_STREQ(view->Text(), "12 3b");
}


TEST(TextViewEditTest, MaxBytesCutsOnACharacterBoundary)
{
	std::unique_ptr<BTextView> view(MakeView());
	view->SetMaxBytes(5);
	view->Insert("abcdefgh");
	EXPECT_STREQ(view->Text(), "abcde");
	view->SetText("");
	view->SetMaxBytes(3);
	// The first character takes two of the three bytes. The second would need four in all, so it
	// is dropped whole and one byte stays unused.
	view->Insert("\xc3\xa9\xc3\xa9");
	EXPECT_STREQ(view->Text(), "\xc3\xa9");
}


TEST(TextViewEditTest, MalformedTextIsHandledQuietly)
{
	std::unique_ptr<BTextView> view(MakeView(40));
	const char bad[] = "\xff\xfe\xc3" "x\x80\xe2\x82 \xf0\x9f";
	view->SetText(bad);
	// SetText keeps malformed bytes as they are, so the length is that of the array without its
	// closing NUL. Insert, further down, replaces them.
	EXPECT_EQ(view->TextLength(), static_cast<int32>(sizeof(bad) - 1));
	EXPECT_GE(view->CountLines(), 1);
	for (int32 i = 0; i <= view->TextLength(); i++) {
		view->Select(i, i);
		int32 start;
		view->GetSelection(&start, nullptr);
		EXPECT_LE(start, i);
		// The result is not used: the call just has to cope with offsets among broken bytes.
		view->PointAt(i);
	}
	EXPECT_GE(view->OffsetAt(BPoint(1000, 1000)), 0);
	// Pasted or inserted malformed bytes come out as replacement characters.
	view->SetText("");
	view->Insert(bad);
	EXPECT_TRUE(IsValidUtf8(view->Text()));
}


TEST(TextViewEditTest, OverlongAndOutOfRangeFormsAreReplacedAsWhenDrawn)
{
	std::unique_ptr<BTextView> view(MakeView());
	const std::string kReplacement = "\xef\xbf\xbd";
	struct Case {
		const char*	bytes;
		// None of these sequences has a valid beginning longer than one byte, so each byte yields
		// its own replacement character and the count equals the length.
		int32		replacements;
	} cases[] = {
		{ "\xe0\x80\x80", 3 },		// an overlong NUL
		{ "\xc0\xaf", 2 },
		{ "\xed\xa0\x80", 3 },		// a surrogate
		{ "\xf5\x80\x80\x80", 4 },
		{ "\xf4\x90\x80\x80", 4 },	// above U+10FFFF
	};
	for (const Case& c : cases) {
		view->SetText("");
		view->Insert(c.bytes);
		std::string expected;
		for (int32 i = 0; i < c.replacements; i++)
			expected += kReplacement;
		EXPECT_EQ(std::string(view->Text()), expected) << c.replacements;
	}
}


// #pragma mark - in a window


class TextViewWindowTest : public testing::Test {
protected:
	void SetUp() override
	{
		EnsureApplication();
		fWindow = new RecordingWindow(BRect(100, 100, 399, 249));
		fView = new BTextView(BRect(10, 10, 289, 139), "text", BRect(2, 2, 277, 127),
			B_FOLLOW_NONE, B_WILL_DRAW | B_NAVIGABLE);
		fWindow->Background()->AddChild(fView);
		// With the focus set and the window shown here, tests can send keys at once.
		fView->MakeFocus(true);
		ShowAndActivate(fWindow);
	}

	void TearDown() override { Close(fWindow); }

	std::string Text()
	{
		BAutolock lock(fWindow);
		return fView->Text();
	}

	void Selection(int32* start, int32* end)
	{
		BAutolock lock(fWindow);
		fView->GetSelection(start, end);
	}

	void Press(char key, uint32 modifiers = 0)
	{
		Screen()->PressKey(key, modifiers);
	}

	RecordingWindow* fWindow;
	BTextView* fView;
};


TEST_F(TextViewWindowTest, TypingAndKeyboardEditing)
{
	Screen()->TypeText("hello");
	// Two steps left put the caret between the two l's, so Backspace removes the first of them.
	Press(B_LEFT_ARROW);
	Press(B_LEFT_ARROW);
	Press(B_BACKSPACE);
	Idle();
	EXPECT_EQ(Text(), "helo");

	Press(B_HOME);
	Press(B_DELETE);
	Press(B_END);
	Screen()->TypeText("!");
	Idle();
	EXPECT_EQ(Text(), "elo!");

	// Shift-selection, then typing replaces it.
	Press(B_LEFT_ARROW, B_SHIFT_KEY);
	Press(B_LEFT_ARROW, B_SHIFT_KEY);
	Idle();
	int32 start;
	int32 end;
	Selection(&start, &end);
	// The caret was at 4, after "elo!", so two steps select "o!", which the X then replaces.
	EXPECT_EQ(start, 2);
	EXPECT_EQ(end, 4);
	Screen()->TypeText("X");
	Idle();
	EXPECT_EQ(Text(), "elX");
}


TEST_F(TextViewWindowTest, BackspaceRemovesAWholeCharacter)
{
	Screen()->TypeText("a\xc3\xa9\xf0\x9f\x98\x80");
	Idle();
	EXPECT_EQ(Text(), "a\xc3\xa9\xf0\x9f\x98\x80");
	Press(B_BACKSPACE);
	Idle();
	EXPECT_EQ(Text(), "a\xc3\xa9");
	Press(B_LEFT_ARROW);
	Press(B_DELETE);
	Idle();
	EXPECT_EQ(Text(), "a");
}


TEST_F(TextViewWindowTest, CommandKeysUseTheClipboard)
{
	Screen()->TypeText("copy me");
	Press('a', B_COMMAND_KEY);
	Press('c', B_COMMAND_KEY);
	Idle();
	EXPECT_EQ(std::string(Screen()->ClipboardText().String()), "copy me");
	EXPECT_EQ(Text(), "copy me");

	// End drops the selection made by Command-A. Without it the paste would replace the text
	// instead of doubling it.
	Press(B_END);
	Press('v', B_COMMAND_KEY);
	Idle();
	EXPECT_EQ(Text(), "copy mecopy me");

	Press('a', B_COMMAND_KEY);
	Press('x', B_COMMAND_KEY);
	Idle();
	EXPECT_EQ(Text(), "");
	EXPECT_EQ(std::string(Screen()->ClipboardText().String()), "copy mecopy me");
}


TEST_F(TextViewWindowTest, ClicksPlaceTheCaretAndDoubleClickSelectsAWord)
{
	{
		BAutolock lock(fWindow);
		fView->SetText("alpha beta gamma");
	}
	BPoint beta;
	BPoint start;
	{
		BAutolock lock(fWindow);
		float height;
		BPoint at = fView->PointAt(8, &height);
		// Offset 8 lies between "be" and "ta". One pixel right and half a line down hits the left
		// part of the t, so the click resolves to 8, and simulated mouse input takes screen
		// coordinates.
		beta = fView->ConvertToScreen(at + BPoint(1, height / 2));
		start = fView->ConvertToScreen(fView->PointAt(0) + BPoint(0, height / 2));
	}
	Screen()->MouseDown(beta, B_PRIMARY_MOUSE_BUTTON, 0, 1);
	Screen()->MouseUp(beta);
	Idle();
	int32 from;
	int32 to;
	Selection(&from, &to);
	EXPECT_EQ(from, 8);
	EXPECT_EQ(to, 8);

	// The last argument is the click count; the word "beta" covers offsets 6 to 10.
	Screen()->MouseDown(beta, B_PRIMARY_MOUSE_BUTTON, 0, 2);
	Screen()->MouseUp(beta);
	Idle();
	Selection(&from, &to);
	EXPECT_EQ(from, 6);
	EXPECT_EQ(to, 10);

	// Dragging from the start selects up to the pointer.
	Screen()->MouseDown(start, B_PRIMARY_MOUSE_BUTTON, 0, 1);
	Screen()->MouseMove(beta);
	Screen()->MouseUp(beta);
	Idle();
	Selection(&from, &to);
	EXPECT_EQ(from, 0);
	EXPECT_EQ(to, 8);
}


TEST_F(TextViewWindowTest, ReadOnlyViewIgnoresTyping)
{
	{
		BAutolock lock(fWindow);
		fView->SetText("fixed");
		fView->MakeEditable(false);
	}
	Screen()->TypeText("abc");
	Press(B_BACKSPACE);
	// Paste takes another route than typing, so it has to be refused as well.
	Press('v', B_COMMAND_KEY);
	Idle();
	EXPECT_EQ(Text(), "fixed");
}

}	// namespace

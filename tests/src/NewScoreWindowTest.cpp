/*
 * Drives the dialog that takes a name for a new best time, and checks its layout and what ends up
 * in gBestTimes. Tests open a NewScoreWindow with a time and a level, act on it with keys, clicks
 * or direct calls, and close it. The record is stored during closing, so results are read only
 * after the window is gone. The window runs in its own thread: touching its views needs its lock,
 * and that lock must be free again before a test waits for the window to close.
 */
#include "NewScoreWindow.h"

#include "DialogTestSupport.h"
#include "Globals.h"

#include <Autolock.h>
#include <TextControl.h>
#include <TextView.h>

#include <gtest/gtest.h>

namespace {

class NewScoreWindowTest : public testing::Test {
protected:
	void SetUp() override
	{
		DialogTest::EnsureApplication();
		for (int level = 0; level < 3; level++)
			gBestTimes[level].Reset();
	}

	NewScoreWindow* Open(uint16 time, int32 level)
	{
		NewScoreWindow* window = new NewScoreWindow(time, level);
		window->Show();
		// Input sent before the window has settled could miss it. EXPECT is used because ASSERT
		// only compiles in a function returning void.
		EXPECT_TRUE(DialogTest::Screen()->WaitUntilIdle());
		return window;
	}

	static BTextControl* NameField(BWindow* window)
	{
		BAutolock lock(window);
		return dynamic_cast<BTextControl*>(window->FindView("scorename"));
	}

	// The pointer must not be used after this, since the window is gone. A failed ASSERT here
	// leaves only this helper, not the calling test.
	static void Close(BWindow* window)
	{
		window->PostMessage(B_QUIT_REQUESTED);
		ASSERT_TRUE(DialogTest::WaitUntilGone(window));
	}
};

}	// namespace

TEST_F(NewScoreWindowTest, OpensWithTheOldNameSelected)
{
	NewScoreWindow* window = Open(40, DIFFICULTY_INTERMEDIATE);
	BTextControl* field = NameField(window);
	ASSERT_NE(field, nullptr);
	{
		BAutolock lock(window);
		EXPECT_STREQ(window->Title(), "Talvane");
		EXPECT_STREQ(field->Text(), "Anonymous");
		int32 start = -1;
		int32 end = -1;
		field->TextView()->GetSelection(&start, &end);
		EXPECT_EQ(start, 0);
		// "Anonymous" is 9 bytes long, so a selection from 0 to 9 covers it whole and the first
		// key typed replaces it.
		EXPECT_EQ(end, 9);
		EXPECT_TRUE(field->TextView()->IsFocus());
	}
	// The record is written when the dialog closes, not before.
	EXPECT_EQ(gBestTimes[DIFFICULTY_INTERMEDIATE].Time(), 999);
	Close(window);
	EXPECT_EQ(gBestTimes[DIFFICULTY_INTERMEDIATE].Time(), 40);
}

TEST_F(NewScoreWindowTest, TypingReplacesTheOldNameAndCloseWritesTheRecord)
{
	gBestTimes[DIFFICULTY_EXPERT].Set(300, "Old");
	NewScoreWindow* window = Open(123, DIFFICULTY_EXPERT);
	// Nothing is cleared first: if the old text were not selected, the stored name would hold more
	// than "Grace ".
	DialogTest::Screen()->TypeText("Grace ");
	ASSERT_TRUE(DialogTest::Screen()->WaitUntilIdle());
	ASSERT_TRUE(DialogTest::ClickNamedView(window, "close"));
	ASSERT_TRUE(DialogTest::WaitUntilGone(window));
	EXPECT_EQ(gBestTimes[DIFFICULTY_EXPERT].Time(), 123);
	EXPECT_STREQ(gBestTimes[DIFFICULTY_EXPERT].Name().String(), "Grace ");	// not trimmed
}

TEST_F(NewScoreWindowTest, AnEmptyNameIsStoredAsAnonymous)
{
	gBestTimes[DIFFICULTY_BEGINNER].Set(50, "Someone");
	NewScoreWindow* window = Open(7, DIFFICULTY_BEGINNER);
	{
		BAutolock lock(window);
		NameField(window)->SetText("");
	}
	Close(window);	// the close box sends the same request
	EXPECT_EQ(gBestTimes[DIFFICULTY_BEGINNER].Time(), 7);
	EXPECT_STREQ(gBestTimes[DIFFICULTY_BEGINNER].Name().String(), "Anonymous");
}

TEST_F(NewScoreWindowTest, EnterPressesClose)
{
	NewScoreWindow* window = Open(9, DIFFICULTY_BEGINNER);
	DialogTest::Screen()->TypeText("Lin");
	DialogTest::Screen()->PressKey(B_ENTER);
	ASSERT_TRUE(DialogTest::WaitUntilGone(window));
	EXPECT_STREQ(gBestTimes[DIFFICULTY_BEGINNER].Name().String(), "Lin");
}

TEST_F(NewScoreWindowTest, LayoutKeepsTenUnitMargins)
{
	NewScoreWindow* window = Open(9, DIFFICULTY_BEGINNER);
	{
		BAutolock lock(window);
		BView* text = window->FindView("textview");
		BView* field = window->FindView("scorename");
		BView* close = window->FindView("close");
		ASSERT_TRUE(text != nullptr && field != nullptr && close != nullptr);
		BRect bounds = window->Bounds();
		EXPECT_EQ(text->Frame().LeftTop(), BPoint(10, 10));
		EXPECT_EQ(field->Frame().top, text->Frame().bottom + 10);
		// The 20 is the margin of 10 on the left plus 10 on the right.
		EXPECT_EQ(field->Frame().Width(), bounds.Width() - 20);
		EXPECT_EQ(close->Frame().right, bounds.right - 10);
		EXPECT_EQ(close->Frame().top, field->Frame().bottom + 10);
		EXPECT_EQ(bounds.bottom, close->Frame().bottom + 10);
	}
	Close(window);
}

// The name field takes a sensible length and no more, however much is typed.
TEST_F(NewScoreWindowTest, NameFieldStopsAtSixtyFourBytes)
{
	NewScoreWindow* window = Open(9, DIFFICULTY_BEGINNER);
	// Each x is one byte, so 36 of the 100 must be refused, and both the field and the stored name
	// end at 64.
	std::string typed(100, 'x');
	DialogTest::Screen()->TypeText(typed.c_str());
	ASSERT_TRUE(DialogTest::Screen()->WaitUntilIdle());
	{
		BAutolock lock(window);
		EXPECT_EQ(NameField(window)->TextView()->TextLength(), 64);
	}
	Close(window);
	EXPECT_EQ(gBestTimes[DIFFICULTY_BEGINNER].Name(), BString(std::string(64, 'x').c_str()));
}

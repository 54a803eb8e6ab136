/*
 * Checks the best times window: the score lines it builds from gBestTimes, its layout, its reset
 * button and the ways to close it. Tests fill gBestTimes before calling Open(), because the lines
 * are set when the window opens and do not follow later changes. Line() then reads a line's text
 * under the window's lock. The fixture and the tests share fWindow; TearDown() closes a window
 * that a test left open, while tests that close it themselves wait until it is gone.
 */
#include "ScoreWindow.h"

#include "DialogTestSupport.h"
#include "Globals.h"

#include <Autolock.h>
#include <StringView.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ScoreWindowTest : public testing::Test {
protected:
	void SetUp() override
	{
		DialogTest::EnsureApplication();
		for (int level = 0; level < 3; level++)
			gBestTimes[level].Reset();
	}

	void TearDown() override
	{
		// A test may have closed the window already, which leaves fWindow stale but not null, so
		// its existence is checked before a message is posted through it.
		if (fWindow != nullptr && DialogTest::WindowExists(fWindow)) {
			fWindow->PostMessage(B_QUIT_REQUESTED);
			DialogTest::WaitUntilGone(fWindow);
		}
	}

	void Open()
	{
		fWindow = new ScoreWindow();
		fWindow->Show();
		ASSERT_TRUE(DialogTest::Screen()->WaitUntilIdle());
	}

	// Returns a copy, so the text stays valid after the lock is released. A view that is absent or
	// of another class gives "<missing>", which fails a comparison with a readable message. It may
	// be called with the lock already held, since a looper's lock can be taken again by the same
	// thread.
	BString Line(const char* name)
	{
		BAutolock lock(fWindow);
		BStringView* view = dynamic_cast<BStringView*>(fWindow->FindView(name));
		return view != nullptr ? BString(view->Text()) : BString("<missing>");
	}

	ScoreWindow* fWindow = nullptr;
};

}	// namespace

TEST_F(ScoreWindowTest, LinesShowNameAndTime)
{
	gBestTimes[DIFFICULTY_INTERMEDIATE].Set(1, "Ada");
	// An empty name is shown as it is, not as "Anonymous", so the line starts with the comma.
	gBestTimes[DIFFICULTY_EXPERT].Set(250, "");
	Open();
	EXPECT_STREQ(Line("begscore").String(), "Anonymous, 999 seconds");
	EXPECT_STREQ(Line("intscore").String(), "Ada, 1 seconds");
	EXPECT_STREQ(Line("expscore").String(), ", 250 seconds");
	// Released when the test body ends, before TearDown() runs and waits for the window to quit,
	// which needs this lock.
	BAutolock lock(fWindow);
	EXPECT_STREQ(fWindow->Title(), "Best Times");
}

TEST_F(ScoreWindowTest, ResetTimesClearsAllRecordsAtOnce)
{
	gBestTimes[DIFFICULTY_BEGINNER].Set(5, "Bo");
	// The long name makes the window wide at first, so the width check at the end shows that the
	// reset fits it to the new, shorter lines.
	gBestTimes[DIFFICULTY_INTERMEDIATE].Set(60, "A much longer name than the others");
	gBestTimes[DIFFICULTY_EXPERT].Set(100, "Cy");
	Open();
	ASSERT_TRUE(DialogTest::ClickNamedView(fWindow, "reset"));
	ASSERT_TRUE(DialogTest::Screen()->WaitUntilIdle());

	for (int level = 0; level < 3; level++) {
		EXPECT_EQ(gBestTimes[level].Time(), 999);
		EXPECT_STREQ(gBestTimes[level].Name().String(), "Anonymous");
	}
	for (const char* name : {"begscore", "intscore", "expscore"})
		EXPECT_STREQ(Line(name).String(), "Anonymous, 999 seconds");

	// After a reset the window is as wide as the widest line + 20.
	BAutolock lock(fWindow);
	float widest = 0;
	for (const char* name : {"begscore", "intscore", "expscore"})
		widest = std::max(widest, fWindow->FindView(name)->Frame().right);
	EXPECT_EQ(fWindow->Bounds().Width(), widest + 20);
}

TEST_F(ScoreWindowTest, LayoutLinesUpLabelsAndButtons)
{
	Open();
	BAutolock lock(fWindow);
	BView* beginner = fWindow->FindView("beglabel");
	BView* intermediate = fWindow->FindView("intlabel");
	BView* expert = fWindow->FindView("explabel");
	BView* begScore = fWindow->FindView("begscore");
	BView* expScore = fWindow->FindView("expscore");
	BView* reset = fWindow->FindView("reset");
	BView* close = fWindow->FindView("close");
	ASSERT_TRUE(beginner && intermediate && expert && begScore && expScore && reset && close);

	float labelHeight = intermediate->Bounds().Height();
	EXPECT_EQ(beginner->Frame().LeftTop(), BPoint(10, 10));
	// Each label starts 10 below the bottom of the one above. With a label height of 15 the tops
	// are 10, 35 and 60.
	EXPECT_EQ(intermediate->Frame().top, 10 + labelHeight + 10);
	EXPECT_EQ(expert->Frame().top, 10 + 2 * labelHeight + 20);
	// The score column is placed from the right edge of the intermediate label, with a gap of 50.
	EXPECT_EQ(begScore->Frame().left, intermediate->Frame().right + 50);
	EXPECT_EQ(expScore->Frame().top, expert->Frame().top);

	BRect bounds = fWindow->Bounds();
	EXPECT_EQ(bounds.Width(), begScore->Frame().right + 10);
	EXPECT_EQ(close->Frame().right, bounds.right - 10);
	EXPECT_EQ(close->Frame().bottom, bounds.bottom - 10);
	EXPECT_EQ(reset->Frame().right, close->Frame().left - 10);
	EXPECT_EQ(reset->Frame().Width(), close->Frame().Width());
}

TEST_F(ScoreWindowTest, EscapeCloses)
{
	Open();
	DialogTest::Screen()->PressKey(B_ESCAPE);
	ASSERT_TRUE(DialogTest::WaitUntilGone(fWindow));
	EXPECT_EQ(gBestTimes[0].Time(), 999);
}

TEST_F(ScoreWindowTest, ARecordStoredElsewhereDoesNotShowUntilReopened)
{
	Open();
	gBestTimes[DIFFICULTY_BEGINNER].Set(12, "Later");
	EXPECT_STREQ(Line("begscore").String(), "Anonymous, 999 seconds");
}

// Whatever line is the longest, the window holds every line whole, with its margin.
TEST_F(ScoreWindowTest, NoLineIsCutOffWhicheverIsLongest)
{
	// The long name moves between levels, so that a width taken from one fixed line would fail in
	// some case. The other two lines stay at the shorter "Player One, 6 seconds".
	const struct {
		const char*	name;
		int			longest;
	} kCases[] = {
		{"Anonymous, 999 seconds", DIFFICULTY_INTERMEDIATE},
		{"Someone with a rather long name", DIFFICULTY_EXPERT},
		{"Someone with a rather long name", DIFFICULTY_BEGINNER},
	};
	for (const auto& test : kCases) {
		for (int level = 0; level < 3; level++)
			gBestTimes[level].Set(6, "Player One");
		gBestTimes[test.longest].Set(999, test.name);
		Open();
		{
			BAutolock lock(fWindow);
			BRect bounds = fWindow->Bounds();
			float widest = 0;
			for (const char* name : {"begscore", "intscore", "expscore"}) {
				BStringView* line = dynamic_cast<BStringView*>(fWindow->FindView(name));
				ASSERT_NE(line, nullptr);
				EXPECT_LE(line->Frame().right, bounds.right - 10) << name << ", " << test.name;
				// A BRect's Width() is one less than the number of pixels it covers, hence the +
				// 1: a text 120 wide fits a view whose Width() is 119.
				EXPECT_GE(line->Bounds().Width() + 1, line->StringWidth(line->Text()))
					<< name;
				widest = std::max(widest, line->Frame().right);
			}
			// An exact match also rules out a window that is wider than needed.
			EXPECT_EQ(bounds.Width(), widest + 10);
		}
		fWindow->PostMessage(B_QUIT_REQUESTED);
		ASSERT_TRUE(DialogTest::WaitFor([this] { return !DialogTest::WindowExists(fWindow); }));
		// Cleared so that neither the next round nor TearDown() meets the pointer of a closed
		// window.
		fWindow = nullptr;
	}
}

// A name of any length (a hand-edited settings file) keeps the window on the screen: the
// line is shortened with an ellipsis where it is shown, and the record keeps the name.
TEST_F(ScoreWindowTest, HugeNameKeepsTheWindowOnTheScreen)
{
	BString name;
	for (int i = 0; i < 1000; i++)
		name << "Name Name ";
	ASSERT_EQ(name.Length(), 10000);
	gBestTimes[DIFFICULTY_INTERMEDIATE].Set(42, name.String());
	Open();

	// A screen of 1024 x 768 pixels has its last pixel at 1023, 767.
	BRect screen(0, 0, 1023, 767);
	BPrivate::HeadlessSurfaceInfo info;
	ASSERT_TRUE(DialogTest::Screen()->GetSurfaceInfo(fWindow, &info));
	EXPECT_GE(info.frame.left, screen.left);
	EXPECT_GE(info.frame.top, screen.top);
	EXPECT_LE(info.frame.right, screen.right);
	EXPECT_LE(info.frame.bottom, screen.bottom);

	// Declared outside the block because the click comes after it: the window's thread needs the
	// lock to handle the click, so it must be released first.
	BView* close;
	{
		BAutolock lock(fWindow);
		BString shown = Line("intscore");
		EXPECT_TRUE(shown.StartsWith("Name Name ")) << shown.String();
		// The cut is made at the end of the line, where the time would stand, so the time is not
		// shown for such a name.
		EXPECT_TRUE(shown.EndsWith("…")) << shown.String();
		EXPECT_LT(shown.Length(), name.Length());
		BView* line = fWindow->FindView("intscore");
		EXPECT_LE(line->Frame().right, fWindow->Bounds().right - 10);
		close = fWindow->FindView("close");
		ASSERT_NE(close, nullptr);
		BRect button = close->ConvertToScreen(close->Bounds());
		EXPECT_TRUE(screen.Contains(button));
	}
	EXPECT_EQ(gBestTimes[DIFFICULTY_INTERMEDIATE].Name(), name);

	// Its Close button, on the screen, works.
	DialogTest::ClickView(close);
	ASSERT_TRUE(DialogTest::WaitFor([this] { return !DialogTest::WindowExists(fWindow); }));
	fWindow = nullptr;
}

/*
 * Drives the custom level window through its fields, buttons and keys, and checks what it
 * corrects, stores and sends. The fixture puts a known board in the globals and fixes the screen
 * size before opening the window, because the starting values and the size limits depend on them.
 * A posted check corrects the fields and raises alerts, which the tests answer one by one. OK also
 * writes the globals and sends the new level to the window titled "Talvane", played here by a
 * recording window.
 */
#include "CustomWindow.h"

#include "DialogTestSupport.h"
#include "Globals.h"

#include <AppDefs.h>
#include <Autolock.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <TextControl.h>
#include <TextView.h>

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

// Stands where the main window would: titled "Talvane", it records what reaches it.
class RecordingWindow : public BWindow {
public:
	RecordingWindow()
		: BWindow(BRect(10, 10, 60, 60), "Talvane", B_TITLED_WINDOW, 0) {}

	// Runs in this window's own thread while the test reads the list from another, so both sides
	// take fLock. A message without a level is recorded as -1.
	void MessageReceived(BMessage* message) override
	{
		if (message->what == M_SET_DIFFICULTY) {
			int32 level = -1;
			message->FindInt32("level", &level);
			std::lock_guard<std::mutex> guard(fLock);
			fLevels.push_back(level);
			return;
		}
		BWindow::MessageReceived(message);
	}

	// Returns a copy, so the caller can look through it without holding the lock.
	std::vector<int32> Levels()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fLevels;
	}

private:
	std::mutex fLock;
	std::vector<int32> fLevels;
};

class CustomWindowTest : public testing::Test {
protected:
	void SetUp() override
	{
		DialogTest::EnsureApplication();
		DialogTest::Screen()->SetScreenSize(1024, 768);
		// Set before the window is made, which fills its fields from these values.
		gCustomWidth = 8;
		gCustomHeight = 8;
		gCustomMines = 10;
		fWindow = new CustomWindow();
		fWindow->Show();
		ASSERT_TRUE(DialogTest::Screen()->WaitUntilIdle());
	}

	void TearDown() override
	{
		// A test may have closed the window itself, so it is asked to quit only if it still
		// exists.
		if (DialogTest::WindowExists(fWindow)) {
			fWindow->PostMessage(B_QUIT_REQUESTED);
			DialogTest::WaitUntilGone(fWindow);
		}
		// Closed as well, so that a later test does not find an old window titled "Talvane".
		if (fMain != nullptr) {
			fMain->PostMessage(B_QUIT_REQUESTED);
			DialogTest::WaitUntilGone(fMain);
		}
	}

	// The window must be locked to search its views. Callers may already hold the lock, as window
	// locks nest. The result is null if the view is missing or is no text control.
	BTextControl* Field(const char* name)
	{
		BAutolock lock(fWindow);
		return dynamic_cast<BTextControl*>(fWindow->FindView(name));
	}

	// Changes the text only; the check is started separately by CheckAndCollectAlerts().
	void SetField(const char* name, const char* text)
	{
		BTextControl* field = Field(name);
		ASSERT_NE(field, nullptr) << name;
		BAutolock lock(fWindow);
		field->SetText(text);
	}

	BString FieldText(const char* name)
	{
		BTextControl* field = Field(name);
		BAutolock lock(fWindow);
		// The placeholder makes a missing field fail the comparison with a readable text.
		return field != nullptr ? BString(field->Text()) : BString("<missing>");
	}

	// Runs a check as committing an edit does, answering each alert it raises; returns
	// the texts of the alerts in order.
	std::vector<BString> CheckAndCollectAlerts(uint32 what = M_CHECK_VALUE, int32 expected = 0)
	{
		fWindow->PostMessage(what);
		std::vector<BString> texts;
		// Waits for no more alerts than expected, and stops early if one does not come, so a
		// missing alert shows as a shorter list. With none expected it does not look for alerts at
		// all.
		for (int32 i = 0; i < expected; i++) {
			BAlert* alert = DialogTest::WaitForAlert();
			if (alert == nullptr)
				break;
			texts.push_back(DialogTest::AlertText(alert));
			DialogTest::DismissAlert(alert);
		}
		DialogTest::Screen()->WaitUntilIdle();
		return texts;
	}

	CustomWindow* fWindow = nullptr;
	RecordingWindow* fMain = nullptr;
};

}	// namespace

TEST_F(CustomWindowTest, FieldsStartWithTheCustomBoard)
{
	EXPECT_STREQ(FieldText("width").String(), "8");
	EXPECT_STREQ(FieldText("height").String(), "8");
	EXPECT_STREQ(FieldText("mines").String(), "10");
	BAutolock lock(fWindow);
	EXPECT_STREQ(fWindow->Title(), "Custom Level Settings");
	EXPECT_TRUE(Field("width")->TextView()->IsFocus());
}

TEST_F(CustomWindowTest, OversizeEntriesAreLoweredToTheScreenLimitWithAnAlert)
{
	struct Case {
		const char* field;
		const char* entered;
		const char* alert;
		const char* corrected;
	};
	// 1024 x 768 screen, 24-pixel tiles and face: 40 x 27 tiles at most.
	const Case cases[] = {
		{"width", "41",
			"For your current screen size and theme, you can have a width of up to 40 tiles.",
			"40"},
		{"width", "70000",	// read as its low 16 bits, 4464
			"For your current screen size and theme, you can have a width of up to 40 tiles.",
			"40"},
		{"height", "28",
			"For your current screen size and theme, you can have a height of up to 27 tiles.",
			"27"},
	};
	for (const Case& c : cases) {
		// Each case leaves its field corrected to the limit, so the next one raises just its own
		// alert.
		SetField(c.field, c.entered);
		std::vector<BString> alerts = CheckAndCollectAlerts(M_CHECK_VALUE, 1);
		ASSERT_EQ(alerts.size(), 1u) << c.entered;
		EXPECT_STREQ(alerts[0].String(), c.alert);
		EXPECT_STREQ(FieldText(c.field).String(), c.corrected);
	}
}

TEST_F(CustomWindowTest, EntriesWithinTheLimitsStay)
{
	SetField("width", "40");
	SetField("height", "27");
	// 40 x 27 is 1080 tiles, and one has to stay free of mines, so 1079 is the highest count
	// accepted.
	SetField("mines", "1079");
	EXPECT_TRUE(CheckAndCollectAlerts().empty());
	EXPECT_STREQ(FieldText("width").String(), "40");
	EXPECT_STREQ(FieldText("height").String(), "27");
	EXPECT_STREQ(FieldText("mines").String(), "1079");
	// An explicit wait is needed here, because the helper was told to expect no alert and so did
	// not look for one.
	EXPECT_EQ(DialogTest::WaitForAlert(100000), nullptr);
}

TEST_F(CustomWindowTest, TooManyMinesAreLoweredToOneLessThanTheTiles)
{
	SetField("width", "40");
	SetField("height", "27");
	SetField("mines", "1080");
	std::vector<BString> alerts = CheckAndCollectAlerts(M_CHECK_VALUE, 1);
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_STREQ(alerts[0].String(),
		"For your chosen width and height, you can't have more than 1079 mines.");
	EXPECT_STREQ(FieldText("mines").String(), "1079");
}

TEST_F(CustomWindowTest, SmallOrEmptyEntriesAreFixedSilently)
{
	SetField("width", "");
	SetField("height", "3");
	SetField("mines", "");
	EXPECT_TRUE(CheckAndCollectAlerts().empty());
	EXPECT_EQ(DialogTest::WaitForAlert(100000), nullptr);
	EXPECT_STREQ(FieldText("width").String(), "6");
	EXPECT_STREQ(FieldText("height").String(), "6");
	EXPECT_STREQ(FieldText("mines").String(), "1");
}

TEST_F(CustomWindowTest, OkWithTwoOversizeValuesAlertsTwiceStoresAndClosesAndSwitchesTheLevel)
{
	fMain = new RecordingWindow();
	fMain->Show();
	SetField("width", "99");
	SetField("height", "99");
	SetField("mines", "0");
	// The width is checked before the height, so the alerts come in that order, and the second
	// appears after the first is answered.
	std::vector<BString> alerts = CheckAndCollectAlerts(M_SET_CUSTOM, 2);
	ASSERT_EQ(alerts.size(), 2u);
	EXPECT_NE(alerts[0].FindFirst("width of up to 40"), -1);
	EXPECT_NE(alerts[1].FindFirst("height of up to 27"), -1);

	// The globals are read once the window is gone, when it has finished storing. The level
	// message is handled in the other window's thread, so it needs a wait of its own.
	ASSERT_TRUE(DialogTest::WaitUntilGone(fWindow));
	EXPECT_EQ(gCustomWidth, 40);
	EXPECT_EQ(gCustomHeight, 27);
	EXPECT_EQ(gCustomMines, 0);	// no lower limit for the mines
	ASSERT_TRUE(DialogTest::WaitFor([this] { return fMain->Levels().size() == 1; }));
	EXPECT_EQ(fMain->Levels()[0], DIFFICULTY_CUSTOM);
}

TEST_F(CustomWindowTest, OnlyDigitsCanBeTyped)
{
	DialogTest::ClickView(Field("width")->TextView());
	// Selecting the text makes the typing replace the initial 8. Of the typed characters just the
	// 1 and the 2 are accepted, which gives "12".
	DialogTest::Screen()->PressKey('a', B_COMMAND_KEY);	// select all
	DialogTest::Screen()->TypeText("x1 -+.;/:~A2");
	ASSERT_TRUE(DialogTest::Screen()->WaitUntilIdle());
	EXPECT_STREQ(FieldText("width").String(), "12");
}

TEST_F(CustomWindowTest, EscapeClosesWithoutStoringAndShiftEscapeDoesNot)
{
	// An edit that differs from the stored width, so that storing it by mistake would show at the
	// end.
	SetField("width", "20");

	DialogTest::Screen()->PressKey(B_ESCAPE, B_SHIFT_KEY);
	ASSERT_TRUE(DialogTest::Screen()->WaitUntilIdle());
	EXPECT_TRUE(DialogTest::WindowExists(fWindow));

	DialogTest::Screen()->PressKey(B_ESCAPE, B_CONTROL_KEY);
	ASSERT_TRUE(DialogTest::Screen()->WaitUntilIdle());
	EXPECT_TRUE(DialogTest::WindowExists(fWindow));

	DialogTest::Screen()->PressKey(B_ESCAPE, B_CAPS_LOCK);	// lock keys don't stop it
	ASSERT_TRUE(DialogTest::WaitUntilGone(fWindow));
	EXPECT_EQ(gCustomWidth, 8);
}

TEST_F(CustomWindowTest, CancelClosesWithoutStoring)
{
	SetField("mines", "3");
	ASSERT_TRUE(DialogTest::ClickNamedView(fWindow, "cancel"));
	ASSERT_TRUE(DialogTest::WaitUntilGone(fWindow));
	EXPECT_EQ(gCustomMines, 10);
}

TEST_F(CustomWindowTest, ButtonsShareOneWidthAndSitInTheCorner)
{
	BAutolock lock(fWindow);
	BView* ok = fWindow->FindView("ok");
	BView* cancel = fWindow->FindView("cancel");
	ASSERT_NE(ok, nullptr);
	ASSERT_NE(cancel, nullptr);
	EXPECT_EQ(ok->Bounds().Width(), cancel->Bounds().Width());
	BRect bounds = fWindow->Bounds();
	EXPECT_EQ(ok->Frame().right, bounds.right - 10);
	EXPECT_EQ(ok->Frame().bottom, bounds.bottom - 10);
	EXPECT_EQ(cancel->Frame().right, ok->Frame().left - 10);
	// Field() locks the window again inside the lock already held, which a window allows its owner
	// thread.
	EXPECT_EQ(ok->Frame().top, Field("mines")->Frame().bottom + 10);
}

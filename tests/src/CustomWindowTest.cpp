/*
 * Operates the custom level dialog the way a player does and checks the fields, the alerts and the
 * stored board. The fixture fixes the screen size and the custom board before it opens the window,
 * since both decide what the tests expect. Tests then fill fields by name, post the check or OK
 * message, or send keys and clicks, and wait for the window's own thread to finish before they
 * look. Views are reached under the window's lock. Closing by OK must store the values and send
 * the level to the main window, while closing by Escape or Cancel must leave the globals alone.
 */
#include "CustomWindow.h"

#include "DialogTestSupport.h"
#include "Globals.h"

#include "MessageLog.h"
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

// Stands where the main window would: titled "Talvane", it logs the levels it is sent.
class MainWindowStandIn : public BWindow {
public:
	MainWindowStandIn()
		: BWindow(BRect(10, 10, 60, 60), "Talvane", B_TITLED_WINDOW, 0) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == M_SET_DIFFICULTY) {
			fLog.Add(message);
			return;
		}
		BWindow::MessageReceived(message);
	}

	std::vector<int32> Levels() const
	{
		std::vector<int32> levels;
		// A message without a level is still listed, as -1, so it counts and fails the comparison
		// instead of vanishing.
		for (const BMessage& message : fLog.Of(M_SET_DIFFICULTY))
			levels.push_back(message.GetInt32("level", -1));
		return levels;
	}

private:
	MessageLog fLog;
};

class CustomWindowTest : public testing::Test {
protected:
	void SetUp() override
	{
		// A BWindow needs a running application object, so this comes before any window is made.
		DialogTest::EnsureApplication();
		DialogTest::Screen()->SetScreenSize(1024, 768);
		// Set before the window is constructed, because its fields start with these values.
		gCustomWidth = 8;
		gCustomHeight = 8;
		gCustomMines = 10;
		fWindow = new CustomWindow();
		fWindow->Show();
		ASSERT_TRUE(DialogTest::Screen()->WaitUntilIdle());
	}

	void TearDown() override
	{
		// Many tests close the window themselves, after which the pointer must not be followed. It
		// is therefore looked up first, and the window is asked to quit only if it is still there.
		if (DialogTest::WindowExists(fWindow)) {
			fWindow->PostMessage(B_QUIT_REQUESTED);
			DialogTest::WaitUntilGone(fWindow);
		}
		if (fMain != nullptr) {
			fMain->PostMessage(B_QUIT_REQUESTED);
			DialogTest::WaitUntilGone(fMain);
		}
	}

	// Returns NULL if there is no such view or it is not a text control. The window lock nests
	// within a thread, so a test that already holds it may call this.
	BTextControl* Field(const char* name)
	{
		BAutolock lock(fWindow);
		return dynamic_cast<BTextControl*>(fWindow->FindView(name));
	}

	void SetField(const char* name, const char* text)
	{
		BTextControl* field = Field(name);
		// A failed ASSERT leaves only this helper, not the test that called it.
		ASSERT_NE(field, nullptr) << name;
		BAutolock lock(fWindow);
		field->SetText(text);
	}

	BString FieldText(const char* name)
	{
		BTextControl* field = Field(name);
		BAutolock lock(fWindow);
		return field != nullptr ? BString(field->Text()) : BString("<missing>");
	}

	// Runs a check as committing an edit does, answering each alert it raises; returns
	// the texts of the alerts in order.
	std::vector<BString> CheckAndCollectAlerts(uint32 what = M_CHECK_VALUE, int32 expected = 0)
	{
		// Posting returns at once, which leaves this thread free to answer the alerts while the
		// window handles the message.
		fWindow->PostMessage(what);
		std::vector<BString> texts;
		for (int32 i = 0; i < expected; i++) {
			BAlert* alert = DialogTest::WaitForAlert();
			// An alert that does not come ends the loop, so the caller finds fewer texts than it
			// expected.
			if (alert == nullptr)
				break;
			// The text is read first, as the alert may be gone once it is dismissed.
			texts.push_back(DialogTest::AlertText(alert));
			DialogTest::DismissAlert(alert);
		}
		DialogTest::Screen()->WaitUntilIdle();
		return texts;
	}

	CustomWindow* fWindow = nullptr;
	MainWindowStandIn* fMain = nullptr;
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

// An entry checked as committing an edit checks it: what is beyond the limits is corrected,
// with an alert where the player asked for more than the screen or the board allows. The
// screen is 1024 x 768 with 24-pixel tiles and face: 40 x 27 tiles at most. Fields not
// entered keep the custom board's 8, 8 and 10.
struct EntryCase {
	const char*	name;
	const char*	width;		// entered, or NULL: left as it is
	const char*	height;
	const char*	mines;
	const char*	alert;		// the one alert raised, or NULL: none
	const char*	widthAfter;
	const char*	heightAfter;
	const char*	minesAfter;
};

class CustomEntryTest : public CustomWindowTest, public testing::WithParamInterface<EntryCase> {
};

TEST_P(CustomEntryTest, EntriesAreCorrectedToTheLimits)
{
	const EntryCase& entry = GetParam();
	const struct {
		const char*	field;
		const char*	entered;
		const char*	after;
	} fields[] = {{"width", entry.width, entry.widthAfter},
		{"height", entry.height, entry.heightAfter}, {"mines", entry.mines, entry.minesAfter}};
	for (const auto& field : fields) {
		if (field.entered != NULL)
			SetField(field.field, field.entered);
	}
	std::vector<BString> alerts = CheckAndCollectAlerts(M_CHECK_VALUE, entry.alert != NULL ? 1 : 0);
	if (entry.alert != NULL) {
		ASSERT_EQ(alerts.size(), 1u);
		EXPECT_STREQ(alerts[0].String(), entry.alert);
	} else {
		EXPECT_TRUE(alerts.empty());
		// With 0 alerts expected the helper never looks for one and its list is empty in any case,
		// so this wait is what shows that none was raised.
		EXPECT_EQ(DialogTest::WaitForAlert(100000), nullptr);
	}
	for (const auto& field : fields)
		EXPECT_STREQ(FieldText(field.field).String(), field.after) << field.field;
}

const char* const kWidthAlert
	= "For your current screen size and theme, you can have a width of up to 40 tiles.";
const char* const kHeightAlert
	= "For your current screen size and theme, you can have a height of up to 27 tiles.";

// Each limit is tried from both sides: a width of 40 stays and 41 is lowered, a height of 27 stays
// and 28 is lowered. 40 * 27 is 1080 tiles, so 1079 mines stay and 1080 are lowered. The last row
// gives the lower limits of the check: 6, 6 and 1.
INSTANTIATE_TEST_SUITE_P(Table, CustomEntryTest, testing::Values(
	EntryCase{"WidthOverTheScreen", "41", NULL, NULL, kWidthAlert, "40", "8", "10"},
	// Read as its low 16 bits, 4464.
	EntryCase{"WidthBeyondSixteenBits", "70000", NULL, NULL, kWidthAlert, "40", "8", "10"},
	EntryCase{"HeightOverTheScreen", NULL, "28", NULL, kHeightAlert, "8", "27", "10"},
	EntryCase{"EntriesWithinTheLimitsStay", "40", "27", "1079", NULL, "40", "27", "1079"},
	EntryCase{"TooManyMinesAreLoweredToOneLessThanTheTiles", "40", "27", "1080",
		"For your chosen width and height, you can't have more than 1079 mines.",
		"40", "27", "1079"},
	EntryCase{"SmallOrEmptyEntriesAreFixedSilently", "", "3", "", NULL, "6", "6", "1"}),
	[](const testing::TestParamInfo<EntryCase>& param) { return param.param.name; });

TEST_F(CustomWindowTest, OkWithTwoOversizeValuesAlertsTwiceStoresAndClosesAndSwitchesTheLevel)
{
	// Shown before OK is sent, since a window handles messages only once its loop runs.
	fMain = new MainWindowStandIn();
	fMain->Show();
	SetField("width", "99");
	SetField("height", "99");
	SetField("mines", "0");
	std::vector<BString> alerts = CheckAndCollectAlerts(M_SET_CUSTOM, 2);
	ASSERT_EQ(alerts.size(), 2u);
	EXPECT_NE(alerts[0].FindFirst("width of up to 40"), -1);
	EXPECT_NE(alerts[1].FindFirst("height of up to 27"), -1);

	ASSERT_TRUE(DialogTest::WaitUntilGone(fWindow));
	EXPECT_EQ(gCustomWidth, 40);
	EXPECT_EQ(gCustomHeight, 27);
	EXPECT_EQ(gCustomMines, 0);	// no lower limit for the mines
	// The level arrives in the other window's thread, possibly after the dialog is gone, so it is
	// waited for.
	ASSERT_TRUE(DialogTest::WaitFor([this] { return fMain->Levels().size() == 1; }));
	EXPECT_EQ(fMain->Levels()[0], DIFFICULTY_CUSTOM);
}

// Of the typed characters only 1 and 2 get through. Selecting everything first makes them replace
// the initial 8, so the field reads exactly "12".
TEST_F(CustomWindowTest, OnlyDigitsCanBeTyped)
{
	DialogTest::ClickView(Field("width")->TextView());
	DialogTest::Screen()->PressKey('a', B_COMMAND_KEY);	// select all
	DialogTest::Screen()->TypeText("x1 -+.;/:~A2");
	ASSERT_TRUE(DialogTest::Screen()->WaitUntilIdle());
	EXPECT_STREQ(FieldText("width").String(), "12");
}

TEST_F(CustomWindowTest, EscapeClosesWithoutStoringAndShiftEscapeDoesNot)
{
	// Differs from the stored 8, so the last check would notice if Escape stored the entry.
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

// OK is measured from the window's corner and Cancel from OK's left edge. Edges are inclusive, so
// a difference of 10 between the two buttons leaves nine free columns.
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
	EXPECT_EQ(ok->Frame().top, Field("mines")->Frame().bottom + 10);
}

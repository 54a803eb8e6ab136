// The mine counter: three LED digits from the theme, capped at 999.
#include "GameHarness.h"
#include "GameThemeFixture.h"
#include "GameWidgetWindow.h"

#include <memory>

using GamePixels::Shows;

// SetUp() only resets the globals. The window is made by StartWithCounter(), which each test calls
// itself, so that a theme can be written to disk first.
class CounterViewTest : public testing::Test {
protected:
	void SetUp() override
	{
		ResetGlobals();
	}

	void StartWithCounter()
	{
		fGame.StartBare();
		fWindow = new GameWidgetWindow();
		fCounter = new CounterView();
		// ShowsDigits() looks for the digits at this same position, so the two must change
		// together.
		fCounter->MoveTo(20, 10);
		fWindow->AddChild(fCounter);
		fWindow->Show();
		fGame.Idle();
	}

	void TearDown() override { fGame.Stop(); }

	// Whether the counter on screen shows these three digits.
	bool ShowsDigits(const char* digits)
	{
		fGame.Idle();
		std::unique_ptr<BBitmap> grab(fGame.Display()->GrabWindow(fWindow));
		return grab != nullptr && GamePixels::ShowsDigits(grab.get(), 20, 10, digits);
	}

	GameHarness fGame;
	GameWidgetWindow* fWindow = NULL;
	CounterView* fCounter = NULL;
};

// The digits are 13 wide and start 12 apart, so each covers one column of the one before: 12 + 12
// + 13 = 37 columns, or a right edge of 36.
TEST_F(CounterViewTest, SizedForThreeOverlappingDigits)
{
	StartWithCounter();
	BAutolock lock(fWindow);
	EXPECT_EQ(fCounter->Bounds(), BRect(0, 0, 36, 22));
	EXPECT_EQ(fCounter->GetCount(), 0);
}

// What is set, what GetCount() then returns, and what is shown. Above 999 the stored count is
// capped as well as the digits: 1000 is kept as 999.
struct CountCase {
	uint16		count;
	uint16		stored;
	const char*	digits;
};

class CounterViewCountTest : public CounterViewTest,
	public testing::WithParamInterface<CountCase> {
};

TEST_P(CounterViewCountTest, ShowsTheCountAtOnce)
{
	StartWithCounter();
	const CountCase& test = GetParam();
	fWindow->Call([&]() { fCounter->SetCount(test.count); });
	EXPECT_TRUE(ShowsDigits(test.digits)) << test.count;
	BAutolock lock(fWindow);
	EXPECT_EQ(fCounter->GetCount(), test.stored);
}

INSTANTIATE_TEST_SUITE_P(Counts, CounterViewCountTest, testing::Values(
	CountCase{0, 0, "000"}, CountCase{7, 7, "007"}, CountCase{42, 42, "042"},
	CountCase{999, 999, "999"}, CountCase{1000, 999, "999"}, CountCase{65535, 999, "999"}));

TEST_F(CounterViewTest, DrawsWithoutWaitingForAnUpdate)
{
	StartWithCounter();
	// Drawn from inside the handler: the pixels are there before any update cycle.
	std::unique_ptr<BBitmap> during;
	fWindow->Call([&]() {
		fCounter->SetCount(123);
		during.reset(fGame.Display()->GrabWindow(fWindow));
	});
	fGame.Idle();
	ASSERT_NE(during, nullptr);
	BBitmap** leds = gGameStyle->LEDSprites();
	// The first digit is compared over 12 columns only, as the next one starts at 32 and covers
	// its 13th. The last, at 20 + 2 * 12 = 44, is compared over all 13.
	EXPECT_TRUE(Shows(during.get(), 20, 10, leds[1], 12));
	EXPECT_TRUE(Shows(during.get(), 44, 10, leds[3], 13));
}

TEST_F(CounterViewTest, ThemeChangeResizesAndRedrawsInTheNewDigits)
{
	GameThemeFixture themes;
	std::string folder = themes.AddTheme("Wide");
	GameThemeFixture::WriteFullTheme(folder, 24, 24, 24, 20, 30, make_color(0, 90, 200));
	StartWithCounter();

	fWindow->Call([&]() {
		fCounter->SetCount(58);
		// The style has to change before the counter is told, so that it takes its size from the
		// new digits. They are 20 by 30 and overlap by one column: 19 + 19 + 20 = 58 columns, a
		// right edge of 57.
		gGameStyle->SetStyle("Wide");
		fCounter->StyleChanged();
	});
	fGame.Idle();
	{
		BAutolock lock(fWindow);
		EXPECT_EQ(fCounter->Bounds(), BRect(0, 0, 57, 29));
		EXPECT_EQ(fCounter->GetCount(), 58);
	}
	EXPECT_TRUE(ShowsDigits("058"));
}

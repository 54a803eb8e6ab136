// The game timer: one tick a second from a message runner on the manual timer clock.
#include "GameHarness.h"
#include "GameWidgetWindow.h"

#include <memory>


class TimerViewTest : public testing::Test {
protected:
	void SetUp() override
	{
		ResetGlobals();
		fGame.StartBare();
		fWindow = new GameWidgetWindow();
		fTimer = new TimerView();
		fTimer->MoveTo(10, 10);
		fWindow->AddChild(fTimer);
		fWindow->Show();
		fGame.Idle();
	}

	void TearDown() override { fGame.Stop(); }

	void Set(TimerState state)
	{
		fWindow->Call([this, state]() { fTimer->SetState(state); });
		fGame.Idle();
	}

	void SetTime(uint16 time)
	{
		fWindow->Call([this, time]() { fTimer->SetTime(time); });
		fGame.Idle();
	}

	void Advance(bigtime_t microseconds)
	{
		fGame.Clock().Advance(microseconds);
		fGame.Idle();
	}

	uint16 Time()
	{
		BAutolock lock(fWindow);
		return fTimer->GetTime();
	}

	int32 Presents()
	{
		fGame.Idle();
		BPrivate::HeadlessSurfaceInfo info;
		fGame.Display()->GetSurfaceInfo(fWindow, &info);
		return info.presents;
	}

	bool ShowsDigits(const char* digits)
	{
		fGame.Idle();
		std::unique_ptr<BBitmap> grab(fGame.Display()->GrabWindow(fWindow));
		return grab != nullptr && GamePixels::ShowsDigits(grab.get(), 10, 10, digits);
	}

	GameHarness fGame;
	GameWidgetWindow* fWindow = NULL;
	TimerView* fTimer = NULL;
};

TEST_F(TimerViewTest, StartsStoppedAtZero)
{
	BAutolock lock(fWindow);
	EXPECT_EQ(fTimer->GetState(), TIMER_STOP);
	EXPECT_EQ(fTimer->GetTime(), 0);
	EXPECT_EQ(fTimer->Bounds(), BRect(0, 0, 36, 22));
}

TEST_F(TimerViewTest, CountsOneSecondPerTick)
{
	Set(TIMER_START);
	Advance(999999);
	EXPECT_EQ(Time(), 0);
	Advance(1);
	EXPECT_EQ(Time(), 1);
	Advance(4000000);
	EXPECT_EQ(Time(), 5);
	EXPECT_TRUE(ShowsDigits("005"));
}

TEST_F(TimerViewTest, ResetShowsZeroAtOnceAndStopsTheTicks)
{
	Set(TIMER_START);
	Advance(12000000);
	ASSERT_EQ(Time(), 12);
	Set(TIMER_RESET);
	EXPECT_EQ(Time(), 0);
	EXPECT_TRUE(ShowsDigits("000"));
	Advance(5000000);
	EXPECT_EQ(Time(), 0);
	BAutolock lock(fWindow);
	EXPECT_EQ(fTimer->GetState(), TIMER_RESET);
}

TEST_F(TimerViewTest, StopsAt999WithoutRedrawing)
{
	SetTime(998);
	Set(TIMER_START);
	Advance(1000000);
	EXPECT_EQ(Time(), 999);
	EXPECT_TRUE(ShowsDigits("999"));
	int32 before = Presents();
	Advance(3000000);
	EXPECT_EQ(Time(), 999);
	EXPECT_EQ(Presents(), before);
}

TEST_F(TimerViewTest, StopLosesTheFractionAndStartBeginsANewSecond)
{
	Set(TIMER_START);
	Advance(2600000);
	ASSERT_EQ(Time(), 2);
	Set(TIMER_STOP);
	Advance(10000000);
	EXPECT_EQ(Time(), 2);
	EXPECT_TRUE(ShowsDigits("002"));

	Set(TIMER_START);
	Advance(600000);
	EXPECT_EQ(Time(), 2);
	Advance(400000);
	EXPECT_EQ(Time(), 3);
}

TEST_F(TimerViewTest, StartingTwiceStillTicksOncePerSecond)
{
	Set(TIMER_START);
	Advance(500000);
	Set(TIMER_START);
	Advance(500000);
	EXPECT_EQ(Time(), 0);
	Advance(500000);
	EXPECT_EQ(Time(), 1);
	Advance(3000000);
	EXPECT_EQ(Time(), 4);
}

TEST_F(TimerViewTest, SetTimeShowsOnlyAfterTheNextState)
{
	Set(TIMER_STOP);
	int32 before = Presents();
	SetTime(500);
	EXPECT_EQ(Time(), 500);
	EXPECT_EQ(Presents(), before);
	EXPECT_TRUE(ShowsDigits("000"));
	Set(TIMER_STOP);
	EXPECT_TRUE(ShowsDigits("500"));
}

TEST_F(TimerViewTest, NoTickAfterTheViewIsGone)
{
	Set(TIMER_START);
	Advance(1000000);
	fWindow->Call([this]() {
		fTimer->RemoveSelf();
		delete fTimer;
		fTimer = NULL;
	});
	fGame.Idle();
	// A tick for the deleted view would reach freed memory (caught by the sanitizers) or
	// leave the window stuck.
	fGame.Clock().Advance(5000000);
	EXPECT_TRUE(fGame.Idle());
	EXPECT_TRUE(fWindow->Lock());
	fWindow->Unlock();
}

// The game timer: one tick a second from a message runner on the manual timer clock.
#include "GameHarness.h"
#include "GameWidgetWindow.h"

#include <memory>
#include <vector>


// Drives a TimerView in a window of its own, with the application and theme running but no main
// window. Tests change the view through the window's Call, move the manual clock with Advance, and
// let the game go idle before they read anything, so no result depends on real time. Reads of the
// view's members take the window lock, while drawing is judged from the display's present count
// and grabbed pixels. Table-driven scripts cover counting; the single tests cover the limit,
// redrawing and deletion.
class TimerViewTest : public testing::Test {
protected:
	void SetUp() override
	{
		ResetGlobals();
		fGame.StartBare();
		fWindow = new GameWidgetWindow();
		fTimer = new TimerView();
		// ShowsDigits looks for the digits at this same offset, so the two must change together.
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
		// Drawing still under way has to land first, or it would be counted in a later reading and
		// look like a new redraw.
		fGame.Idle();
		BPrivate::HeadlessSurfaceInfo info;
		fGame.Display()->GetSurfaceInfo(fWindow, &info);
		return info.presents;
	}

	bool ShowsDigits(const char* digits)
	{
		fGame.Idle();
		// The grabbed bitmap belongs to the caller; a failed grab counts as digits not shown.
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
	// BRect edges are inclusive, so this is 37 by 23 pixels.
	EXPECT_EQ(fTimer->Bounds(), BRect(0, 0, 36, 22));
}

// A timer script: states set and clock moves, each followed by the time the view holds
// (and, where given, the digits it shows), and the state it is left in.
struct TimerStep {
	enum Kind { kSet, kAdvance };
	Kind		kind;
	int64		value;		// a TimerState, or microseconds
	int32		time;		// after the step, or -1: not checked
	const char*	digits;		// shown after the step, or NULL: not checked
};

struct TimerScript {
	const char*				name;
	std::vector<TimerStep>	steps;
	TimerState				finalState;
};

class TimerScriptTest : public TimerViewTest, public testing::WithParamInterface<TimerScript> {
};

TEST_P(TimerScriptTest, HoldsTheTimeEachStepLeaves)
{
	const TimerScript& script = GetParam();
	for (size_t i = 0; i < script.steps.size(); i++) {
		const TimerStep& step = script.steps[i];
		SCOPED_TRACE(testing::Message() << "step " << i);
		if (step.kind == TimerStep::kSet)
			Set(static_cast<TimerState>(step.value));
		else
			Advance(step.value);
		if (step.time >= 0) {
			EXPECT_EQ(Time(), step.time);
		}
		if (step.digits != NULL) {
			EXPECT_TRUE(ShowsDigits(step.digits));
		}
	}
	// Locked only after the last step, because the window needs its own lock to handle what Set
	// and Advance cause.
	BAutolock lock(fWindow);
	EXPECT_EQ(fTimer->GetState(), script.finalState);
}

const TimerStep::Kind kSet = TimerStep::kSet;
const TimerStep::Kind kAdvance = TimerStep::kAdvance;

// In the stop script, 2.6 s gives two ticks and drops 0.6 s; a kept fraction would make the next
// 0.6 s reach 3. In the last script, the second start at 0.5 s begins a new second, so the time is
// still 0 at 1.0 s and becomes 1 at 1.5 s. Names become part of the test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, TimerScriptTest, testing::Values(
	TimerScript{"CountsOneSecondPerTick", {
		{kSet, TIMER_START, -1, NULL},
		{kAdvance, 999999, 0, NULL},
		{kAdvance, 1, 1, NULL},
		{kAdvance, 4000000, 5, "005"}}, TIMER_START},
	TimerScript{"ResetShowsZeroAtOnceAndStopsTheTicks", {
		{kSet, TIMER_START, -1, NULL},
		{kAdvance, 12000000, 12, NULL},
		{kSet, TIMER_RESET, 0, "000"},
		{kAdvance, 5000000, 0, NULL}}, TIMER_RESET},
	TimerScript{"StopLosesTheFractionAndStartBeginsANewSecond", {
		{kSet, TIMER_START, -1, NULL},
		{kAdvance, 2600000, 2, NULL},
		{kSet, TIMER_STOP, -1, NULL},
		{kAdvance, 10000000, 2, "002"},
		{kSet, TIMER_START, -1, NULL},
		{kAdvance, 600000, 2, NULL},
		{kAdvance, 400000, 3, NULL}}, TIMER_START},
	TimerScript{"StartingTwiceStillTicksOncePerSecond", {
		{kSet, TIMER_START, -1, NULL},
		{kAdvance, 500000, -1, NULL},
		{kSet, TIMER_START, -1, NULL},
		{kAdvance, 500000, 0, NULL},
		{kAdvance, 500000, 1, NULL},
		{kAdvance, 3000000, 4, NULL}}, TIMER_START}),
	[](const testing::TestParamInfo<TimerScript>& param) { return param.param.name; });

TEST_F(TimerViewTest, StopsAt999WithoutRedrawing)
{
	// One tick short of the limit; starting keeps this value, so a single second reaches 999.
	SetTime(998);
	Set(TIMER_START);
	Advance(1000000);
	EXPECT_EQ(Time(), 999);
	EXPECT_TRUE(ShowsDigits("999"));
	int32 before = Presents();
	Advance(3000000);
	EXPECT_EQ(Time(), 999);
	// An equal count proves that three more seconds presented nothing, not merely that the same
	// digits were drawn again.
	EXPECT_EQ(Presents(), before);
}

TEST_F(TimerViewTest, SetTimeShowsOnlyAfterTheNextState)
{
	Set(TIMER_STOP);
	int32 before = Presents();
	SetTime(500);
	EXPECT_EQ(Time(), 500);
	EXPECT_EQ(Presents(), before);
	EXPECT_TRUE(ShowsDigits("000"));
	// The state is the same as before, yet setting it again brings the stored time to the screen.
	Set(TIMER_STOP);
	EXPECT_TRUE(ShowsDigits("500"));
}

TEST_F(TimerViewTest, NoTickAfterTheViewIsGone)
{
	Set(TIMER_START);
	Advance(1000000);
	// The view is detached before it is deleted, with its timer still running, which is the case
	// under test.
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
	// Getting the lock shows that the window is still alive and not stuck in a tick.
	EXPECT_TRUE(fWindow->Lock());
	fWindow->Unlock();
}

// Signals that end a session become a quit request through the application's normal path.
// Signal dispositions belong to the whole process, so these tests have a program of their own.
#include <Application.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

class SignalledApp : public BApplication {
public:
	SignalledApp() : BApplication("application/x-vnd.test-signals") {}

	void ReadyToRun() override
	{
		if (fOnReady)
			fOnReady();
	}

	bool QuitRequested() override
	{
		fAsked++;
		return BApplication::QuitRequested();
	}

	std::function<void()> fOnReady;
	int fAsked = 0;
};


void (*HandlerOf(int number))(int)
{
	struct sigaction action;
	sigaction(number, NULL, &action);
	return action.sa_handler;
}


struct SignalCase {
	const char*	name;
	int			number;
};

class QuitSignalTest : public testing::TestWithParam<SignalCase> {};

}	// namespace


TEST_P(QuitSignalTest, TheSignalAsksTheApplicationToQuitAndRunReturns)
{
	const SignalCase& signal = GetParam();
	ASSERT_EQ(HandlerOf(signal.number), SIG_DFL);
	{
		SignalledApp app;
		app.fOnReady = [&signal] { raise(signal.number); };
		app.Run();
		EXPECT_EQ(app.fAsked, 1) << signal.name;
	}
	// Given back with the application: the next one starts from the same place.
	EXPECT_EQ(HandlerOf(signal.number), SIG_DFL) << signal.name;
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest, testing::Values(
	SignalCase{"SIGTERM", SIGTERM},
	SignalCase{"SIGINT", SIGINT},
	SignalCase{"SIGHUP", SIGHUP}),
	[](const testing::TestParamInfo<SignalCase>& param) {
		return std::string(param.param.name);
	});


TEST(QuitSignalsTest, ASignalIgnoredWhenTheApplicationStartsStaysIgnored)
{
	signal(SIGHUP, SIG_IGN);
	{
		SignalledApp app;
		void (*whileRunning)(int) = NULL;
		void (*termWhileRunning)(int) = NULL;
		app.fOnReady = [&] {
			whileRunning = HandlerOf(SIGHUP);
			termWhileRunning = HandlerOf(SIGTERM);
			raise(SIGHUP);
			be_app->PostMessage(B_QUIT_REQUESTED);
		};
		app.Run();
		EXPECT_EQ(whileRunning, SIG_IGN);
		EXPECT_NE(termWhileRunning, SIG_DFL);
		EXPECT_NE(termWhileRunning, SIG_IGN);
	}
	EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
	signal(SIGHUP, SIG_DFL);
}

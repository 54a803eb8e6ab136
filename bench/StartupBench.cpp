// Start-up to the first frame: from constructing the application (theme scan and load,
// settings, the main window and its views) until the main window's pixels reach the
// headless display.
#include <Application.h>
#include <HeadlessDisplay.h>
#include <OS.h>
#include <Window.h>

#include "App.h"
#include "GameStyle.h"
#include "GameWindowDriver.h"
#include "Globals.h"
#include "MainWindow.h"
#include "TestEnvironment.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <future>
#include <thread>

namespace {

using GameWindowDriver::FindMainWindow;

void
BM_StartupToFirstFrame(benchmark::State& state)
{
	for (auto _ : state) {
		std::promise<void> ready;
		std::thread loop([&ready]() {
			App app;
			ready.set_value();
			app.Run();
		});
		ready.get_future().wait();

		// Polled finely: the first present follows the window's first update.
		BPrivate::HeadlessSurfaceInfo info;
		while (true) {
			MainWindow* window = FindMainWindow();
			if (window != NULL && BPrivate::Headless()->GetSurfaceInfo(window, &info)
				&& info.presents > 0)
				break;
			snooze(50);
		}

		state.PauseTiming();
		be_app->PostMessage(B_QUIT_REQUESTED);
		loop.join();
		delete gGameStyle;
		gGameStyle = NULL;
		state.ResumeTiming();
	}
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}	// namespace


int
main(int argc, char** argv)
{
	setenv("TALVANE_DISPLAY", "headless", 1);
	setenv("TALVANE_AUDIO", "record", 0);
	// Never the player's own settings and themes.
	TestEnvironment::IsolateFolders();

	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();

	TestEnvironment::CleanUp();
	return 0;
}

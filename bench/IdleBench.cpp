// What the game costs while the player thinks: its main window shown on the SDL display, the
// game's one-second timer running, nothing else happening. Reports the process's CPU time over
// a few seconds as a share of one core (the aim is under 1%), the context switches per second,
// and which threads the time went to. Needs a display (run it under Xvfb); without one it says
// so and does nothing. On Wayland: tools/on_sway.sh build/release/bench/bench_IdleBench.
//
// Cases: without the timer, with it, and with it after a click sound opened the audio device
// and the quiet time that follows closed it again (TALVANE_AUDIO and SDL_AUDIODRIVER are left
// as the caller set them for that one).

#include <Application.h>
#include <Autolock.h>
#include <Handler.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

#include <DisplayBackend.h>
#include <SoundMixer.h>

#include "FieldViewTestAccess.h"
#include "GameTestAccess.h"
#include "App.h"
#include "FieldView.h"
#include "GameStyle.h"
#include "Globals.h"
#include "GameWindowDriver.h"
#include "RealDisplay.h"
#include "MainWindow.h"
#include "TimerView.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

typedef std::chrono::steady_clock Clock;

const double kIdleSeconds = 3.0;


using GameWindowDriver::ClickTile;
using GameWindowDriver::Settle;


double
ProcessCPUSeconds()
{
	rusage usage;
	getrusage(RUSAGE_SELF, &usage);
	return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec
		+ usage.ru_stime.tv_usec / 1e6;
}


long
ContextSwitches()
{
	rusage usage;
	getrusage(RUSAGE_SELF, &usage);
	return usage.ru_nvcsw + usage.ru_nivcsw;
}


// CPU time of each thread now alive, in nanoseconds (from schedstat), keyed by
// "name[tid]".
std::map<std::string, double>
ThreadCPU()
{
	std::map<std::string, double> threads;
	DIR* tasks = opendir("/proc/self/task");
	if (tasks == nullptr)
		return threads;
	while (dirent* entry = readdir(tasks)) {
		if (entry->d_name[0] == '.')
			continue;
		std::string folder = std::string("/proc/self/task/") + entry->d_name;
		std::ifstream stat(folder + "/schedstat");
		double nanoseconds = 0;
		if (!(stat >> nanoseconds))
			continue;
		std::string name;
		std::ifstream comm(folder + "/comm");
		std::getline(comm, name);
		if (atoi(entry->d_name) == getpid())
			name += " (main)";
		threads[name + "[" + entry->d_name + "]"] = nanoseconds;
	}
	closedir(tasks);
	return threads;
}


uint16
ShownTime()
{
	BAutolock lock(GameWindowDriver::Window());
	return GameTestAccess::Timer(GameWindowDriver::Window())->GetTime();
}


void
BM_IdleWindow(benchmark::State& state)
{
	bool timer = state.range(0) != 0;
	bool sound = state.range(1) != 0;

	BMessage newGame(M_NEW_GAME);
	GameWindowDriver::Window()->PostMessage(&newGame);
	Settle();
	{
		BAutolock lock(GameWindowDriver::Window());
		gPlaySounds = sound;
		// A mine beside the tile pressed: the press opens that one tile and the game goes on.
		FieldViewTestAccess::Lay(GameTestAccess::Field(GameWindowDriver::Window()),
			{ "........", "........", "..*.....", "........", "........", "........",
				"........", "........" });
	}
	// The first press starts the timer (and, with sounds on, plays the click).
	if (timer) {
		ClickTile(3, 3);
		BAutolock lock(GameWindowDriver::Window());
		if (GameTestAccess::Timer(GameWindowDriver::Window())->GetState() != TIMER_START
			|| gGameState != GAME_IN_PROGRESS) {
			state.SkipWithError("the press did not start the game's timer");
			return;
		}
	}
	// The player thinks longer than the quiet time after a sound.
	if (sound) {
		if (!BPrivate::AudioDeviceInUse()) {
			state.SkipWithError("the press played no sound");
			return;
		}
		bigtime_t deadline = system_time() + 10000000;
		while (BPrivate::AudioDeviceInUse() && system_time() < deadline)
			snooze(10000);
		if (BPrivate::AudioDeviceInUse()) {
			state.SkipWithError("the audio device stayed open with nothing to play");
			return;
		}
	}
	// Past start-up work and the first tick before anything is counted.
	snooze(1200000);

	double percent = 0;
	double switches = 0;
	int32 ticks = 0;
	for (auto _ : state) {
		std::map<std::string, double> threadsBefore = ThreadCPU();
		uint16 shownBefore = ShownTime();
		long switchesBefore = ContextSwitches();
		double cpuBefore = ProcessCPUSeconds();
		Clock::time_point start = Clock::now();

		std::this_thread::sleep_for(std::chrono::duration<double>(kIdleSeconds));

		double cpu = ProcessCPUSeconds() - cpuBefore;
		double wall = std::chrono::duration<double>(Clock::now() - start).count();
		long switched = ContextSwitches() - switchesBefore;
		ticks = ShownTime() - shownBefore;
		std::map<std::string, double> threadsAfter = ThreadCPU();

		state.SetIterationTime(wall);
		percent = cpu / wall * 100;
		switches = switched / wall;
		fprintf(stderr, "CPU by thread, timer %s, sounds %s:\n", timer ? "on" : "off",
			sound ? "on" : "off");
		for (const auto& [name, after] : threadsAfter) {
			auto found = threadsBefore.find(name);
			double used = after - (found != threadsBefore.end() ? found->second : 0);
			if (used > 0)
				fprintf(stderr, "  %-32s %7.3f%% of a core\n", name.c_str(),
					used / 1e9 / wall * 100);
		}
	}
	if (timer && ticks < 2) {
		state.SkipWithError("the game's timer did not run");
		return;
	}
	state.counters["cpu_percent_of_core"] = percent;
	state.counters["switches_per_s"] = switches;
	state.counters["timer_ticks"] = ticks;
	state.counters["threads"] = static_cast<double>(ThreadCPU().size());
}
// Sounds last: the audio subsystem, once up, stays up for the process.
BENCHMARK(BM_IdleWindow)->ArgNames({"timer", "sound"})->Args({0, 0})->Args({1, 0})
	->Args({1, 1})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}	// namespace


int
main(int argc, char** argv)
{
	const char* display = ChooseRealDisplay("IdleBench");
	if (display == nullptr)
		return 0;
	if (strcmp(BPrivate::Display()->Name(), display) != 0) {
		printf("IdleBench: the %s display could not be opened; skipped.\n", display);
		return 0;
	}

	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;

	// The window's first activation arrives soon after it shows, and an activation change
	// pauses a running game: let it come before the timer is started.
	return GameWindowDriver::RunBesideTheGame(200000);
}

// Compares two ways of playing the first sound in a process that has SDL's video up, as the
// game has: our own mixer (libvorbisfile and an SDL audio callback), and SDL2_mixer loaded
// with dlopen at that moment. For each it reports how long the play call blocks its thread,
// how long until the sound reaches SDL's disk driver, and the peak memory before and after.
// A third row is our mixer's sound after a quiet time closed the device: it opens again, and
// the samples are already decoded.
//   floor_first_sound <sound file> [runs, default 9]
// Each run is a fresh process (the program runs itself), taking the three ways in turn.

#include <Entry.h>
#include <OS.h>
#include <PlaySound.h>
#include <SoundMixer.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

double
Now()
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}


double
PeakMegabytes()
{
	std::ifstream status("/proc/self/status");
	std::string line;
	while (std::getline(status, line)) {
		if (line.rfind("VmHWM:", 0) == 0)
			return std::atof(line.c_str() + 6) / 1024;
	}
	return 0;
}


// Waits until the disk driver's file holds a sample that is not silence.
bool
WaitForSound(const std::string& file, double deadline)
{
	while (Now() < deadline) {
		std::ifstream mix(file, std::ios::binary);
		std::string bytes((std::istreambuf_iterator<char>(mix)), std::istreambuf_iterator<char>());
		if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return c != 0; }))
			return true;
		usleep(200);
	}
	return false;
}


bool
PlayWithMixer(const char* path)
{
	void* mixer = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
	if (mixer == nullptr)
		return false;
	auto init = reinterpret_cast<int (*)(int)>(dlsym(mixer, "Mix_Init"));
	auto open = reinterpret_cast<int (*)(int, Uint16, int, int)>(dlsym(mixer, "Mix_OpenAudio"));
	auto load = reinterpret_cast<void* (*)(SDL_RWops*, int)>(dlsym(mixer, "Mix_LoadWAV_RW"));
	auto play = reinterpret_cast<int (*)(int, void*, int, int)>(
		dlsym(mixer, "Mix_PlayChannelTimed"));
	if (init == nullptr || open == nullptr || load == nullptr || play == nullptr)
		return false;
	if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
		return false;
	init(0x10);	// MIX_INIT_OGG
	if (open(44100, AUDIO_S16SYS, 2, 1024) != 0)
		return false;
	void* chunk = load(SDL_RWFromFile(path, "rb"), 1);
	return chunk != nullptr && play(-1, chunk, 0, -1) >= 0;
}


bool
PlayWithOwnMixer(const char* path)
{
	entry_ref ref;
	return get_ref_for_path(path, &ref) == B_OK && play_sound(&ref, true, false, true) > 0;
}


int
RunOnce(const char* way, const char* path, const std::string& mixFile)
{
	setenv("SDL_AUDIODRIVER", "disk", 1);
	setenv("SDL_DISKAUDIOFILE", mixFile.c_str(), 1);
	unsetenv("TALVANE_AUDIO");
	SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
		return 1;
	SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
	bool mixer = std::strcmp(way, "mixer") == 0;
	std::string heardIn = mixFile;
	if (std::strcmp(way, "again") == 0) {
		// The same sound once before, then the device closed; the file it opens into next.
		BPrivate::SetAudioQuietTime(100000);
		if (!PlayWithOwnMixer(path) || !WaitForSound(mixFile, Now() + 5000))
			return 1;
		for (double deadline = Now() + 5000; BPrivate::AudioDeviceInUse(); usleep(1000)) {
			if (Now() > deadline)
				return 1;
		}
		heardIn = mixFile + ".again";
		setenv("SDL_DISKAUDIOFILE", heardIn.c_str(), 1);
	}
	double before = PeakMegabytes();
	double start = Now();
	if (!(mixer ? PlayWithMixer(path) : PlayWithOwnMixer(path)))
		return 1;
	double returned = Now();
	if (!WaitForSound(heardIn, start + 5000))
		return 1;
	double heard = Now();
	usleep(300000);
	std::printf("%f %f %f %f\n", returned - start, heard - start, before, PeakMegabytes());
	SDL_DestroyWindow(window);
	return 0;
}

}	// namespace


int
main(int argc, char** argv)
{
	if (argc == 5 && std::strcmp(argv[1], "--once") == 0)
		return RunOnce(argv[2], argv[3], argv[4]);
	if (argc < 2) {
		std::fprintf(stderr, "usage: %s <sound file> [runs]\n", argv[0]);
		return 1;
	}
	int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
	char scratch[] = "/tmp/first-sound.XXXXXX";
	if (mkdtemp(scratch) == nullptr)
		return 1;
	std::map<std::string, std::vector<std::vector<double>>> results;
	for (int run = 0; run < runs; run++) {
		for (const char* way : {"own", "mixer", "again"}) {
			std::string mixFile = std::string(scratch) + "/" + way + std::to_string(run);
			std::string command = std::string("'") + argv[0] + "' --once " + way + " '"
				+ argv[1] + "' '" + mixFile + "' 2>/dev/null";
			FILE* output = popen(command.c_str(), "r");
			double figures[4];
			bool ok = output != nullptr && std::fscanf(output, "%lf %lf %lf %lf", &figures[0],
				&figures[1], &figures[2], &figures[3]) == 4;
			if (output != nullptr)
				pclose(output);
			unlink(mixFile.c_str());
			unlink((mixFile + ".again").c_str());
			if (!ok) {
				std::fprintf(stderr, "the %s run failed (SDL2_mixer needs libsdl2-mixer-2.0-0)\n",
					way);
				return 1;
			}
			results[way].push_back(std::vector<double>(figures, figures + 4));
		}
	}
	rmdir(scratch);
	std::printf("medians of %d runs       play call  first sound  VmHWM before  after\n", runs);
	for (const char* way : {"own", "mixer", "again"}) {
		std::vector<std::vector<double>>& rows = results[way];
		double median[4];
		for (int column = 0; column < 4; column++) {
			std::vector<double> values;
			for (const std::vector<double>& row : rows)
				values.push_back(row[size_t(column)]);
			std::sort(values.begin(), values.end());
			median[column] = values[values.size() / 2];
		}
		const char* name = std::strcmp(way, "own") == 0 ? "own mixer (vorbisfile)"
			: std::strcmp(way, "mixer") == 0 ? "SDL2_mixer by dlopen" : "own, after quiet time";
		std::printf("%-22s %7.2f ms  %8.2f ms  %9.1f MB  %5.1f MB\n", name, median[0],
			median[1], median[2], median[3]);
	}
	return 0;
}

#include <ComposeCache.h>
#include <DisplayBackend.h>
#include <DisplayScale.h>
#include <FontWarmUp.h>
#include <HeadlessDisplay.h>
#include <SDLDisplay.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <mutex>
#include <unistd.h>

namespace BPrivate {

namespace {

std::mutex sLock;
std::atomic<DisplayBackend*> sOverride{nullptr};
std::atomic<DisplayBackend*> sDefault{nullptr};


bool
HeadlessChosen()
{
	const char* choice = getenv("TALVANE_DISPLAY");
	return choice != nullptr && strcmp(choice, "headless") == 0;
}


// Once, before any other thread of ours exists.
void
PrepareForSDL()
{
	// Every thread of ours would otherwise get a malloc arena of its own, each keeping its
	// freed pages; the game's few threads allocate little, so one arena is enough and
	// saves 0.2-0.4 MB of peak memory.
	mallopt(M_ARENA_MAX, 1);
	// Changes the environment, so it comes before the helper thread below and SDL's own.
	UseComposeCache();
	// Fonts, then the window icon, get ready on a helper thread while SDL connects to the X
	// server: it finishes a few milliseconds before SDL does.
	StartFontWarmUp(PrepareSDLDisplay);
}


DisplayBackend*
ChooseBackend()
{
	if (HeadlessChosen())
		return new HeadlessDisplay(1024, 768, DisplayScaleFromEnvironment(nullptr));

	StartDisplayWarmUp();
	if (DisplayBackend* backend = CreateSDLDisplay())
		return backend;
	// A game nobody can see would run for ever: stop here, before anything is loaded or
	// saved. The reason is on standard error already; other threads may be running, so
	// nothing is torn down.
	fflush(stdout);
	_exit(1);
}

}	// namespace


DisplayBackend*
Display()
{
	if (DisplayBackend* backend = sOverride.load(std::memory_order_acquire))
		return backend;
	if (DisplayBackend* backend = sDefault.load(std::memory_order_acquire))
		return backend;

	std::lock_guard<std::mutex> lock(sLock);
	if (DisplayBackend* backend = sOverride.load(std::memory_order_acquire))
		return backend;
	DisplayBackend* backend = sDefault.load(std::memory_order_acquire);
	if (backend == nullptr) {
		// Made once and kept for the life of the process.
		backend = ChooseBackend();
		sDefault.store(backend, std::memory_order_release);
	}
	return backend;
}


void
StartDisplayWarmUp()
{
	static std::once_flag sDone;
	std::call_once(sDone, []() {
		if (sOverride.load(std::memory_order_acquire) == nullptr && !HeadlessChosen())
			PrepareForSDL();
	});
}


void
SetDisplay(DisplayBackend* backend)
{
	std::lock_guard<std::mutex> lock(sLock);
	sOverride.store(backend, std::memory_order_release);
}


HeadlessDisplay*
Headless()
{
	return dynamic_cast<HeadlessDisplay*>(Display());
}

}	// namespace BPrivate

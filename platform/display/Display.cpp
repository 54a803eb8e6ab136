/*
 * Hands out the display backend of the process. An override from SetDisplay() wins; otherwise the
 * first Display() call opens the default through the registered opener, which must be set by then.
 * Later calls only read atomics, while sLock keeps two threads from opening at once.
 */
#include <DisplayBackend.h>

#include <Debug.h>
#include <MainLoop.h>

#include <atomic>
#include <mutex>

namespace BPrivate {

namespace {

std::mutex sLock;
std::atomic<DisplayBackend*> sOverride{nullptr};
std::atomic<DisplayBackend*> sDefault{nullptr};
std::atomic<const DisplayOpener*> sOpener{nullptr};


void
OpenDisplay()
{
	Display();
}


const ApplicationDisplay kApplicationDisplay = { &StartDisplayWarmUp, &OpenDisplay };

}	// namespace


void
SetDisplayOpener(const DisplayOpener* opener)
{
	sOpener.store(opener, std::memory_order_release);
	SetApplicationDisplay(opener != nullptr ? &kApplicationDisplay : nullptr);
}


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
		const DisplayOpener* opener = sOpener.load(std::memory_order_acquire);
		if (opener == nullptr)
			debugger("Display(): the program links no display");
		// Runs with sLock held, as does open(): neither may call back into Display() or
		// SetDisplay(), since the mutex is not recursive.
		StartDisplayWarmUp();
		// Made once and kept for the life of the process.
		backend = opener->open();
		sDefault.store(backend, std::memory_order_release);
	}
	return backend;
}


void
StartDisplayWarmUp()
{
	static std::once_flag sDone;
	// The flag is spent even when no opener is set or an override is active; later calls then do
	// nothing.
	std::call_once(sDone, []() {
		const DisplayOpener* opener = sOpener.load(std::memory_order_acquire);
		if (sOverride.load(std::memory_order_acquire) == nullptr && opener != nullptr
			&& opener->warmUp != nullptr)
			opener->warmUp();
	});
}


void
SetDisplay(DisplayBackend* backend)
{
	std::lock_guard<std::mutex> lock(sLock);
	// Null brings the default back.
	sOverride.store(backend, std::memory_order_release);
}

}	// namespace BPrivate

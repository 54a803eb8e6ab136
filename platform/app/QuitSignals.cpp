#include <QuitSignals.h>

#include <AppDefs.h>
#include <Messenger.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace BPrivate {

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
const int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

std::atomic<int> sWriteEnd{-1};

std::mutex sLock;
BMessenger sTarget;
bool sInstalled = false;
struct sigaction sPrevious[kSignalCount];


extern "C" void
OnQuitSignal(int number)
{
	// Only what is safe in a handler: one write, errno kept as it was.
	int saved = errno;
	char byte = static_cast<char>(number);
	ssize_t written = write(sWriteEnd.load(std::memory_order_relaxed), &byte, 1);
	(void)written;
	errno = saved;
}


void
WatchSignals(int readEnd)
{
	while (true) {
		char byte;
		ssize_t got = read(readEnd, &byte, 1);
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0)
			return;
		BMessenger target;
		{
			std::lock_guard<std::mutex> guard(sLock);
			target = sTarget;
		}
		target.SendMessage(B_QUIT_REQUESTED);
	}
}


// The pipe and its thread are made once and kept for the life of the process: a handler
// may still be writing when the signals are given back.
bool
EnsureWatcher()
{
	static bool sReady = [] {
		int ends[2];
		if (pipe2(ends, O_CLOEXEC) != 0)
			return false;
		// A burst of signals must never block the handler.
		fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
		sWriteEnd.store(ends[1]);
		std::thread(WatchSignals, ends[0]).detach();
		return true;
	}();
	return sReady;
}

}	// namespace


void
StartQuitSignals(const BMessenger& target)
{
	std::lock_guard<std::mutex> guard(sLock);
	sTarget = target;
	if (sInstalled || !EnsureWatcher())
		return;
	for (int i = 0; i < kSignalCount; i++) {
		sigaction(kSignals[i], NULL, &sPrevious[i]);
		// An ignored signal (SIGHUP under nohup) stays ignored.
		if (sPrevious[i].sa_handler == SIG_IGN)
			continue;
		struct sigaction action = {};
		action.sa_handler = OnQuitSignal;
		sigemptyset(&action.sa_mask);
		action.sa_flags = SA_RESTART;
		sigaction(kSignals[i], &action, NULL);
	}
	sInstalled = true;
}


void
StopQuitSignals()
{
	std::lock_guard<std::mutex> guard(sLock);
	sTarget = BMessenger();
	if (!sInstalled)
		return;
	for (int i = 0; i < kSignalCount; i++) {
		if (sPrevious[i].sa_handler != SIG_IGN)
			sigaction(kSignals[i], &sPrevious[i], NULL);
	}
	sInstalled = false;
}

}	// namespace BPrivate

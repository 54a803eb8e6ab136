// Costs of the messaging core: one post handed to another thread and dispatched there,
// and saving plus reading a settings-sized message.

#include <Looper.h>
#include <Message.h>
#include <MessagePrivate.h>

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <string>

namespace {

// Signals the posting thread each time a message was dispatched.
class EchoLooper : public BLooper {
public:
	void MessageReceived(BMessage*) override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fDispatched++;
		fChanged.notify_one();
	}

	// The count is a running total since the looper was created, not a number of new messages. A
	// dispatch that finishes before this call is still seen, because the predicate is checked
	// under the mutex before sleeping.
	void WaitFor(uint64 count)
	{
		std::unique_lock<std::mutex> guard(fMutex);
		fChanged.wait(guard, [&] { return fDispatched >= count; });
	}

private:
	std::mutex fMutex;
	std::condition_variable fChanged;
	// Guarded by fMutex, since the looper's thread raises it while the posting thread reads it.
	uint64 fDispatched = 0;
};


BMessage
SettingsMessage()
{
	BMessage message(uint32(0));
	message.AddBool("sound", true);
	message.AddInt32("level", 2);
	message.AddString("theme", "Classic");
	message.AddInt16("custom_width", 30);
	message.AddInt16("custom_height", 16);
	message.AddInt16("custom_mines", 99);
	message.AddInt16("window_x", 120);
	message.AddInt16("window_y", 80);
	message.AddInt16("flags", 1);
	message.AddString("beginner_name", "Anne");
	message.AddString("intermediate_name", "Bo");
	message.AddString("expert_name", "Carmen");
	return message;
}

}	// namespace


static void
BM_PostToDispatch(benchmark::State& state)
{
	EchoLooper* looper = new EchoLooper;
	looper->Run();
	BMessage message('ping');
	message.AddInt32("value", 1);
	uint64 sent = 0;
	for (auto _ : state) {
		looper->PostMessage(&message);
		// Only one message is in flight at a time: pass 1 waits for a total of 1, pass 2 for 2, so
		// each pass also times waking this thread.
		looper->WaitFor(++sent);
	}
	// Quit() must be called with the looper locked, and it deletes the looper, so there is no
	// delete here.
	looper->Lock();
	looper->Quit();
}
BENCHMARK(BM_PostToDispatch);


static void
BM_FlattenUnflattenSettings(benchmark::State& state)
{
	BMessage message = SettingsMessage();
	std::string bytes;
	for (auto _ : state) {
		// Sizing is part of the timed work; later passes reuse the string's capacity.
		bytes.assign(size_t(message.FlattenedSize()), '\0');
		message.Flatten(&bytes[0], ssize_t(bytes.size()));
		BMessage copy;
		status_t status = BPrivate::UnflattenFrom(copy, bytes.data(), bytes.size());
		benchmark::DoNotOptimize(status);
		benchmark::DoNotOptimize(copy.what);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_FlattenUnflattenSettings);


BENCHMARK_MAIN();

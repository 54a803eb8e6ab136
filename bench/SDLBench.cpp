// 500 single-tile redraws on a real SDL window, each followed by UpdateIfNeeded(), as the loss
// animation does. The hand-off to the display must never wait for the screen, so the run has
// to stay far below the 0.3 s the animation is allowed. Needs a display (run it under Xvfb);
// without one it says so and does nothing.

#include <Application.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <DisplayBackend.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

namespace {

const uint32 kRedraw = 'rdrw';
const int32 kTileSize = 24;
const int32 kColumns = 30;
const int32 kRows = 16;
const int32 kRedraws = 500;


class TileView : public BView {
public:
	TileView()
		:
		BView(BRect(0, 0, kColumns * kTileSize - 1, kRows * kTileSize - 1), "tiles",
			B_FOLLOW_NONE, B_WILL_DRAW),
		fStep(0)
	{
		SetViewColor(B_TRANSPARENT_COLOR);
	}

	void Draw(BRect updateRect) override
	{
		// Alternate the colour so every redraw really changes pixels.
		uint8 shade = static_cast<uint8>(fStep * 37);
		SetHighColor(shade, 255 - shade, 128);
		FillRect(updateRect);
	}

	void Redraw(int32 step)
	{
		fStep = step;
		int32 tile = step % (kColumns * kRows);
		float left = (tile % kColumns) * kTileSize;
		float top = (tile / kColumns) * kTileSize;
		Invalidate(BRect(left, top, left + kTileSize - 1, top + kTileSize - 1));
		Window()->UpdateIfNeeded();
	}

private:
	int32 fStep;
};


class BenchWindow : public BWindow {
public:
	BenchWindow()
		:
		BWindow(BRect(50, 50, 50 + kColumns * kTileSize - 1, 50 + kRows * kTileSize - 1),
			"SDLBench", B_TITLED_WINDOW, B_NOT_RESIZABLE),
		fView(new TileView)
	{
		AddChild(fView);
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kRedraw) {
			BWindow::MessageReceived(message);
			return;
		}
		std::promise<double>* done = nullptr;
		message->FindPointer("done", reinterpret_cast<void**>(&done));
		auto start = std::chrono::steady_clock::now();
		for (int32 i = 0; i < kRedraws; i++)
			fView->Redraw(fRun * kRedraws + i);
		std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
		fRun++;
		if (done != nullptr)
			done->set_value(elapsed.count());
	}

private:
	TileView*	fView;
	int32		fRun = 0;
};


BenchWindow* sWindow = nullptr;


void
BM_TileRedrawsWithUpdateIfNeeded(benchmark::State& state)
{
	double worst = 0;
	for (auto _ : state) {
		std::promise<double> done;
		std::future<double> result = done.get_future();
		BMessage message(kRedraw);
		message.AddPointer("done", &done);
		sWindow->PostMessage(&message);
		double seconds = result.get();
		worst = std::max(worst, seconds);
		state.SetIterationTime(seconds);
	}
	state.counters["worst_ms_per_500"] = worst * 1000;
	state.counters["allowed_ms"] = 300;
}
BENCHMARK(BM_TileRedrawsWithUpdateIfNeeded)->UseManualTime()->Unit(benchmark::kMillisecond)
	->Iterations(20);

}	// namespace


int
main(int argc, char** argv)
{
	const char* display = getenv("DISPLAY");
	if (display == nullptr || display[0] == '\0') {
		printf("SDLBench needs a display: run it under Xvfb (DISPLAY is not set); skipped.\n");
		return 0;
	}
	setenv("TALVANE_DISPLAY", "sdl", 1);
	if (strcmp(BPrivate::Display()->Name(), "sdl") != 0) {
		printf("SDLBench: the SDL display could not be opened on %s; skipped.\n", display);
		return 0;
	}

	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;

	BApplication application("application/x-vnd.zq-Talvane-SDLBench");
	sWindow = new BenchWindow;
	sWindow->Show();

	// The main thread belongs to the display loop; the benchmarks run beside it.
	std::thread runner([]() {
		benchmark::RunSpecifiedBenchmarks();
		benchmark::Shutdown();
		be_app->PostMessage(B_QUIT_REQUESTED);
	});
	application.Run();
	runner.join();
	return 0;
}

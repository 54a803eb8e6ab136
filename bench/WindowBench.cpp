// Cost of the window's update cycle on the headless display: the single-tile redraws the
// loss reveal makes (500 Invalidate + UpdateIfNeeded in a row), compared with painting the
// same fills straight into a buffer, a full redraw of the largest board, and a counter
// that repaints itself outside an update.
#include <Application.h>
#include <Bitmap.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <HeadlessDisplay.h>
#include <Painter.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>

namespace {

const int32 kTile = 16;
const int32 kColumns = 40;
const int32 kRows = 27;
const int32 kRedraws = 500;
const uint32 kRunCode = 'bRun';


class BoardView : public BView {
public:
	BoardView(BRect frame)
		:
		BView(frame, "board", B_FOLLOW_ALL, B_WILL_DRAW),
		fSprite(BRect(0, 0, kTile - 1, kTile - 1), B_RGBA32)
	{
		uint8* bits = static_cast<uint8*>(fSprite.Bits());
		for (int32 i = 0; i < fSprite.BitsLength(); i += 4) {
			bits[i] = static_cast<uint8>(i);
			bits[i + 1] = 120;
			bits[i + 2] = 200;
			bits[i + 3] = 255;
		}
		SetViewColor(B_TRANSPARENT_COLOR);
	}

	void Draw(BRect update) override
	{
		// Like the play field: every tile meeting the update rectangle is a sprite.
		int32 firstColumn = std::max<int32>(0, static_cast<int32>(update.left) / kTile);
		int32 lastColumn = std::min<int32>(kColumns - 1, static_cast<int32>(update.right) / kTile);
		int32 firstRow = std::max<int32>(0, static_cast<int32>(update.top) / kTile);
		int32 lastRow = std::min<int32>(kRows - 1, static_cast<int32>(update.bottom) / kTile);
		for (int32 y = firstRow; y <= lastRow; y++) {
			for (int32 x = firstColumn; x <= lastColumn; x++)
				DrawBitmap(&fSprite, BPoint(x * kTile, y * kTile));
		}
	}

	static BRect TileRect(int32 index)
	{
		int32 x = index % kColumns;
		int32 y = (index / kColumns) % kRows;
		return BRect(x * kTile, y * kTile, x * kTile + kTile - 1, y * kTile + kTile - 1);
	}

private:
	BBitmap fSprite;
};


// Many small calls in one Draw(): what each drawing call costs the window beyond the pixels.
class DotsView : public BView {
public:
	DotsView(BRect frame)
		:
		BView(frame, "dots", B_FOLLOW_NONE, B_WILL_DRAW)
	{
		SetViewColor(B_TRANSPARENT_COLOR);
	}

	void Draw(BRect) override
	{
		for (int32 i = 0; i < kDots; i++) {
			if (i % 16 == 0)
				SetHighColor(make_color(static_cast<uint8>(i), 80, 160));
			float x = static_cast<float>(i % 100);
			float y = static_cast<float>(i / 100);
			FillRect(BRect(x, y, x, y));
		}
	}

	static const int32 kDots = 2000;
};


// Like the game's counters: three seven-segment digits that repaint themselves at once.
class CounterView : public BView {
public:
	CounterView(BRect frame)
		:
		BView(frame, "counter", B_FOLLOW_NONE, B_WILL_DRAW)
	{
	}

	void Draw(BRect) override
	{
		SetHighColor(make_color(0, 0, 0));
		FillRect(Bounds());
		for (int32 digit = 0; digit < 3; digit++) {
			float left = 2 + digit * 13;
			for (int32 segment = 0; segment < 7; segment++) {
				SetHighColor(segment % 2 == 0 ? make_color(255, 0, 0) : make_color(80, 0, 0));
				BRect bar = segment % 3 == 0
					? BRect(left + 2, 2 + segment * 3, left + 9, 3 + segment * 3)
					: BRect(left + (segment % 2) * 9, 3 + segment * 3, left + 1 + (segment % 2) * 9,
						10 + segment * 3);
				FillRect(bar);
			}
		}
	}
};


class BenchWindow : public BWindow {
public:
	BenchWindow()
		:
		BWindow(BRect(20, 20, 20 + kColumns * kTile - 1, 20 + kRows * kTile - 1), "bench",
			B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		fBoard = new BoardView(Bounds());
		AddChild(fBoard);
		fCounter = new CounterView(BRect(4, 4, 44, 30));
		fBoard->AddChild(fCounter);
		fDots = new DotsView(BRect(300, 100, 399, 119));
		fDots->Hide();
		fBoard->AddChild(fDots);
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kRunCode) {
			BWindow::MessageReceived(message);
			return;
		}
		auto* code = static_cast<std::function<void()>*>(message->GetPointer("code"));
		(*code)();
		std::lock_guard<std::mutex> lock(fLock);
		fDone = true;
		fCondition.notify_all();
	}

	// Runs code in the window's thread and waits for it.
	void Call(std::function<void()> code)
	{
		{
			std::lock_guard<std::mutex> lock(fLock);
			fDone = false;
		}
		BMessage message(kRunCode);
		message.AddPointer("code", &code);
		PostMessage(&message);
		std::unique_lock<std::mutex> lock(fLock);
		fCondition.wait(lock, [this] { return fDone; });
	}

	BoardView* Board() const { return fBoard; }
	CounterView* Counter() const { return fCounter; }
	DotsView* Dots() const { return fDots; }

private:
	BoardView* fBoard;
	CounterView* fCounter;
	DotsView* fDots;
	std::mutex fLock;
	std::condition_variable fCondition;
	bool fDone = false;
};


BenchWindow*
SharedWindow()
{
	static BenchWindow* window = [] {
		new BApplication("application/x-vnd.talvane-window-bench");
		BenchWindow* made = new BenchWindow;
		made->Show();
		BPrivate::Headless()->WaitUntilIdle();
		return made;
	}();
	return window;
}


// 500 fills straight into a buffer the size of the window: the floor for the redraws.
double
BareFillSeconds()
{
	int32 width = kColumns * kTile;
	int32 height = kRows * kTile;
	BBitmap buffer(BRect(0, 0, width - 1, height - 1), B_RGBA32);
	BPrivate::Painter painter(static_cast<uint8*>(buffer.Bits()), width, height,
		buffer.BytesPerRow());
	painter.SetHighColor(make_color(10, 200, 30));
	auto start = std::chrono::steady_clock::now();
	for (int32 i = 0; i < kRedraws; i++)
		painter.FillRect(BoardView::TileRect(i), B_SOLID_HIGH);
	benchmark::DoNotOptimize(buffer.Bits());
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}


void
BM_SingleTileRedraws(benchmark::State& state)
{
	BenchWindow* window = SharedWindow();
	BoardView* board = window->Board();
	double redrawSeconds = 0;
	for (auto _ : state) {
		window->Call([&] {
			auto start = std::chrono::steady_clock::now();
			for (int32 i = 0; i < kRedraws; i++) {
				board->Invalidate(BoardView::TileRect(i));
				window->UpdateIfNeeded();
			}
			redrawSeconds += std::chrono::duration<double>(
				std::chrono::steady_clock::now() - start).count();
		});
	}
	double bare = 0;
	for (int i = 0; i < 5; i++)
		bare += BareFillSeconds();
	bare /= 5;
	double perRun = redrawSeconds / static_cast<double>(state.iterations());
	state.counters["seconds_per_500"] = perRun;
	state.counters["ratio_to_bare_fill"] = bare > 0 ? perRun / bare : 0;
}
BENCHMARK(BM_SingleTileRedraws)->Unit(benchmark::kMillisecond);


void
BM_BareFillLoop(benchmark::State& state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(BareFillSeconds());
}
BENCHMARK(BM_BareFillLoop)->Unit(benchmark::kMicrosecond);


void
BM_FullBoardRedraw(benchmark::State& state)
{
	BenchWindow* window = SharedWindow();
	BoardView* board = window->Board();
	for (auto _ : state) {
		window->Call([&] {
			board->Invalidate();
			window->UpdateIfNeeded();
		});
	}
	state.counters["tiles"] = kColumns * kRows;
}
BENCHMARK(BM_FullBoardRedraw)->Unit(benchmark::kMillisecond);


// The counter drawing itself 100 times outside an update, as a ticking timer does.
void
BM_CounterDrawsItself(benchmark::State& state)
{
	BenchWindow* window = SharedWindow();
	CounterView* counter = window->Counter();
	for (auto _ : state) {
		window->Call([&] {
			for (int32 i = 0; i < 100; i++)
				counter->Draw(counter->Bounds());
		});
	}
	state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CounterDrawsItself)->Unit(benchmark::kMicrosecond)->UseRealTime();


// One update of a view that makes 2000 one-pixel fills (shown only for this benchmark).
void
BM_ManyCallsInOneDraw(benchmark::State& state)
{
	BenchWindow* window = SharedWindow();
	DotsView* dots = window->Dots();
	window->Call([&] {
		dots->Show();
		window->UpdateIfNeeded();
	});
	for (auto _ : state) {
		window->Call([&] {
			dots->Invalidate();
			window->UpdateIfNeeded();
		});
	}
	window->Call([&] { dots->Hide(); });
	state.SetItemsProcessed(state.iterations() * DotsView::kDots);
}
BENCHMARK(BM_ManyCallsInOneDraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

}	// namespace


int
main(int argc, char** argv)
{
	// Never a real display: the numbers are the window's own work.
	setenv("TALVANE_DISPLAY", "headless", 1);
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}

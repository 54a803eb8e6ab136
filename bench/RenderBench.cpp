// Software drawing costs: a whole board redraw, bare fills for comparison, and text.

#include <Bitmap.h>
#include <Font.h>
#include <Painter.h>
#include <String.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const int32 kColumns = 40;
const int32 kRows = 27;

struct Target {
	explicit Target(int32 width, int32 height)
		:
		bitmap(BRect(0, 0, width - 1, height - 1), B_RGBA32),
		painter(static_cast<uint8*>(bitmap.Bits()), width, height, bitmap.BytesPerRow())
	{
		std::memset(bitmap.Bits(), 0x80, static_cast<size_t>(bitmap.BitsLength()));
	}

	BBitmap				bitmap;
	BPrivate::Painter	painter;
};

// Sprites like a theme's: opaque with a few transparent corner pixels.
std::vector<std::unique_ptr<BBitmap>>
MakeSprites(int count)
{
	std::vector<std::unique_ptr<BBitmap>> sprites;
	for (int i = 0; i < count; i++) {
		auto sprite = std::make_unique<BBitmap>(BRect(0, 0, 23, 23), B_RGBA32);
		uint8* bits = static_cast<uint8*>(sprite->Bits());
		for (int32 y = 0; y < 24; y++) {
			for (int32 x = 0; x < 24; x++) {
				uint8* p = bits + y * sprite->BytesPerRow() + x * 4;
				p[0] = static_cast<uint8>(i * 20 + x);
				p[1] = static_cast<uint8>(y * 9);
				p[2] = static_cast<uint8>(x * 9);
				p[3] = (x + y < 2) ? 0 : 255;
			}
		}
		sprites.push_back(std::move(sprite));
	}
	return sprites;
}

// The play field's redraw after a loss: every tile's sprite drawn into its tile rectangle in
// alpha mode, then the dimming over the whole board. Argument: tile width, height.
void
BM_BoardRedraw(benchmark::State& state)
{
	int32 tileWidth = static_cast<int32>(state.range(0));
	int32 tileHeight = static_cast<int32>(state.range(1));
	Target target(kColumns * tileWidth, kRows * tileHeight);
	auto sprites = MakeSprites(12);
	BPrivate::Painter& painter = target.painter;
	painter.SetDrawingMode(B_OP_ALPHA);
	BRect board(0, 0, kColumns * tileWidth - 1, kRows * tileHeight - 1);

	for (auto _ : state) {
		for (int32 y = 0; y < kRows; y++) {
			for (int32 x = 0; x < kColumns; x++) {
				const BBitmap* sprite = sprites[(x * 7 + y * 3) % sprites.size()].get();
				BRect tile(x * tileWidth, y * tileHeight, x * tileWidth + tileWidth - 1,
					y * tileHeight + tileHeight - 1);
				painter.DrawBitmap(sprite, sprite->Bounds(), tile);
			}
		}
		painter.SetHighColor(make_color(64, 64, 64, 72));
		painter.FillRect(board, B_SOLID_HIGH);
		benchmark::DoNotOptimize(target.bitmap.Bits());
	}
	state.SetItemsProcessed(state.iterations() * kColumns * kRows);
	state.SetBytesProcessed(state.iterations() * board.IntegerWidth() * board.IntegerHeight() * 4);
}
BENCHMARK(BM_BoardRedraw)->Args({24, 24})->Args({32, 20})->Args({48, 48})
	->Unit(benchmark::kMicrosecond);


// The largest board's repaint as the field does it after a flood or a loss: opaque sprites
// (dimmed beforehand for the loss) copied tile by tile, 150 x 81 tiles of 24 pixels.
void
BM_LargeBoardCopy(benchmark::State& state)
{
	const int32 columns = 150;
	const int32 rows = 81;
	const int32 side = 24;
	Target target(columns * side, rows * side);
	auto sprites = MakeSprites(12);
	for (auto& sprite : sprites) {
		uint8* bits = static_cast<uint8*>(sprite->Bits());
		for (int32 i = 3; i < sprite->BitsLength(); i += 4)
			bits[i] = 255;
	}
	BPrivate::Painter& painter = target.painter;
	painter.SetDrawingMode(B_OP_COPY);
	for (auto _ : state) {
		for (int32 y = 0; y < rows; y++) {
			for (int32 x = 0; x < columns; x++) {
				const BBitmap* sprite = sprites[(x * 7 + y * 3) % sprites.size()].get();
				BRect tile(x * side, y * side, x * side + side - 1, y * side + side - 1);
				painter.DrawBitmap(sprite, sprite->Bounds(), tile);
			}
		}
		benchmark::DoNotOptimize(target.bitmap.Bits());
	}
	state.SetItemsProcessed(state.iterations() * columns * rows);
	state.SetBytesProcessed(state.iterations() * columns * rows * side * side * 4);
}
BENCHMARK(BM_LargeBoardCopy)->Unit(benchmark::kMillisecond);


// One tile, as a single click repaints it.
void
BM_SingleTile(benchmark::State& state)
{
	Target target(kColumns * 24, kRows * 24);
	auto sprites = MakeSprites(1);
	target.painter.SetDrawingMode(B_OP_ALPHA);
	for (auto _ : state) {
		target.painter.DrawBitmap(sprites[0].get(), sprites[0]->Bounds(), BRect(24, 0, 47, 23));
		benchmark::DoNotOptimize(target.bitmap.Bits());
	}
}
BENCHMARK(BM_SingleTile);


// A bare fill over the same area, for the ratio. Argument: the drawing mode.
void
BM_FillRect(benchmark::State& state)
{
	Target target(kColumns * 24, kRows * 24);
	target.painter.SetDrawingMode(static_cast<drawing_mode>(state.range(0)));
	target.painter.SetHighColor(make_color(64, 64, 64, 72));
	BRect board(0, 0, kColumns * 24 - 1, kRows * 24 - 1);
	for (auto _ : state) {
		target.painter.FillRect(board, B_SOLID_HIGH);
		benchmark::DoNotOptimize(target.bitmap.Bits());
	}
	state.SetBytesProcessed(state.iterations() * kColumns * 24 * kRows * 24 * 4);
}
BENCHMARK(BM_FillRect)->Arg(B_OP_COPY)->Arg(B_OP_ALPHA)->Unit(benchmark::kMicrosecond);


void
BM_DrawString(benchmark::State& state)
{
	Target target(200, 40);
	BFont font(be_plain_font);
	font.SetSize(static_cast<float>(state.range(0)));
	target.painter.SetHighColor(make_color(0, 0, 255));
	const char* label = state.range(0) > 20 ? "PAUSED" : "Click to resume";
	for (auto _ : state)
		benchmark::DoNotOptimize(target.painter.DrawString(label, -1, BPoint(4, 30), font));
}
BENCHMARK(BM_DrawString)->Arg(12)->Arg(28);


void
BM_StringWidth(benchmark::State& state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(be_plain_font->StringWidth("Click to resume"));
}
BENCHMARK(BM_StringWidth);


// A long typed name cut to a dialog's width.
void
BM_TruncateString(benchmark::State& state)
{
	std::string text(static_cast<size_t>(state.range(0)), 'n');
	for (auto _ : state) {
		BString s(text.c_str());
		be_plain_font->TruncateString(&s, B_TRUNCATE_MIDDLE, 150);
		benchmark::DoNotOptimize(s.String());
	}
}
BENCHMARK(BM_TruncateString)->Arg(40)->Arg(4000);

}	// namespace

BENCHMARK_MAIN();

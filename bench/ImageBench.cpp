// Decoding cost of the built-in images: a 24 x 24 palette tile (33 of them load at every
// theme change) and the 400 x 300 about picture.
#include <Bitmap.h>
#include <EmbeddedResources.h>
#include <ImageDecoder.h>

#include <benchmark/benchmark.h>

namespace {

void
DecodeResource(benchmark::State& state, type_code type, const char* name)
{
	size_t size = 0;
	const void* data = BPrivate::FindResource(type, name, &size);
	if (data == nullptr) {
		state.SkipWithError("resource not embedded");
		return;
	}
	for (auto _ : state) {
		BBitmap* bitmap = BPrivate::DecodeImage(data, size);
		if (bitmap == nullptr) {
			state.SkipWithError("resource does not decode");
			return;
		}
		benchmark::DoNotOptimize(bitmap->Bits());
		delete bitmap;
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}


void
BM_DecodePaletteTile(benchmark::State& state)
{
	DecodeResource(state, 'PNG ', "tilebase.png");
}
BENCHMARK(BM_DecodePaletteTile);


void
BM_DecodeAboutPicture(benchmark::State& state)
{
	DecodeResource(state, 'JPEG', "AboutTalvane.jpg");
}
BENCHMARK(BM_DecodeAboutPicture)->Unit(benchmark::kMillisecond);

}	// namespace

BENCHMARK_MAIN();

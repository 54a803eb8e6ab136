// Feeds arbitrary bytes to the image decoder: it must never crash, hang or leak, and a
// bitmap it returns must be fully usable.
#include <Bitmap.h>
#include <ImageDecoder.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	BBitmap* bitmap = BPrivate::DecodeImage(data, size);
	if (bitmap != nullptr) {
		// Touch every byte so the sanitizers see any pixel out of bounds; eight at a time,
		// since an instrumented loop over a big picture's bytes takes seconds.
		const uint8_t* bits = static_cast<const uint8_t*>(bitmap->Bits());
		size_t length = size_t(bitmap->BitsLength());
		volatile uint64_t sum = 0;
		size_t i = 0;
		for (; i + sizeof(uint64_t) <= length; i += sizeof(uint64_t)) {
			uint64_t word;
			std::memcpy(&word, bits + i, sizeof(word));
			sum = sum + word;
		}
		for (; i < length; i++)
			sum = sum + bits[i];
		delete bitmap;
	}
	return 0;
}

// Feeds arbitrary bytes to the image decoder: it must never crash, hang or leak, and a
// bitmap it returns must be fully usable.
#include <Bitmap.h>
#include <ImageDecoder.h>

#include <cstddef>
#include <cstdint>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	BBitmap* bitmap = BPrivate::DecodeImage(data, size);
	if (bitmap != nullptr) {
		// Touch every byte so the sanitizers see any pixel left unwritten or out of bounds.
		const uint8_t* bits = static_cast<const uint8_t*>(bitmap->Bits());
		volatile uint8_t sum = 0;
		for (int32 i = 0; i < bitmap->BitsLength(); i++)
			sum = uint8_t(sum + bits[i]);
		delete bitmap;
	}
	return 0;
}

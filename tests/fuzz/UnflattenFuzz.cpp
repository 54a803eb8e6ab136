// Feeds arbitrary bytes to the message reader; whatever it accepts must flatten and read
// back to the same bytes.

#include <DataIO.h>
#include <Message.h>
#include <MessagePrivate.h>

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	BMessage message;
	status_t status = BPrivate::UnflattenFrom(message, data, size);

	// The stream reader must agree with the buffer reader.
	BMemoryIO stream(data, size);
	BMessage fromStream;
	if ((fromStream.Unflatten(&stream) == B_OK) != (status == B_OK))
		abort();

	if (status != B_OK) {
		if (!message.IsEmpty())
			abort();
		return 0;
	}

	std::string flat(size_t(message.FlattenedSize()), '\0');
	if (message.Flatten(&flat[0], ssize_t(flat.size())) != B_OK)
		abort();
	BMessage again;
	if (BPrivate::UnflattenFrom(again, flat.data(), flat.size()) != B_OK)
		abort();
	std::string flatAgain(size_t(again.FlattenedSize()), '\0');
	if (again.Flatten(&flatAgain[0], ssize_t(flatAgain.size())) != B_OK || flatAgain != flat)
		abort();
	// What was read is a prefix of the input.
	if (flat.size() > size || memcmp(flat.data(), data, flat.size()) != 0)
		abort();

	// Walk the fields the way a reader of settings would.
	for (int32 i = 0; i < message.CountNames(B_ANY_TYPE); i++) {
		const char* name = nullptr;
		type_code type = 0;
		int32 count = 0;
		if (message.GetInfo(B_ANY_TYPE, i, &name, &type, &count) != B_OK)
			abort();
		for (int32 j = 0; j < count; j++) {
			const void* value = nullptr;
			ssize_t valueSize = 0;
			if (message.FindData(name, type, j, &value, &valueSize) != B_OK)
				abort();
			if (type == B_MESSAGE_TYPE) {
				BMessage nested;
				if (message.FindMessage(name, j, &nested) != B_OK)
					abort();
			}
			if (type == B_STRING_TYPE) {
				const char* string = nullptr;
				if (message.FindString(name, j, &string) != B_OK
					|| strlen(string) + 1 != size_t(valueSize)) {
					abort();
				}
			}
		}
	}
	return 0;
}

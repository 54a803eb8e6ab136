#ifndef _PRIVATE_UTF8_H
#define _PRIVATE_UTF8_H

#include <SupportDefs.h>

namespace BPrivate {

// Reads one code point and moves cursor past it. Broken sequences (stray continuation
// bytes, overlong forms, surrogates, truncated ends) give U+FFFD and consume one byte, so
// any input makes progress.
inline uint32
DecodeUtf8(const char*& cursor, const char* end)
{
	const uint8* p = reinterpret_cast<const uint8*>(cursor);
	const uint8* limit = reinterpret_cast<const uint8*>(end);
	uint32 lead = p[0];
	int count;
	uint32 code;
	if (lead < 0x80) {
		cursor++;
		return lead;
	} else if (lead >= 0xc2 && lead <= 0xdf) {
		count = 1;
		code = lead & 0x1f;
	} else if (lead >= 0xe0 && lead <= 0xef) {
		count = 2;
		code = lead & 0x0f;
	} else if (lead >= 0xf0 && lead <= 0xf4) {
		count = 3;
		code = lead & 0x07;
	} else {
		cursor++;
		return 0xfffd;
	}
	if (limit - p <= count) {
		cursor++;
		return 0xfffd;
	}
	for (int i = 1; i <= count; i++) {
		if ((p[i] & 0xc0) != 0x80) {
			cursor++;
			return 0xfffd;
		}
		code = (code << 6) | (p[i] & 0x3f);
	}
	static const uint32 kMinimum[4] = {0, 0x80, 0x800, 0x10000};
	if (code < kMinimum[count] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
		cursor++;
		return 0xfffd;
	}
	cursor += count + 1;
	return code;
}

}	// namespace BPrivate

#endif	// _PRIVATE_UTF8_H

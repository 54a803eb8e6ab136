#ifndef _PRIVATE_UTF8_H
#define _PRIVATE_UTF8_H

#include <String.h>
#include <SupportDefs.h>

#include <cstring>

// The one reading and writing of UTF-8 in the platform, so that a text means the same in a
// field, on the screen and from the keyboard. Valid are the shortest forms of U+0000 to
// U+10FFFF without the surrogates; anything else (stray continuation bytes, overlong forms,
// surrogates, lead bytes C0, C1 and F5 to FF, sequences cut short) is read one byte at a
// time, each such byte as U+FFFD, so walking any input always makes progress.
namespace BPrivate {
namespace Utf8 {

const uint32 kReplacement = 0xfffd;


inline bool
IsContinuation(uint8 byte)
{
	return (byte & 0xc0) == 0x80;
}


// The length in bytes of a valid character starting at p (never looking at end or past
// it), or 0 if the byte at p does not start one. The code point goes to code.
inline int32
Read(const uint8* p, const uint8* end, uint32* code)
{
	uint32 lead = p[0];
	int32 length;
	uint32 value;
	if (lead < 0x80) {
		*code = lead;
		return 1;
	} else if (lead >= 0xc2 && lead <= 0xdf) {
		length = 2;
		value = lead & 0x1f;
	} else if (lead >= 0xe0 && lead <= 0xef) {
		length = 3;
		value = lead & 0x0f;
	} else if (lead >= 0xf0 && lead <= 0xf4) {
		length = 4;
		value = lead & 0x07;
	} else
		return 0;
	if (end - p < length)
		return 0;
	for (int32 i = 1; i < length; i++) {
		if (!IsContinuation(p[i]))
			return 0;
		value = (value << 6) | (p[i] & 0x3f);
	}
	static const uint32 kShortest[5] = { 0, 0, 0x80, 0x800, 0x10000 };
	if (value < kShortest[length] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
		return 0;
	*code = value;
	return length;
}


// Reads one character and moves cursor past it (one byte for an invalid one, which reads
// as U+FFFD). cursor must be before end.
inline uint32
Decode(const char*& cursor, const char* end)
{
	uint32 code;
	int32 length = Read(reinterpret_cast<const uint8*>(cursor),
		reinterpret_cast<const uint8*>(end), &code);
	if (length == 0) {
		cursor++;
		return kReplacement;
	}
	cursor += length;
	return code;
}


// The offset after the character at offset.
inline int32
NextChar(const char* text, int32 length, int32 offset)
{
	if (offset >= length)
		return length;
	if (offset < 0)
		return 0;
	const char* cursor = text + offset;
	Decode(cursor, text + length);
	return static_cast<int32>(cursor - text);
}


// The start of the character that contains the byte at offset.
inline int32
CharStart(const char* text, int32 length, int32 offset)
{
	if (offset <= 0)
		return 0;
	if (offset >= length)
		return length;
	for (int32 back = 1; back <= 3 && offset - back >= 0; back++) {
		if (NextChar(text, length, offset - back) > offset)
			return offset - back;
		if (!IsContinuation(static_cast<uint8>(text[offset - back])))
			break;
	}
	return offset;
}


inline int32
PreviousChar(const char* text, int32 length, int32 offset)
{
	if (offset <= 0)
		return 0;
	if (offset > length)
		offset = length;
	return CharStart(text, length, offset - 1);
}


// The longest prefix of at most maxBytes that ends on a character boundary.
inline int32
TruncateToBytes(const char* text, int32 length, int32 maxBytes)
{
	if (length <= maxBytes)
		return length;
	if (maxBytes <= 0)
		return 0;
	return CharStart(text, length, maxBytes);
}


// Writes the encoding of a code point to out (room for 4 bytes) and returns its length;
// surrogates and values beyond U+10FFFF have none and give 0.
inline int32
Encode(uint32 code, char* out)
{
	if (code < 0x80) {
		out[0] = static_cast<char>(code);
		return 1;
	}
	if (code < 0x800) {
		out[0] = static_cast<char>(0xc0 | (code >> 6));
		out[1] = static_cast<char>(0x80 | (code & 0x3f));
		return 2;
	}
	if (code >= 0xd800 && code <= 0xdfff)
		return 0;
	if (code < 0x10000) {
		out[0] = static_cast<char>(0xe0 | (code >> 12));
		out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3f));
		out[2] = static_cast<char>(0x80 | (code & 0x3f));
		return 3;
	}
	if (code > 0x10ffff)
		return 0;
	out[0] = static_cast<char>(0xf0 | (code >> 18));
	out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3f));
	out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3f));
	out[3] = static_cast<char>(0x80 | (code & 0x3f));
	return 4;
}


inline void
Append(BString* to, uint32 code)
{
	char buffer[4];
	int32 length = Encode(code, buffer);
	if (length > 0)
		to->Append(buffer, length);
}


// Calls back with each character of a NUL-terminated text: its bytes and its code point
// (an invalid byte comes as the encoding of U+FFFD).
template<typename Callback>
void
ForEachChar(const char* text, Callback callback)
{
	if (text == nullptr)
		return;
	const char* cursor = text;
	const char* end = text + strlen(text);
	while (cursor < end) {
		const char* start = cursor;
		uint32 code = Decode(cursor, end);
		if (code == kReplacement && cursor - start == 1)
			callback(BString("\xef\xbf\xbd"), code);
		else
			callback(BString(start, static_cast<int32>(cursor - start)), code);
	}
}

}	// namespace Utf8
}	// namespace BPrivate

#endif	// _PRIVATE_UTF8_H

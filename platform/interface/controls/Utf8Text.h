#ifndef _UTF8_TEXT_H
#define _UTF8_TEXT_H

#include <SupportDefs.h>

// Byte-offset helpers for UTF-8 text that may be malformed: a byte that does not start a
// valid sequence counts as a character of its own, so walking never loops or overruns.
namespace BPrivate {
namespace Utf8 {

inline bool
IsContinuation(uint8 byte)
{
	return (byte & 0xc0) == 0x80;
}


inline int32
SequenceLength(uint8 lead)
{
	if (lead < 0x80)
		return 1;
	if (lead >= 0xc2 && lead <= 0xdf)
		return 2;
	if (lead >= 0xe0 && lead <= 0xef)
		return 3;
	if (lead >= 0xf0 && lead <= 0xf4)
		return 4;
	return 1;
}


// The offset after the character at offset.
inline int32
NextChar(const char* text, int32 length, int32 offset)
{
	if (offset >= length)
		return length;
	if (offset < 0)
		return 0;
	int32 size = SequenceLength(static_cast<uint8>(text[offset]));
	if (offset + size > length)
		return offset + 1;
	for (int32 i = 1; i < size; i++) {
		if (!IsContinuation(static_cast<uint8>(text[offset + i])))
			return offset + 1;
	}
	return offset + size;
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
		uint8 byte = static_cast<uint8>(text[offset - back]);
		if (IsContinuation(byte))
			continue;
		if (NextChar(text, length, offset - back) > offset)
			return offset - back;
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


// The code point of one character (as NextChar delimits it); U+FFFD if malformed.
inline uint32
Decode(const char* bytes, int32 size)
{
	uint8 lead = static_cast<uint8>(bytes[0]);
	if (size == 1)
		return lead < 0x80 ? lead : 0xfffd;
	uint32 code = lead & (0x7f >> size);
	for (int32 i = 1; i < size; i++)
		code = (code << 6) | (static_cast<uint8>(bytes[i]) & 0x3f);
	if (code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
		return 0xfffd;
	return code;
}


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
	if (code < 0x10000) {
		out[0] = static_cast<char>(0xe0 | (code >> 12));
		out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3f));
		out[2] = static_cast<char>(0x80 | (code & 0x3f));
		return 3;
	}
	out[0] = static_cast<char>(0xf0 | (code >> 18));
	out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3f));
	out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3f));
	out[3] = static_cast<char>(0x80 | (code & 0x3f));
	return 4;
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

}	// namespace Utf8
}	// namespace BPrivate

#endif	// _UTF8_TEXT_H

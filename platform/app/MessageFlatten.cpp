// The flattened message format. All integers are little-endian.
//
//   header (20 bytes)
//     uint8[4]  magic "TvMf"
//     uint16    version, 1
//     uint16    flags, 0 (any other value is refused)
//     uint32    what
//     uint32    number of fields
//     uint32    size of the body: all bytes after the header
//   body: the fields, one after the other
//     uint32    type code
//     uint8     flags: bit 0 set when every value has the same size; other bits 0
//     uint8     length of the name in bytes (0..255), then the name, without terminator
//     uint32    number of values, at least 1
//     each value:
//       uint32  size in bytes, then the bytes
//
// Values are the in-memory bytes of the type: bool one byte 0/1, integers and floats
// little-endian, BPoint two floats, BRect four floats (left, top, right, bottom), strings
// with their terminating NUL, messages in this same format. Names are unique in a message.
// Reading checks every size and count against the bytes present and the limits in
// MessageFormat.h, and refuses anything else; the message is then left empty.

#include <Message.h>

#include <MessagePrivate.h>

#include <bit>
#include <cstring>
#include <memory>
#include <unordered_set>

#include "MessageFormat.h"

static_assert(std::endian::native == std::endian::little,
	"values are stored as their in-memory bytes, which the format defines as little-endian");

namespace BPrivate {

namespace {

const char kMagic[4] = { 'T', 'v', 'M', 'f' };
const uint16 kVersion = 1;
const uint8 kFixedSizeFlag = 0x01;


void
PutUInt32(std::string& out, uint32 value)
{
	char bytes[4] = { char(value), char(value >> 8), char(value >> 16), char(value >> 24) };
	out.append(bytes, 4);
}


void
PutUInt16(std::string& out, uint16 value)
{
	char bytes[2] = { char(value), char(value >> 8) };
	out.append(bytes, 2);
}


// A bounds-checked reader over untrusted bytes.
class Reader {
public:
	Reader(const uint8* data, size_t size) : fData(data), fSize(size), fOffset(0) {}

	size_t Remaining() const { return fSize - fOffset; }

	bool UInt8(uint8* value)
	{
		if (Remaining() < 1)
			return false;
		*value = fData[fOffset++];
		return true;
	}

	bool UInt16(uint16* value)
	{
		if (Remaining() < 2)
			return false;
		*value = uint16(fData[fOffset] | (fData[fOffset + 1] << 8));
		fOffset += 2;
		return true;
	}

	bool UInt32(uint32* value)
	{
		if (Remaining() < 4)
			return false;
		*value = uint32(fData[fOffset]) | (uint32(fData[fOffset + 1]) << 8)
			| (uint32(fData[fOffset + 2]) << 16) | (uint32(fData[fOffset + 3]) << 24);
		fOffset += 4;
		return true;
	}

	bool Bytes(size_t size, const char** bytes)
	{
		if (Remaining() < size)
			return false;
		*bytes = reinterpret_cast<const char*>(fData + fOffset);
		fOffset += size;
		return true;
	}

private:
	const uint8*	fData;
	size_t			fSize;
	size_t			fOffset;
};


// The size every value of a known type must have; 0 for types of any size.
size_t
RequiredSize(type_code type)
{
	switch (type) {
		case B_BOOL_TYPE:
		case B_INT8_TYPE:
		case B_UINT8_TYPE:
			return 1;
		case B_INT16_TYPE:
		case B_UINT16_TYPE:
			return 2;
		case B_INT32_TYPE:
		case B_UINT32_TYPE:
		case B_FLOAT_TYPE:
			return 4;
		case B_INT64_TYPE:
		case B_UINT64_TYPE:
		case B_DOUBLE_TYPE:
		case B_POINT_TYPE:
			return 8;
		case B_RECT_TYPE:
			return 16;
		case B_POINTER_TYPE:
			return sizeof(void*);
		default:
			return 0;
	}
}


bool
ParseHeader(Reader& reader, uint32* what, uint32* fieldCount, uint32* bodySize)
{
	const char* magic;
	uint16 version;
	uint16 flags;
	if (!reader.Bytes(4, &magic) || memcmp(magic, kMagic, 4) != 0)
		return false;
	if (!reader.UInt16(&version) || version != kVersion)
		return false;
	if (!reader.UInt16(&flags) || flags != 0)
		return false;
	if (!reader.UInt32(what) || !reader.UInt32(fieldCount) || !reader.UInt32(bodySize))
		return false;
	return *bodySize <= kMaxFlattenedSize - kHeaderSize;
}

}	// namespace


status_t
UnflattenFrom(BMessage& message, const void* data, size_t size)
{
	size_t used;
	return MessagePrivate(&message).Unflatten(data, size, 0, &used);
}

}	// namespace BPrivate


using namespace BPrivate;


void
BMessage::_FlattenTo(std::string& out) const
{
	size_t start = out.size();
	out.append(kMagic, 4);
	PutUInt16(out, kVersion);
	PutUInt16(out, 0);
	PutUInt32(out, what);
	PutUInt32(out, uint32(fFields.size()));
	PutUInt32(out, 0);	// body size, filled in below

	for (const Field& field : fFields) {
		PutUInt32(out, field.type);
		out.push_back(char(field.fixedSize ? kFixedSizeFlag : 0));
		out.push_back(char(field.name.size()));
		out.append(field.name);
		PutUInt32(out, uint32(field.items.size()));
		for (const std::string& item : field.items) {
			PutUInt32(out, uint32(item.size()));
			out.append(item);
		}
	}

	uint32 bodySize = uint32(out.size() - start - kHeaderSize);
	for (size_t i = 0; i < 4; i++)
		out[start + 16 + i] = char(bodySize >> (8 * i));
}


status_t
BMessage::_Unflatten(const void* data, size_t size, int depth, size_t* used)
{
	fFields.clear();
	what = 0;
	_ClearRouting();
	if (data == nullptr || depth > kMaxNestingDepth)
		return B_BAD_DATA;

	Reader header(static_cast<const uint8*>(data), size);
	uint32 command;
	uint32 fieldCount;
	uint32 bodySize;
	if (!ParseHeader(header, &command, &fieldCount, &bodySize)
		|| header.Remaining() < bodySize) {
		return B_BAD_DATA;
	}

	// Parse into a separate list so a failure leaves nothing behind.
	std::vector<Field> fields;
	std::unordered_set<std::string> names;
	Reader body(static_cast<const uint8*>(data) + kHeaderSize, bodySize);
	// Every field needs at least 14 bytes, which bounds the count before any allocation.
	if (fieldCount > bodySize / 14)
		return B_BAD_DATA;
	fields.reserve(fieldCount);

	for (uint32 i = 0; i < fieldCount; i++) {
		uint32 type;
		uint8 flags;
		uint8 nameLength;
		const char* name;
		uint32 itemCount;
		if (!body.UInt32(&type) || !body.UInt8(&flags) || (flags & ~kFixedSizeFlag) != 0
			|| !body.UInt8(&nameLength) || !body.Bytes(nameLength, &name)
			|| !body.UInt32(&itemCount) || itemCount == 0
			|| itemCount > body.Remaining() / 4 || type == B_ANY_TYPE) {
			return B_BAD_DATA;
		}
		std::string fieldName(name, nameLength);
		if (fieldName.find('\0') != std::string::npos || !names.insert(fieldName).second)
			return B_BAD_DATA;

		Field field{std::move(fieldName), type, (flags & kFixedSizeFlag) != 0, {}};
		field.items.reserve(itemCount);
		size_t required = RequiredSize(type);
		for (uint32 j = 0; j < itemCount; j++) {
			uint32 itemSize;
			const char* bytes;
			if (!body.UInt32(&itemSize) || !body.Bytes(itemSize, &bytes))
				return B_BAD_DATA;
			if (required != 0 && itemSize != required)
				return B_BAD_DATA;
			if (field.fixedSize && j > 0 && itemSize != field.items.front().size())
				return B_BAD_DATA;
			if (type == B_BOOL_TYPE && uint8(bytes[0]) > 1)
				return B_BAD_DATA;
			if (type == B_STRING_TYPE
				&& (itemSize == 0 || memchr(bytes, '\0', itemSize) != bytes + itemSize - 1)) {
				return B_BAD_DATA;
			}
			if (type == B_MESSAGE_TYPE) {
				BMessage nested;
				size_t nestedSize;
				if (nested._Unflatten(bytes, itemSize, depth + 1, &nestedSize) != B_OK
					|| nestedSize != itemSize) {
					return B_BAD_DATA;
				}
			}
			field.items.emplace_back(bytes, itemSize);
		}
		fields.push_back(std::move(field));
	}
	if (body.Remaining() != 0)
		return B_BAD_DATA;

	fFields = std::move(fields);
	what = command;
	if (used != nullptr)
		*used = kHeaderSize + bodySize;
	return B_OK;
}


ssize_t
BMessage::FlattenedSize() const
{
	size_t size = kHeaderSize;
	for (const Field& field : fFields) {
		size += 10 + field.name.size();
		for (const std::string& item : field.items)
			size += 4 + item.size();
	}
	return ssize_t(size);
}


status_t
BMessage::Flatten(char* buffer, ssize_t size) const
{
	if (buffer == nullptr || size < 0)
		return B_BAD_VALUE;
	std::string bytes;
	_FlattenTo(bytes);
	if (bytes.size() > size_t(size))
		return B_BUFFER_OVERFLOW;
	memcpy(buffer, bytes.data(), bytes.size());
	return B_OK;
}


status_t
BMessage::Flatten(BDataIO* stream, ssize_t* size) const
{
	if (stream == nullptr)
		return B_BAD_VALUE;
	std::string bytes;
	_FlattenTo(bytes);
	size_t written = 0;
	status_t status = stream->WriteExactly(bytes.data(), bytes.size(), &written);
	if (size != nullptr)
		*size = ssize_t(written);
	return status;
}


status_t
BMessage::Unflatten(const char* flatBuffer)
{
	if (flatBuffer == nullptr) {
		MakeEmpty();
		what = 0;
		return B_BAD_VALUE;
	}
	// The size is not known: trust the header's body size, as the caller promises a
	// whole message.
	Reader header(reinterpret_cast<const uint8*>(flatBuffer), kHeaderSize);
	uint32 command;
	uint32 fieldCount;
	uint32 bodySize;
	if (!ParseHeader(header, &command, &fieldCount, &bodySize)) {
		MakeEmpty();
		what = 0;
		return B_BAD_DATA;
	}
	size_t used;
	return _Unflatten(flatBuffer, kHeaderSize + bodySize, 0, &used);
}


status_t
BMessage::Unflatten(BDataIO* stream)
{
	MakeEmpty();
	what = 0;
	if (stream == nullptr)
		return B_BAD_VALUE;

	char headerBytes[kHeaderSize];
	if (stream->ReadExactly(headerBytes, kHeaderSize) != B_OK)
		return B_BAD_DATA;
	Reader header(reinterpret_cast<const uint8*>(headerBytes), kHeaderSize);
	uint32 command;
	uint32 fieldCount;
	uint32 bodySize;
	if (!ParseHeader(header, &command, &fieldCount, &bodySize))
		return B_BAD_DATA;

	// Read the body in pieces, so a lying size does not allocate more than is there.
	std::string bytes(headerBytes, kHeaderSize);
	size_t remaining = bodySize;
	while (remaining > 0) {
		size_t chunk = remaining < 65536 ? remaining : 65536;
		size_t start = bytes.size();
		bytes.resize(start + chunk);
		if (stream->ReadExactly(&bytes[start], chunk) != B_OK) {
			MakeEmpty();
			return B_BAD_DATA;
		}
		remaining -= chunk;
	}
	size_t used;
	return _Unflatten(bytes.data(), bytes.size(), 0, &used);
}

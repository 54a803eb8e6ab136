/*
 * Implements a message as a code plus a list of named, typed fields whose items are kept as byte
 * strings. The typed calls turn values into bytes and rely on AddData(), _FindItem(), _FindFixed()
 * and _ReplaceItem() for the checks on name, type, index and size; the Get calls wrap the Find
 * calls and fall back to a default. Strings keep their ending null byte and nested messages are
 * stored flattened, so both vary in size. Routing data sits beside the fields and is reset, not
 * copied, with a message. Pointers to names, strings and data lead into the stored fields, so
 * changing the message can invalidate them.
 */
#include <Message.h>

#include <MessagePrivate.h>
#include <Messenger.h>

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "MessageFormat.h"

using BPrivate::kMaxFieldNameLength;


namespace {

// Values of the fixed-size types are kept as their raw bytes.
template<typename T>
std::string
Bytes(const T& value)
{
	// Copies the value as it lies in memory, in the machine's own byte order, so T must be a type
	// that may be copied byte by byte.
	return std::string(reinterpret_cast<const char*>(&value), sizeof(T));
}


std::string
StringBytes(const char* string)
{
	// Null is stored as an empty string. The ending null byte is part of the item, so "ab" takes 3
	// bytes and FindString() can hand out the stored text directly.
	if (string == nullptr)
		string = "";
	return std::string(string, strlen(string) + 1);
}


std::string
MessageBytes(const BMessage* message)
{
	// The cast is there because MessagePrivate is given a non-const pointer. A null message yields
	// no bytes, but both callers turn null away first.
	std::string bytes;
	if (message != nullptr)
		BPrivate::MessagePrivate(const_cast<BMessage*>(message)).FlattenTo(bytes);
	return bytes;
}


bool
ValidName(const char* name)
{
	// The limit counts bytes without the ending null; an empty name passes.
	return name != nullptr && strlen(name) <= kMaxFieldNameLength;
}

}	// namespace


BMessage::BMessage()
	: BMessage(uint32(0))
{
}


BMessage::BMessage(uint32 command)
	:
	what(command)
{
	// The routing members get their values here, so a new constructor must make this call or
	// delegate to one that does.
	_ClearRouting();
}


BMessage::BMessage(const BMessage& other)
	:
	what(other.what),
	fFields(other.fFields)
{
	// A copy is a new message: it is not addressed anywhere yet.
	_ClearRouting();
}


BMessage::~BMessage() = default;


BMessage&
BMessage::operator=(const BMessage& other)
{
	// Without this test, assigning a message to itself would wipe its routing.
	if (this != &other) {
		what = other.what;
		fFields = other.fFields;
		_ClearRouting();
	}
	return *this;
}


void
BMessage::_ClearRouting()
{
	// Tokens of -1 mean "not set"; ReturnAddress() accepts values from 0 up.
	fTargetToken = -1;
	fPreferredTarget = false;
	fReplyHandlerToken = -1;
	fReplyLooperToken = -1;
	fRunnerId = 0;
	fDelivered = false;
}


// Compares names exactly, case included, one field after the other. AddData() and Rename() keep
// names unique, so the first match is the only one. Don't hold on to the result while fields are
// added or removed.
BMessage::Field*
BMessage::_FindField(const char* name)
{
	if (name == nullptr)
		return nullptr;
	for (Field& field : fFields) {
		if (field.name == name)
			return &field;
	}
	return nullptr;
}


const BMessage::Field*
BMessage::_FindField(const char* name) const
{
	// The search changes nothing, so the const version can share it through a cast.
	return const_cast<BMessage*>(this)->_FindField(name);
}


// The order of the checks decides the error: null name, unknown name, wrong type, then bad index.
// B_ANY_TYPE accepts whatever type the field has. With 2 items, indexes 0 and 1 are found and 2
// gives B_BAD_INDEX; the item pointer is set only on success.
status_t
BMessage::_FindItem(const char* name, type_code type, int32 index,
	const std::string** item) const
{
	if (name == nullptr)
		return B_BAD_VALUE;
	const Field* field = _FindField(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (type != B_ANY_TYPE && field->type != type)
		return B_BAD_TYPE;
	if (index < 0 || static_cast<size_t>(index) >= field->items.size())
		return B_BAD_INDEX;
	*item = &field->items[static_cast<size_t>(index)];
	return B_OK;
}


status_t
BMessage::_FindFixed(const char* name, type_code type, int32 index, void* value,
	size_t size) const
{
	const std::string* item;
	status_t status = _FindItem(name, type, index, &item);
	if (status != B_OK)
		return status;
	// AddData() accepts any length for a type, so an int32 field may hold a 2 byte item. Comparing
	// the sizes keeps memcpy() inside both the item and the caller's value; such an item gives
	// B_BAD_DATA.
	if (item->size() != size)
		return B_BAD_DATA;
	// A null value pointer turns the call into a check that the item exists and has the right
	// size.
	if (value != nullptr)
		memcpy(value, item->data(), size);
	return B_OK;
}


status_t
BMessage::_ReplaceItem(const char* name, type_code type, int32 index, const void* data,
	size_t size)
{
	if (name == nullptr || (data == nullptr && size > 0))
		return B_BAD_VALUE;
	Field* field = _FindField(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	// The type must match exactly; unlike in _FindItem(), B_ANY_TYPE is no wildcard here.
	if (field->type != type)
		return B_BAD_TYPE;
	if (index < 0 || static_cast<size_t>(index) >= field->items.size())
		return B_BAD_INDEX;
	field->items[static_cast<size_t>(index)].assign(static_cast<const char*>(data), size);
	return B_OK;
}


// #pragma mark - information


status_t
BMessage::GetInfo(type_code typeRequested, int32 index, char** nameFound,
	type_code* typeFound, int32* countFound) const
{
	// Stays null when the search fails, so the caller's name is then set to null. On success the
	// name still belongs to the field and must not be written to, although the cast would allow
	// it.
	const char* name = nullptr;
	status_t status = GetInfo(typeRequested, index, &name, typeFound, countFound);
	if (nameFound != nullptr)
		*nameFound = const_cast<char*>(name);
	return status;
}


status_t
BMessage::GetInfo(type_code typeRequested, int32 index, const char** nameFound,
	type_code* typeFound, int32* countFound) const
{
	if (index < 0)
		return B_BAD_INDEX;
	// The index counts only fields of the requested type. With fields a (int32), b (string) and c
	// (int32), asking for B_INT32_TYPE at index 1 skips b and finds c.
	int32 seen = 0;
	for (const Field& field : fFields) {
		if (typeRequested != B_ANY_TYPE && field.type != typeRequested)
			continue;
		if (seen++ == index) {
			if (nameFound != nullptr)
				*nameFound = field.name.c_str();
			if (typeFound != nullptr)
				*typeFound = field.type;
			if (countFound != nullptr)
				*countFound = static_cast<int32>(field.items.size());
			return B_OK;
		}
	}
	// If no field matched, the type is at fault, otherwise the index was too high. An empty
	// message therefore gives B_BAD_TYPE, even for B_ANY_TYPE.
	return seen == 0 ? B_BAD_TYPE : B_BAD_INDEX;
}


status_t
BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const
{
	if (name == nullptr)
		return B_BAD_VALUE;
	const Field* field = _FindField(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (typeFound != nullptr)
		*typeFound = field->type;
	if (countFound != nullptr)
		*countFound = static_cast<int32>(field->items.size());
	return B_OK;
}


status_t
BMessage::GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const
{
	// The cast selects the overload with the int32 count; a bare nullptr would fit the bool
	// version just as well.
	status_t status = GetInfo(name, typeFound, static_cast<int32*>(nullptr));
	// GetInfo() has just found this name, so the second lookup cannot return null.
	if (status == B_OK && fixedSize != nullptr)
		*fixedSize = _FindField(name)->fixedSize;
	return status;
}


int32
BMessage::CountNames(type_code type) const
{
	int32 count = 0;
	for (const Field& field : fFields) {
		if (type == B_ANY_TYPE || field.type == type)
			count++;
	}
	return count;
}


bool
BMessage::IsEmpty() const
{
	return fFields.empty();
}


bool
BMessage::IsSystem() const
{
	// Splits the code into its four characters, highest byte first. 0x5F414243 is '_ABC' and
	// counts as a system code; '_ABc' does not, as all three letters must be upper case.
	char a = char(what >> 24);
	char b = char(what >> 16);
	char c = char(what >> 8);
	char d = char(what);
	// isupper() is undefined for negative values, which a plain char can have, hence the casts.
	return a == '_' && isupper(static_cast<unsigned char>(b))
		&& isupper(static_cast<unsigned char>(c)) && isupper(static_cast<unsigned char>(d));
}


namespace {

void
PrintCode(uint32 code)
{
	// 0x54455354 prints as 'TEST'. The code 1 contains zero bytes, which are not printable, so it
	// prints as 0x1.
	char chars[4] = { char(code >> 24), char(code >> 16), char(code >> 8), char(code) };
	bool printable = true;
	for (char c : chars)
		printable = printable && isprint(static_cast<unsigned char>(c));
	if (printable)
		printf("'%c%c%c%c'", chars[0], chars[1], chars[2], chars[3]);
	else
		printf("0x%" PRIx32, code);
}


// An item whose size does not fit its type leaves the switch and is printed as type code and byte
// count, like an unknown type.
void
PrintItem(type_code type, const std::string& item)
{
	// The argument only supplies the type to read; its value is overwritten. memcpy() avoids
	// alignment trouble, but it reads sizeof(value) bytes, so each case must check the item's size
	// before calling this.
	auto as = [&](auto value) {
		memcpy(&value, item.data(), sizeof(value));
		return value;
	};
	switch (type) {
		case B_BOOL_TYPE:
			// Bools have no fallback: an item that is not exactly one byte prints as false.
			printf("bool(%s)", item.size() == 1 && item[0] != 0 ? "true" : "false");
			return;
		case B_INT8_TYPE:
			if (item.size() == 1) { printf("int8(%d)", int(as(int8(0)))); return; }
			break;
		case B_INT16_TYPE:
			if (item.size() == 2) { printf("int16(%d)", int(as(int16(0)))); return; }
			break;
		case B_INT32_TYPE:
			if (item.size() == 4) { printf("int32(%" PRId32 ")", as(int32(0))); return; }
			break;
		case B_INT64_TYPE:
			if (item.size() == 8) { printf("int64(%" PRId64 ")", as(int64(0))); return; }
			break;
		case B_FLOAT_TYPE:
			if (item.size() == 4) { printf("float(%g)", double(as(float(0)))); return; }
			break;
		case B_DOUBLE_TYPE:
			if (item.size() == 8) { printf("double(%g)", as(double(0))); return; }
			break;
		case B_STRING_TYPE:
			// Printing stops at the first null byte, so the stored terminator does not show.
			printf("string(\"%s\")", item.c_str());
			return;
		case B_POINT_TYPE:
			if (item.size() == sizeof(BPoint)) {
				BPoint point = as(BPoint());
				printf("BPoint(x:%.1f, y:%.1f)", double(point.x), double(point.y));
				return;
			}
			break;
		case B_RECT_TYPE:
			if (item.size() == sizeof(BRect)) {
				BRect rect = as(BRect());
				printf("BRect(l:%.1f, t:%.1f, r:%.1f, b:%.1f)", double(rect.left),
					double(rect.top), double(rect.right), double(rect.bottom));
				return;
			}
			break;
		case B_POINTER_TYPE:
			if (item.size() == sizeof(void*)) { printf("pointer(%p)", as((void*)nullptr)); return; }
			break;
		default:
			break;
	}
	printf("(");
	PrintCode(type);
	printf(", %zu bytes)", item.size());
}

}	// namespace


void
BMessage::PrintToStream() const
{
	printf("BMessage(");
	PrintCode(what);
	printf(") {\n");
	for (const Field& field : fFields) {
		for (size_t i = 0; i < field.items.size(); i++) {
			printf("        %s[%zu] = ", field.name.c_str(), i);
			PrintItem(field.type, field.items[i]);
			printf("\n");
		}
	}
	printf("}\n");
}


status_t
BMessage::Rename(const char* oldName, const char* newName)
{
	if (oldName == nullptr || !ValidName(newName))
		return B_BAD_VALUE;
	Field* field = _FindField(oldName);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	// Must come before the test for a used name, or renaming a field to its own name would fail
	// with B_NAME_IN_USE. It follows the lookup, so an unknown name is still reported.
	if (strcmp(oldName, newName) == 0)
		return B_OK;
	if (_FindField(newName) != nullptr)
		return B_NAME_IN_USE;
	field->name = newName;
	return B_OK;
}


bool
BMessage::WasDelivered() const
{
	return fDelivered;
}


BMessenger
BMessage::ReturnAddress() const
{
	BMessenger messenger;
	// One token is enough to form a return address; with neither, the caller gets a default
	// messenger.
	if (fReplyHandlerToken >= 0 || fReplyLooperToken >= 0) {
		messenger.fLooperToken = fReplyLooperToken;
		messenger.fHandlerToken = fReplyHandlerToken;
	}
	return messenger;
}


BPoint
BMessage::DropPoint(BPoint* offset) const
{
	if (offset != nullptr)
		*offset = BPoint();
	return BPoint();
}


// #pragma mark - adding and removing


status_t
BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
	bool isFixedSize, int32)
{
	// B_ANY_TYPE is refused because the lookups use it as a wildcard, so it cannot be a field's
	// own type.
	if (!ValidName(name) || numBytes < 0 || (data == nullptr && numBytes > 0)
		|| type == B_ANY_TYPE) {
		return B_BAD_VALUE;
	}
	// The limit is checked for this one item, not for the message as a whole.
	if (static_cast<size_t>(numBytes) > BPrivate::kMaxFlattenedSize)
		return B_NO_MEMORY;

	Field* field = _FindField(name);
	if (field == nullptr) {
		// The first item settles the field's type and whether its size is fixed; isFixedSize has
		// no effect on later calls for the same name.
		fFields.push_back(Field{name, type, isFixedSize, {}});
		field = &fFields.back();
	} else if (field->type != type) {
		return B_BAD_TYPE;
	} else if (field->fixedSize && !field->items.empty()
		&& field->items.front().size() != static_cast<size_t>(numBytes)) {
		// In a fixed-size field the first item sets the size: after one of 4 bytes, one of 8 bytes
		// is refused.
		return B_BAD_VALUE;
	}
	field->items.emplace_back(static_cast<const char*>(data), static_cast<size_t>(numBytes));
	return B_OK;
}


status_t
BMessage::RemoveData(const char* name, int32 index)
{
	if (name == nullptr)
		return B_BAD_VALUE;
	for (auto field = fFields.begin(); field != fFields.end(); ++field) {
		if (field->name != name)
			continue;
		if (index < 0 || static_cast<size_t>(index) >= field->items.size())
			return B_BAD_INDEX;
		// Later items move down: removing index 1 from 10, 20, 30 leaves 30 at index 1. Remove
		// from the end when looping over indexes.
		field->items.erase(field->items.begin() + index);
		// A field without items is removed too, so its name no longer counts and can be added
		// again with another type. The iterator is invalid after the erase, so the function has to
		// return here.
		if (field->items.empty())
			fFields.erase(field);
		return B_OK;
	}
	return B_NAME_NOT_FOUND;
}


status_t
BMessage::RemoveName(const char* name)
{
	if (name == nullptr)
		return B_BAD_VALUE;
	for (auto field = fFields.begin(); field != fFields.end(); ++field) {
		if (field->name == name) {
			fFields.erase(field);
			return B_OK;
		}
	}
	return B_NAME_NOT_FOUND;
}


status_t
BMessage::MakeEmpty()
{
	// The code and the routing data stay as they are.
	fFields.clear();
	return B_OK;
}


status_t
BMessage::FindData(const char* name, type_code type, const void** data,
	ssize_t* numBytes) const
{
	return FindData(name, type, 0, data, numBytes);
}


status_t
BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
	ssize_t* numBytes) const
{
	const std::string* item;
	status_t status = _FindItem(name, type, index, &item);
	if (status != B_OK)
		return status;
	// Points into the message, without a copy. The size includes the ending null byte for strings.
	if (data != nullptr)
		*data = item->data();
	if (numBytes != nullptr)
		*numBytes = static_cast<ssize_t>(item->size());
	return B_OK;
}


status_t
BMessage::ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes)
{
	return ReplaceData(name, type, 0, data, numBytes);
}


status_t
BMessage::ReplaceData(const char* name, type_code type, int32 index, const void* data,
	ssize_t numBytes)
{
	if (numBytes < 0)
		return B_BAD_VALUE;
	const Field* field = _FindField(name);
	// The size rule only matters when other items must keep matching. A single 4 byte item may be
	// replaced by one of 8 bytes, which then sets the size for later adds; with two items this is
	// refused. A missing field or wrong type falls through, so that _ReplaceItem() picks the
	// error.
	if (field != nullptr && field->type == type && field->fixedSize
		&& field->items.size() > 1
		&& field->items.front().size() != static_cast<size_t>(numBytes)) {
		return B_BAD_VALUE;
	}
	return _ReplaceItem(name, type, index, data, static_cast<size_t>(numBytes));
}


bool
BMessage::HasData(const char* name, type_code type, int32 index) const
{
	const std::string* item;
	return _FindItem(name, type, index, &item) == B_OK;
}


// #pragma mark - typed access


#define FIXED_TYPE_ACCESS(Name, T, typeCode) \
	status_t BMessage::Add##Name(const char* name, T value) \
	{ \
		std::string bytes = Bytes(value); \
		return AddData(name, typeCode, bytes.data(), ssize_t(bytes.size())); \
	} \
	status_t BMessage::Find##Name(const char* name, T* value) const \
	{ \
		return _FindFixed(name, typeCode, 0, value, sizeof(T)); \
	} \
	status_t BMessage::Find##Name(const char* name, int32 index, T* value) const \
	{ \
		return _FindFixed(name, typeCode, index, value, sizeof(T)); \
	} \
	status_t BMessage::Replace##Name(const char* name, T value) \
	{ \
		return _ReplaceItem(name, typeCode, 0, &value, sizeof(T)); \
	} \
	status_t BMessage::Replace##Name(const char* name, int32 index, T value) \
	{ \
		return _ReplaceItem(name, typeCode, index, &value, sizeof(T)); \
	}

// Each line creates five methods: one Add, and Find and Replace with and without an index. Types
// are not converted, so a value stored with AddInt32() gives B_BAD_TYPE from FindUInt32(). Points
// and rects are stored as their whole structs, which is the size PrintItem() expects.
FIXED_TYPE_ACCESS(Int8, int8, B_INT8_TYPE)
FIXED_TYPE_ACCESS(UInt8, uint8, B_UINT8_TYPE)
FIXED_TYPE_ACCESS(Int16, int16, B_INT16_TYPE)
FIXED_TYPE_ACCESS(UInt16, uint16, B_UINT16_TYPE)
FIXED_TYPE_ACCESS(Int32, int32, B_INT32_TYPE)
FIXED_TYPE_ACCESS(UInt32, uint32, B_UINT32_TYPE)
FIXED_TYPE_ACCESS(Int64, int64, B_INT64_TYPE)
FIXED_TYPE_ACCESS(UInt64, uint64, B_UINT64_TYPE)
FIXED_TYPE_ACCESS(Float, float, B_FLOAT_TYPE)
FIXED_TYPE_ACCESS(Double, double, B_DOUBLE_TYPE)
FIXED_TYPE_ACCESS(Point, BPoint, B_POINT_TYPE)
FIXED_TYPE_ACCESS(Rect, BRect, B_RECT_TYPE)

#undef FIXED_TYPE_ACCESS


// Bools are one byte, 0 or 1, whatever sizeof(bool) is.
status_t
BMessage::AddBool(const char* name, bool value)
{
	uint8 byte = value ? 1 : 0;
	return AddData(name, B_BOOL_TYPE, &byte, 1);
}


status_t
BMessage::FindBool(const char* name, bool* value) const
{
	return FindBool(name, 0, value);
}


status_t
BMessage::FindBool(const char* name, int32 index, bool* value) const
{
	uint8 byte;
	status_t status = _FindFixed(name, B_BOOL_TYPE, index, &byte, 1);
	// Any byte other than 0 reads as true, which also covers items added through AddData(). On
	// failure the caller's value is left alone.
	if (status == B_OK && value != nullptr)
		*value = byte != 0;
	return status;
}


status_t
BMessage::ReplaceBool(const char* name, bool value)
{
	return ReplaceBool(name, 0, value);
}


status_t
BMessage::ReplaceBool(const char* name, int32 index, bool value)
{
	uint8 byte = value ? 1 : 0;
	return _ReplaceItem(name, B_BOOL_TYPE, index, &byte, 1);
}


status_t
BMessage::AddPointer(const char* name, const void* pointer)
{
	// Stores the address itself, not what it points to. The message does not keep the target
	// alive, and the address only has meaning within the same address space.
	return AddData(name, B_POINTER_TYPE, &pointer, sizeof(pointer));
}


status_t
BMessage::FindPointer(const char* name, void** pointer) const
{
	return _FindFixed(name, B_POINTER_TYPE, 0, pointer, sizeof(void*));
}


status_t
BMessage::FindPointer(const char* name, int32 index, void** pointer) const
{
	return _FindFixed(name, B_POINTER_TYPE, index, pointer, sizeof(void*));
}


status_t
BMessage::ReplacePointer(const char* name, const void* pointer)
{
	return _ReplaceItem(name, B_POINTER_TYPE, 0, &pointer, sizeof(pointer));
}


status_t
BMessage::ReplacePointer(const char* name, int32 index, const void* pointer)
{
	return _ReplaceItem(name, B_POINTER_TYPE, index, &pointer, sizeof(pointer));
}


status_t
BMessage::AddString(const char* name, const char* string)
{
	std::string bytes = StringBytes(string);
	// Passes false for the fixed size because strings in one field differ in length: "a" takes 2
	// bytes and "abc" takes 4.
	return AddData(name, B_STRING_TYPE, bytes.data(), ssize_t(bytes.size()), false);
}


status_t
BMessage::AddString(const char* name, const BString& string)
{
	return AddString(name, string.String());
}


status_t
BMessage::FindString(const char* name, const char** string) const
{
	return FindString(name, 0, string);
}


status_t
BMessage::FindString(const char* name, int32 index, const char** string) const
{
	const std::string* item;
	status_t status = _FindItem(name, B_STRING_TYPE, index, &item);
	if (status != B_OK)
		return status;
	// Items of this type can also be added through AddData(), which does not ask for a terminator,
	// so it is checked here.
	if (item->empty() || item->back() != '\0')
		return B_BAD_DATA;
	if (string != nullptr)
		*string = item->data();
	return B_OK;
}


status_t
BMessage::FindString(const char* name, BString* string) const
{
	return FindString(name, 0, string);
}


status_t
BMessage::FindString(const char* name, int32 index, BString* string) const
{
	const char* found;
	status_t status = FindString(name, index, &found);
	// On failure the BString keeps its old content.
	if (status == B_OK && string != nullptr)
		string->SetTo(found);
	return status;
}


status_t
BMessage::ReplaceString(const char* name, const char* string)
{
	return ReplaceString(name, 0, string);
}


status_t
BMessage::ReplaceString(const char* name, int32 index, const char* string)
{
	std::string bytes = StringBytes(string);
	return _ReplaceItem(name, B_STRING_TYPE, index, bytes.data(), bytes.size());
}


status_t
BMessage::ReplaceString(const char* name, const BString& string)
{
	return ReplaceString(name, 0, string.String());
}


status_t
BMessage::ReplaceString(const char* name, int32 index, const BString& string)
{
	return ReplaceString(name, index, string.String());
}


status_t
BMessage::AddMessage(const char* name, const BMessage* message)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	// The message is flattened now, so later changes to the original do not reach the stored copy.
	std::string bytes = MessageBytes(message);
	return AddData(name, B_MESSAGE_TYPE, bytes.data(), ssize_t(bytes.size()), false);
}


status_t
BMessage::FindMessage(const char* name, BMessage* message) const
{
	return FindMessage(name, 0, message);
}


status_t
BMessage::FindMessage(const char* name, int32 index, BMessage* message) const
{
	const std::string* item;
	status_t status = _FindItem(name, B_MESSAGE_TYPE, index, &item);
	// With a null message this only tells whether the item exists; its bytes are not checked.
	if (status != B_OK || message == nullptr)
		return status;
	// Builds the message from the stored bytes on each call. Changes to the result do not reach
	// the field; they have to be put back with ReplaceMessage().
	return BPrivate::UnflattenFrom(*message, item->data(), item->size());
}


status_t
BMessage::ReplaceMessage(const char* name, const BMessage* message)
{
	return ReplaceMessage(name, 0, message);
}


status_t
BMessage::ReplaceMessage(const char* name, int32 index, const BMessage* message)
{
	// MessageBytes() would turn null into an empty item, so null is refused first.
	if (message == nullptr)
		return B_BAD_VALUE;
	std::string bytes = MessageBytes(message);
	return _ReplaceItem(name, B_MESSAGE_TYPE, index, bytes.data(), bytes.size());
}


// Tests name, type and index, but not the item's size, so HasInt32() can be true where FindInt32()
// returns B_BAD_DATA.
#define HAS_TYPE(Name, typeCode) \
	bool BMessage::Has##Name(const char* name, int32 index) const \
	{ \
		return HasData(name, typeCode, index); \
	}

HAS_TYPE(Bool, B_BOOL_TYPE)
HAS_TYPE(Int8, B_INT8_TYPE)
HAS_TYPE(Int16, B_INT16_TYPE)
HAS_TYPE(Int32, B_INT32_TYPE)
HAS_TYPE(Int64, B_INT64_TYPE)
HAS_TYPE(Float, B_FLOAT_TYPE)
HAS_TYPE(Double, B_DOUBLE_TYPE)
HAS_TYPE(String, B_STRING_TYPE)
HAS_TYPE(Point, B_POINT_TYPE)
HAS_TYPE(Rect, B_RECT_TYPE)
HAS_TYPE(Pointer, B_POINTER_TYPE)
HAS_TYPE(Message, B_MESSAGE_TYPE)

#undef HAS_TYPE


// #pragma mark - values with defaults


bool
BMessage::GetBool(const char* name, bool defaultValue) const
{
	return GetBool(name, 0, defaultValue);
}


bool
BMessage::GetBool(const char* name, int32 index, bool defaultValue) const
{
	// Left unset on purpose: it is read only after FindBool() returned B_OK and so has filled it.
	bool value;
	return FindBool(name, index, &value) == B_OK ? value : defaultValue;
}


// A missing name, a wrong type and a wrong size all end in the default. Callers that must tell
// these apart, or tell a stored value from an equal default, need the Find call.
#define GET_TYPE(Name, T) \
	T BMessage::Get##Name(const char* name, T defaultValue) const \
	{ \
		T value; \
		return Find##Name(name, 0, &value) == B_OK ? value : defaultValue; \
	}

// An index past the end gives the default as well: with items 5 and 7, GetInt32(name, 2, -1)
// returns -1.
#define GET_TYPE_INDEX(Name, T) \
	T BMessage::Get##Name(const char* name, int32 index, T defaultValue) const \
	{ \
		T value; \
		return Find##Name(name, index, &value) == B_OK ? value : defaultValue; \
	}

// UInt32, Float and Double get only the form without an index, which reads the first item.
GET_TYPE(Int8, int8)
GET_TYPE_INDEX(Int8, int8)
GET_TYPE(Int16, int16)
GET_TYPE_INDEX(Int16, int16)
GET_TYPE(Int32, int32)
GET_TYPE_INDEX(Int32, int32)
GET_TYPE(UInt32, uint32)
GET_TYPE(Int64, int64)
GET_TYPE_INDEX(Int64, int64)
GET_TYPE(Float, float)
GET_TYPE(Double, double)

#undef GET_TYPE
#undef GET_TYPE_INDEX


const char*
BMessage::GetString(const char* name, const char* defaultValue) const
{
	return GetString(name, 0, defaultValue);
}


const char*
BMessage::GetString(const char* name, int32 index, const char* defaultValue) const
{
	const char* value;
	// Returns either text inside the message or the caller's own default pointer, so the result
	// must not be freed and lives only as long as its source.
	return FindString(name, index, &value) == B_OK ? value : defaultValue;
}


BPoint
BMessage::GetPoint(const char* name, const BPoint& defaultValue) const
{
	BPoint value;
	return FindPoint(name, &value) == B_OK ? value : defaultValue;
}


BRect
BMessage::GetRect(const char* name, const BRect& defaultValue) const
{
	BRect value;
	return FindRect(name, &value) == B_OK ? value : defaultValue;
}


void*
BMessage::GetPointer(const char* name, const void* defaultValue) const
{
	void* value;
	// A stored null pointer counts as found and is returned as null, not replaced by the default.
	// The cast is needed because the default comes in as const.
	return FindPointer(name, &value) == B_OK ? value : const_cast<void*>(defaultValue);
}

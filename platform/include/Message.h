/*
 * Holds data as a vector of named fields, each with one type code and a vector of byte strings,
 * one string per value. The typed calls differ in the C++ type they accept or return; underneath,
 * a value is located by name, type and index, in that order of narrowing. Flattening turns the
 * message into bytes for a buffer or stream, and unflattening fills a message from such bytes.
 * Beside the fields sits a separate group of delivery members that carries the target, the reply
 * address and the runner for one trip through a looper.
 */
#ifndef _MESSAGE_H
#define _MESSAGE_H

#include <AppDefs.h>
#include <DataIO.h>
#include <Point.h>
#include <Rect.h>
#include <String.h>
#include <SupportDefs.h>
#include <TypeConstants.h>

#include <string>
#include <vector>

// An incomplete type is enough to declare ReturnAddress(), but code that calls it must include
// Messenger.h, because the result is returned by value.
class BHandler;
class BMessenger;

namespace BPrivate {
// Must be declared before the class so that the qualified friend line below can name it.
class MessagePrivate;
}

// A command code with named, typed fields. Each name holds one or more values of one type.
class BMessage {
public:
			// Public and writable without a setter, so the class gets no notice when the command
			// changes.
			uint32			what;

							BMessage();
							// Not explicit, so a plain integer converts to a message wherever a
							// const BMessage& is accepted.
							BMessage(uint32 what);
							// Declaring the copy operations and the destructor suppresses the
							// implicit move operations, so std::move() on a message still copies
							// it. A member added to the class has to be considered here and in the
							// assignment.
							BMessage(const BMessage& other);
	virtual					~BMessage();

			BMessage&		operator=(const BMessage& other);

	// Statistics and information.
			status_t		GetInfo(type_code typeRequested, int32 index, char** nameFound,
								type_code* typeFound, int32* countFound = nullptr) const;
			// Needed beside the form above because C++ does not convert char** to const char**
			// implicitly.
			status_t		GetInfo(type_code typeRequested, int32 index,
								const char** nameFound, type_code* typeFound,
								int32* countFound = nullptr) const;
			status_t		GetInfo(const char* name, type_code* typeFound,
								int32* countFound = nullptr) const;
			// Passing a bare nullptr as the third argument is ambiguous between this form and the
			// count form. With two arguments only the count form fits.
			status_t		GetInfo(const char* name, type_code* typeFound,
								bool* fixedSize) const;
			int32			CountNames(type_code type) const;
			bool			IsEmpty() const;
			bool			IsSystem() const;
			// Constant for every message, so a branch on it takes the non-reply path even when a
			// reply address is set.
			bool			IsReply() const { return false; }
			void			PrintToStream() const;

			status_t		Rename(const char* oldName, const char* newName);

	// Delivery information.
			bool			WasDelivered() const;
			bool			IsSourceWaiting() const { return false; }
			bool			IsSourceRemote() const { return false; }
			// The messenger holds tokens, so the result can be kept after the sender's handler is
			// gone; sending to it then fails with an error.
			BMessenger		ReturnAddress() const;
			bool			WasDropped() const { return false; }
			BPoint			DropPoint(BPoint* offset = nullptr) const;

	// Flattening.
			ssize_t			FlattenedSize() const;
			// The size argument is the room in the buffer, in bytes. Ask FlattenedSize() first and
			// leave the message unchanged in between, since a field added after that call makes
			// the figure stale.
			status_t		Flatten(char* buffer, ssize_t size) const;
			status_t		Flatten(BDataIO* stream, ssize_t* size = nullptr) const;
			// Reads a message from a buffer whose size is not known; the buffer must hold a
			// whole flattened message. Prefer BPrivate::UnflattenFrom for untrusted bytes.
			status_t		Unflatten(const char* flatBuffer);
			status_t		Unflatten(BDataIO* stream);

	// Adding data.
			status_t		AddBool(const char* name, bool value);
			// Adding to a name that already exists with the same type appends a value.
			// AddInt8("x", 5) followed by AddInt8("x", 7) leaves 5 at index 0 and 7 at index 1.
			status_t		AddInt8(const char* name, int8 value);
			status_t		AddUInt8(const char* name, uint8 value);
			status_t		AddInt16(const char* name, int16 value);
			status_t		AddUInt16(const char* name, uint16 value);
			// The width is part of the stored type, so it must match on reading: a value added
			// here and sought with FindInt64() gives B_BAD_TYPE, even though the number would fit.
			status_t		AddInt32(const char* name, int32 value);
			status_t		AddUInt32(const char* name, uint32 value);
			status_t		AddInt64(const char* name, int64 value);
			status_t		AddUInt64(const char* name, uint64 value);
			status_t		AddFloat(const char* name, float value);
			status_t		AddDouble(const char* name, double value);
			// A C string carries no length, so the text ends at its first zero byte.
			status_t		AddString(const char* name, const char* string);
			status_t		AddString(const char* name, const BString& string);
			status_t		AddPoint(const char* name, BPoint point);
			status_t		AddRect(const char* name, BRect rect);
			// Stores the address alone, not what it points to. The caller must keep the object
			// alive until the receiver is done with it, and the address means nothing in another
			// process.
			status_t		AddPointer(const char* name, const void* pointer);
			// A field can hold only bytes, so the nested message is stored as a snapshot. Later
			// changes to the argument do not show up in this message.
			status_t		AddMessage(const char* name, const BMessage* message);
			// The fixed-size flag is kept once per field, not per value, so it describes all
			// values under the name.
			status_t		AddData(const char* name, type_code type, const void* data,
								ssize_t numBytes, bool isFixedSize = true, int32 count = 1);

	// Removing data.
			status_t		RemoveData(const char* name, int32 index = 0);
			// Takes away the name with all its values, whereas RemoveData() takes one. Removing
			// one value moves the later ones down: after index 1 goes from 5, 7, 9, the 9 is at
			// index 1, so a loop that removes several should run from the last index to the first.
			status_t		RemoveName(const char* name);
			status_t		MakeEmpty();

	// Finding data. A missing name gives B_NAME_NOT_FOUND, another type B_BAD_TYPE and an
	// index past the last value B_BAD_INDEX.
			status_t		FindBool(const char* name, bool* value) const;
			// The form without an index reads the value at index 0. Test the returned status
			// before using the output.
			status_t		FindBool(const char* name, int32 index, bool* value) const;
			status_t		FindInt8(const char* name, int8* value) const;
			status_t		FindInt8(const char* name, int32 index, int8* value) const;
			status_t		FindUInt8(const char* name, uint8* value) const;
			status_t		FindUInt8(const char* name, int32 index, uint8* value) const;
			status_t		FindInt16(const char* name, int16* value) const;
			status_t		FindInt16(const char* name, int32 index, int16* value) const;
			status_t		FindUInt16(const char* name, uint16* value) const;
			status_t		FindUInt16(const char* name, int32 index, uint16* value) const;
			status_t		FindInt32(const char* name, int32* value) const;
			status_t		FindInt32(const char* name, int32 index, int32* value) const;
			status_t		FindUInt32(const char* name, uint32* value) const;
			status_t		FindUInt32(const char* name, int32 index, uint32* value) const;
			status_t		FindInt64(const char* name, int64* value) const;
			status_t		FindInt64(const char* name, int32 index, int64* value) const;
			status_t		FindUInt64(const char* name, uint64* value) const;
			status_t		FindUInt64(const char* name, int32 index, uint64* value) const;
			status_t		FindFloat(const char* name, float* value) const;
			status_t		FindFloat(const char* name, int32 index, float* value) const;
			status_t		FindDouble(const char* name, double* value) const;
			status_t		FindDouble(const char* name, int32 index, double* value) const;
			// The pointer refers to the message's own storage. Do not free it, and do not use it
			// after the field is changed or removed or the message is destroyed; the BString forms
			// give a copy that has no such limit.
			status_t		FindString(const char* name, const char** string) const;
			status_t		FindString(const char* name, int32 index,
								const char** string) const;
			status_t		FindString(const char* name, BString* string) const;
			status_t		FindString(const char* name, int32 index, BString* string) const;
			status_t		FindPoint(const char* name, BPoint* point) const;
			status_t		FindPoint(const char* name, int32 index, BPoint* point) const;
			status_t		FindRect(const char* name, BRect* rect) const;
			status_t		FindRect(const char* name, int32 index, BRect* rect) const;
			status_t		FindPointer(const char* name, void** pointer) const;
			status_t		FindPointer(const char* name, int32 index, void** pointer) const;
			// Fills the caller's object from the stored bytes. Editing that object leaves this
			// message as it was; ReplaceMessage() puts the edited version back.
			status_t		FindMessage(const char* name, BMessage* message) const;
			status_t		FindMessage(const char* name, int32 index,
								BMessage* message) const;
			// Gives borrowed bytes and their count. They have no promised alignment, so copy them
			// into a variable before reading them as a wider type.
			status_t		FindData(const char* name, type_code type, const void** data,
								ssize_t* numBytes) const;
			status_t		FindData(const char* name, type_code type, int32 index,
								const void** data, ssize_t* numBytes) const;

	// Replacing data (the value at the index must already exist).
			status_t		ReplaceBool(const char* name, bool value);
			status_t		ReplaceBool(const char* name, int32 index, bool value);
			status_t		ReplaceInt8(const char* name, int8 value);
			status_t		ReplaceInt8(const char* name, int32 index, int8 value);
			status_t		ReplaceUInt8(const char* name, uint8 value);
			status_t		ReplaceUInt8(const char* name, int32 index, uint8 value);
			status_t		ReplaceInt16(const char* name, int16 value);
			status_t		ReplaceInt16(const char* name, int32 index, int16 value);
			status_t		ReplaceUInt16(const char* name, uint16 value);
			status_t		ReplaceUInt16(const char* name, int32 index, uint16 value);
			status_t		ReplaceInt32(const char* name, int32 value);
			// Index comes before value, and both are int32, so swapped arguments still compile:
			// ReplaceInt32("x", 2, 7) puts 7 at index 2.
			status_t		ReplaceInt32(const char* name, int32 index, int32 value);
			status_t		ReplaceUInt32(const char* name, uint32 value);
			status_t		ReplaceUInt32(const char* name, int32 index, uint32 value);
			status_t		ReplaceInt64(const char* name, int64 value);
			status_t		ReplaceInt64(const char* name, int32 index, int64 value);
			status_t		ReplaceUInt64(const char* name, uint64 value);
			status_t		ReplaceUInt64(const char* name, int32 index, uint64 value);
			status_t		ReplaceFloat(const char* name, float value);
			status_t		ReplaceFloat(const char* name, int32 index, float value);
			status_t		ReplaceDouble(const char* name, double value);
			status_t		ReplaceDouble(const char* name, int32 index, double value);
			status_t		ReplaceString(const char* name, const char* string);
			status_t		ReplaceString(const char* name, int32 index, const char* string);
			status_t		ReplaceString(const char* name, const BString& string);
			status_t		ReplaceString(const char* name, int32 index,
								const BString& string);
			status_t		ReplacePoint(const char* name, BPoint point);
			status_t		ReplacePoint(const char* name, int32 index, BPoint point);
			status_t		ReplaceRect(const char* name, BRect rect);
			status_t		ReplaceRect(const char* name, int32 index, BRect rect);
			status_t		ReplacePointer(const char* name, const void* pointer);
			status_t		ReplacePointer(const char* name, int32 index, const void* pointer);
			status_t		ReplaceMessage(const char* name, const BMessage* message);
			status_t		ReplaceMessage(const char* name, int32 index,
								const BMessage* message);
			// The type helps to select the field and does not convert it. To change a field's
			// type, remove the name and add it again.
			status_t		ReplaceData(const char* name, type_code type, const void* data,
								ssize_t numBytes);
			status_t		ReplaceData(const char* name, type_code type, int32 index,
								const void* data, ssize_t numBytes);

	// Presence tests.
			bool			HasData(const char* name, type_code type, int32 index = 0) const;
			// Tests one index, so index 2 exists only when the name holds at least three values.
			// The unsigned types have no test of their own; use HasData() with their type code.
			bool			HasBool(const char* name, int32 index = 0) const;
			bool			HasInt8(const char* name, int32 index = 0) const;
			bool			HasInt16(const char* name, int32 index = 0) const;
			bool			HasInt32(const char* name, int32 index = 0) const;
			bool			HasInt64(const char* name, int32 index = 0) const;
			bool			HasFloat(const char* name, int32 index = 0) const;
			bool			HasDouble(const char* name, int32 index = 0) const;
			bool			HasString(const char* name, int32 index = 0) const;
			bool			HasPoint(const char* name, int32 index = 0) const;
			bool			HasRect(const char* name, int32 index = 0) const;
			bool			HasPointer(const char* name, int32 index = 0) const;
			bool			HasMessage(const char* name, int32 index = 0) const;

	// Convenience: the value, or the default when it is missing or of another type.
			bool			GetBool(const char* name, bool defaultValue = false) const;
			// Reading by index requires the default too. GetBool("x", 1) picks the form above,
			// which takes 1 as the default true and reads index 0.
			bool			GetBool(const char* name, int32 index, bool defaultValue) const;
			int8			GetInt8(const char* name, int8 defaultValue) const;
			int8			GetInt8(const char* name, int32 index, int8 defaultValue) const;
			int16			GetInt16(const char* name, int16 defaultValue) const;
			int16			GetInt16(const char* name, int32 index, int16 defaultValue) const;
			int32			GetInt32(const char* name, int32 defaultValue) const;
			int32			GetInt32(const char* name, int32 index, int32 defaultValue) const;
			uint32			GetUInt32(const char* name, uint32 defaultValue) const;
			int64			GetInt64(const char* name, int64 defaultValue) const;
			int64			GetInt64(const char* name, int32 index, int64 defaultValue) const;
			float			GetFloat(const char* name, float defaultValue) const;
			double			GetDouble(const char* name, double defaultValue) const;
			// The result is either borrowed from the message or the caller's own default, which is
			// null unless given, so test it before use.
			const char*		GetString(const char* name, const char* defaultValue = nullptr) const;
			const char*		GetString(const char* name, int32 index,
								const char* defaultValue) const;
			BPoint			GetPoint(const char* name, const BPoint& defaultValue) const;
			BRect			GetRect(const char* name, const BRect& defaultValue) const;
			// A stored null looks the same as a missing name under the null default; FindPointer()
			// tells them apart by its status.
			void*			GetPointer(const char* name, const void* defaultValue = nullptr) const;

private:
	friend class BPrivate::MessagePrivate;

	// Type and size flag apply to the whole field, so values of different types cannot share a
	// name. A std::string can hold zero bytes, which lets it carry binary values: two int32 values
	// are two items of four bytes each.
	struct Field {
		std::string					name;
		type_code					type;
		bool						fixedSize;
		std::vector<std::string>	items;
	};

			// The result points into fFields, so adding or removing a field can leave it dangling.
			Field*			_FindField(const char* name);
			const Field*	_FindField(const char* name) const;
			// Hands out the stored string itself through the double pointer, without copying it.
			status_t		_FindItem(const char* name, type_code type, int32 index,
								const std::string** item) const;
			// The size is the width of the caller's variable, for example 4 for an int32.
			status_t		_FindFixed(const char* name, type_code type, int32 index,
								void* value, size_t size) const;
			// The size is unsigned here but signed in ReplaceData(); a negative count converted to
			// it would become a huge one.
			status_t		_ReplaceItem(const char* name, type_code type, int32 index,
								const void* data, size_t size);
			// The routing members have no initialisers in the class, so each constructor has to
			// give them values.
			void			_ClearRouting();
			// The string grows as needed, so the total need not be known beforehand.
			void			_FlattenTo(std::string& out) const;
			// Messages can nest, and depth carries the current level down. The used output reports
			// how many of the given bytes the message took up.
			status_t		_Unflatten(const void* data, size_t size, int depth,
								size_t* used);

			// One entry per name; repeated values go into that entry's items.
			std::vector<Field>	fFields;

	// Routing, set by the looper and messengers; never flattened.
			int32			fTargetToken;
			bool			fPreferredTarget;
			int32			fReplyHandlerToken;
			int32			fReplyLooperToken;
			// Links a queued tick to the BMessageRunner that posted it, so that it can be dropped
			// once that runner is deleted.
			int64			fRunnerId;
			bool			fDelivered;
};

#endif	// _MESSAGE_H

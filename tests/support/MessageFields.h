#ifndef MESSAGE_FIELDS_H
#define MESSAGE_FIELDS_H

// The names and types of a message's fields, sorted: "name:TYPE name:TYPE ...", to check
// what a display posts against its contract (the list in DisplayBackend.h), written here
// once: the builders' tests, the headless display's tests and the real-display programs
// all check against DisplayContractFields.

#include <AppDefs.h>
#include <Message.h>

#include <algorithm>
#include <string>
#include <vector>

inline std::string
MessageFieldList(const BMessage& message)
{
	std::vector<std::string> fields;
	const char* name;
	type_code type;
	for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, &type) == B_OK; i++) {
		char code[5] = { static_cast<char>(type >> 24), static_cast<char>(type >> 16),
			static_cast<char>(type >> 8), static_cast<char>(type), '\0' };
		fields.push_back(std::string(name) + ":" + code);
	}
	std::sort(fields.begin(), fields.end());
	std::string list;
	for (const std::string& field : fields)
		list += (list.empty() ? "" : " ") + field;
	return list;
}

// The fields a display's message of this kind carries, as MessageFieldList lists them; empty
// for a message that is not the display's. A repeated key down adds "be:key_repeat".
inline std::string
DisplayContractFields(uint32 what, bool repeat = false)
{
	const std::string mouse = "be:surface:LONG be:window_where:BPNT buttons:LONG ";
	const std::string mouseEnd = "modifiers:LONG screen_where:BPNT when:LLNG";
	const std::string keyEnd = "bytes:CSTR key:LONG modifiers:LONG raw_char:LONG when:LLNG";
	switch (what) {
		case B_MOUSE_DOWN:
			return mouse + "clicks:LONG " + mouseEnd;
		case B_MOUSE_MOVED:
		case B_MOUSE_UP:
			return mouse + mouseEnd;
		case B_MOUSE_WHEEL_CHANGED:
			return "be:surface:LONG be:wheel_delta_x:FLOT be:wheel_delta_y:FLOT modifiers:LONG "
				"when:LLNG";
		case B_KEY_DOWN:
			return (repeat ? "be:key_repeat:LONG be:surface:LONG " : "be:surface:LONG ") + keyEnd;
		case B_KEY_UP:
			return "be:surface:LONG " + keyEnd;
		case B_WINDOW_ACTIVATED:
			return "active:BOOL when:LLNG";
		case B_WINDOW_MOVED:
			return "when:LLNG where:BPNT";
		case B_WINDOW_RESIZED:
			return "height:FLOT when:LLNG width:FLOT";
		case B_SCREEN_CHANGED:
			return "frame:RECT mode:LONG when:LLNG";
		case B_QUIT_REQUESTED:
			return "when:LLNG";
		default:
			return std::string();
	}
}


// Empty when the message carries exactly its kind's contract fields, else what is wrong.
inline std::string
DisplayContractProblem(const BMessage& message)
{
	std::string want = DisplayContractFields(message.what, message.HasInt32("be:key_repeat"));
	std::string got = MessageFieldList(message);
	if (want.empty())
		return "not a display message";
	return got == want ? std::string() : "fields " + got + ", the contract has " + want;
}

#endif	// MESSAGE_FIELDS_H

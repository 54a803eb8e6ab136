#ifndef MESSAGE_FIELDS_H
#define MESSAGE_FIELDS_H

// The names and types of a message's fields, sorted: "name:TYPE name:TYPE ...", to check
// what a display posts against its contract. The headless tests and the real-display
// input check use the same lists.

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

#endif	// MESSAGE_FIELDS_H

/*
 * Supplies the program's name, desktop id and environment variable names, preferring embedded
 * string resources to the name the process was started under. ProgramEnvironment goes through
 * EnvironmentName and ProgramName, so an embedded name also decides which variables are read.
 */
#include <ProgramIdentity.h>

#include <EmbeddedResources.h>
#include <TypeConstants.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>


namespace {

// A string resource of the program, when it embeds one that ends where it says.
const char*
EmbeddedString(const char* name)
{
	size_t size = 0;
	const char* text = static_cast<const char*>(
		BPrivate::FindResource(B_STRING_TYPE, name, &size));
	// The first NUL must be the last byte, with text before it: "abc" in 4 bytes passes, an empty
	// string does not.
	if (text == nullptr || size < 2 || memchr(text, '\0', size) != text + size - 1)
		return nullptr;
	return text;
}

}	// namespace


BString
BPrivate::ProgramName()
{
	if (const char* name = EmbeddedString("be:program_name"))
		return name;
	return program_invocation_short_name;
}


BString
BPrivate::DesktopId()
{
	if (const char* id = EmbeddedString("be:desktop_id"))
		return id;
	BString id = program_invocation_short_name;
	return id.ToLower();
}


BString
BPrivate::EnvironmentName(const char* what)
{
	return EnvironmentNameFor(ProgramName().String(), what);
}


BString
BPrivate::EnvironmentNameFor(const char* program, const char* what)
{
	std::string name = program != nullptr ? program : "";
	for (char& c : name) {
		unsigned char byte = static_cast<unsigned char>(c);
		// "my-app" with "AUDIO" gives MY_APP_AUDIO; a two-byte UTF-8 character becomes two
		// underscores.
		c = byte < 0x80 && isalnum(byte) ? static_cast<char>(toupper(byte)) : '_';
	}
	name += "_";
	name += what != nullptr ? what : "";
	return BString(name.c_str());
}


const char*
BPrivate::ProgramEnvironment(const char* what)
{
	return getenv(EnvironmentName(what).String());
}

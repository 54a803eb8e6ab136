/*
 * Maps folder constants to absolute paths built from environment variables, the password database
 * and fixed fallbacks. FolderFor makes the text, the BPath version of find_directory creates the
 * folder where wanted and stores the result, and the buffer version calls that one and copies the
 * text out. Nothing is cached, so a changed HOME or XDG variable takes effect on the next call.
 */
#include <FindDirectory.h>

#include <Directory.h>
#include <Path.h>

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A HOME that is unset, empty or relative is passed over for the password entry, and /tmp is the
// last resort, so the result is always absolute.
std::string
HomeFolder()
{
	const char* home = getenv("HOME");
	if (home != nullptr && home[0] == '/')
		return home;
	struct passwd entry;
	struct passwd* result = nullptr;
	// Holds the strings that entry points to, so it must live until pw_dir has been copied. A
	// record too large for it makes the lookup fail, which leads to /tmp.
	std::vector<char> buffer(16384);
	if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0
		&& result != nullptr && result->pw_dir != nullptr && result->pw_dir[0] == '/')
		return result->pw_dir;
	return "/tmp";
}


// An XDG base folder: the variable when it holds an absolute path, else home + fallback.
std::string
XdgFolder(const char* variable, const char* fallback)
{
	const char* value = getenv(variable);
	if (value != nullptr && value[0] == '/')
		return value;
	return HomeFolder() + "/" + fallback;
}


// Folders applications are expected to write into: made when missing.
bool
MadeOnDemand(directory_which which)
{
	switch (which) {
		case B_USER_CONFIG_DIRECTORY:
		case B_USER_SETTINGS_DIRECTORY:
		case B_USER_DATA_DIRECTORY:
		case B_USER_CACHE_DIRECTORY:
			return true;
		default:
			return false;
	}
}


// Answers false and leaves *folder untouched for a constant without a case. With HOME=/home/u and
// XDG_DATA_HOME unset, B_USER_FONTS_DIRECTORY gives /home/u/.local/share/fonts.
bool
FolderFor(directory_which which, std::string* folder)
{
	switch (which) {
		case B_DESKTOP_DIRECTORY:
			*folder = HomeFolder() + "/Desktop";
			return true;
		case B_TRASH_DIRECTORY:
			*folder = XdgFolder("XDG_DATA_HOME", ".local/share") + "/Trash";
			return true;
		case B_SYSTEM_DIRECTORY:
			*folder = "/usr";
			return true;
		case B_SYSTEM_TEMP_DIRECTORY:
		{
			const char* temp = getenv("TMPDIR");
			*folder = temp != nullptr && temp[0] == '/' ? temp : "/tmp";
			return true;
		}
		case B_USER_DIRECTORY:
			*folder = HomeFolder();
			return true;
		case B_USER_CONFIG_DIRECTORY:
		case B_USER_SETTINGS_DIRECTORY:
			*folder = XdgFolder("XDG_CONFIG_HOME", ".config");
			return true;
		case B_USER_FONTS_DIRECTORY:
			*folder = XdgFolder("XDG_DATA_HOME", ".local/share") + "/fonts";
			return true;
		case B_USER_DATA_DIRECTORY:
			*folder = XdgFolder("XDG_DATA_HOME", ".local/share");
			return true;
		case B_USER_CACHE_DIRECTORY:
			*folder = XdgFolder("XDG_CACHE_HOME", ".cache");
			return true;
		case B_USER_LIB_DIRECTORY:
			*folder = HomeFolder() + "/.local/lib";
			return true;
		case B_APPS_DIRECTORY:
			*folder = "/usr/bin";
			return true;
		default:
			return false;
	}
}

}	// namespace


status_t
find_directory(directory_which which, BPath* path, bool createIt, BVolume*)
{
	if (path == nullptr)
		return B_BAD_VALUE;
	std::string folder;
	if (!FolderFor(which, &folder))
		return B_BAD_VALUE;
	if (createIt || MadeOnDemand(which)) {
		// Done before path is set, so a failure here leaves the caller's path as it was.
		status_t status = create_directory(folder.c_str(), 0700);
		if (status != B_OK)
			return status;
	}
	return path->SetTo(folder.c_str());
}


status_t
find_directory(directory_which which, dev_t, bool createIt, char* pathString, int32 length)
{
	if (pathString == nullptr || length <= 0)
		return B_BAD_VALUE;
	BPath path;
	status_t status = find_directory(which, &path, createIt);
	if (status != B_OK)
		return status;
	// The terminating null counts, so "/tmp" needs a length of at least 5. A shorter buffer is
	// left unwritten, though the folder may have been created by then.
	size_t size = std::strlen(path.Path()) + 1;
	if (size > static_cast<size_t>(length))
		return B_BUFFER_OVERFLOW;
	std::memcpy(pathString, path.Path(), size);
	return B_OK;
}

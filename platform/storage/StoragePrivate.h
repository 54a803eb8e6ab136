#ifndef _STORAGE_PRIVATE_H
#define _STORAGE_PRIVATE_H

#include <SupportDefs.h>

#include <string>
#include <sys/stat.h>

namespace BPrivate {

// The storage error for an errno value.
status_t ErrorFromErrno(int error);

// Prefixes relative paths with the current folder; nothing else changes.
// False when the path is empty or the current folder is unknown.
bool MakeAbsolutePath(const char* path, std::string* absolute);

// Resolves ".", ".." and repeated slashes in an absolute path, by text only.
std::string NormalizePathText(const std::string& path);

// Drops trailing slashes (but keeps "/").
void StripTrailingSlashes(std::string* path);

// The folder part and the last component of an absolute path without trailing slash.
std::string ParentPathText(const std::string& path);
const char* LeafOfPath(const char* path);

// "dir" + "/" + "leaf" without a doubled slash after the root.
std::string JoinPath(const std::string& dir, const char* leaf);

// The canonical path of an entry: its folder resolved, the leaf kept as given (links are
// followed only when traverse is set). The folder must exist.
status_t CanonicalEntryPath(const char* path, bool traverse, std::string* result);
// The same for a plain name in a folder whose path is canonical already (an open
// BDirectory's): the folder is not resolved again, which for a folder of many files saves
// a readlink of every component for every file. Other names take the general way.
status_t CanonicalEntryInFolder(const char* folder, const char* leaf, bool traverse,
	std::string* result);

// Opens a path without blocking and refuses anything but a regular file.
// openFlags are open(2) flags; the descriptor comes back in blocking mode.
status_t OpenRegularFile(const char* path, int openFlags, int* fd);

char* DuplicateString(const char* string);

// One field of a stat, read into *value: B_BAD_VALUE without a place for it, otherwise
// what stat(&st) answers.
template<typename Value, typename Stat, typename Read>
status_t
StatField(Value* value, Stat stat, Read read)
{
	if (value == nullptr)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = stat(&st);
	if (status == B_OK)
		*value = read(st);
	return status;
}

}	// namespace BPrivate

class BDirectory;
class BFile;
class BPath;

namespace BPrivate {

// Whether an open file is the running executable (the only file with resources here).
bool IsRunningExecutableFile(const BFile* file);

// The path of the folder a BDirectory stands for.
status_t FolderPathOf(const BDirectory* dir, BPath* path);

}	// namespace BPrivate

#endif	// _STORAGE_PRIVATE_H

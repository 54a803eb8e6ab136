/*
 * Holds the location of a file, folder or link as a path, and works on it by name without opening
 * it. The SetTo calls bring a path into canonical form and store a private copy; fPath is usable
 * only while fStatus is B_OK, so methods check the status first. Type, size and time are read from
 * the file system at each call and describe a link itself, not its target. Rename and MoveTo also
 * update the stored path, so the entry follows the file.
 */
#include <Entry.h>

#include <Directory.h>
#include <Path.h>

#include "StoragePrivate.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace BPrivate;

namespace {

// Sets an entry or a directory to the folder holding path; the root has none.
template<typename Target>
status_t
SetToParentOf(Target* target, status_t status, const char* path)
{
	if (target == nullptr)
		return B_BAD_VALUE;
	// The status comes before any use of path, which is null for an unset entry.
	if (status != B_OK)
		return status;
	if (std::strcmp(path, "/") == 0)
		return B_ENTRY_NOT_FOUND;
	// The parent's path is a string of its own, so an entry can be set to its own parent although
	// SetTo frees the old path.
	return target->SetTo(ParentPathText(path).c_str());
}


// The entry's own status (a link is not followed), or why there is none.
status_t
StatEntry(status_t status, const char* path, struct stat* st)
{
	if (status != B_OK)
		return status;
	if (lstat(path, st) != 0)
		return ErrorFromErrno(errno);
	return B_OK;
}

}	// namespace


BEntry::BEntry()
	:
	fPath(nullptr),
	fStatus(B_NO_INIT)
{
}


BEntry::BEntry(const char* path, bool traverse)
	:
	fPath(nullptr),
	fStatus(B_NO_INIT)
{
	SetTo(path, traverse);
}


BEntry::BEntry(const entry_ref* ref, bool traverse)
	:
	fPath(nullptr),
	fStatus(B_NO_INIT)
{
	SetTo(ref, traverse);
}


BEntry::BEntry(const BDirectory* dir, const char* path, bool traverse)
	:
	fPath(nullptr),
	fStatus(B_NO_INIT)
{
	SetTo(dir, path, traverse);
}


BEntry::BEntry(const BEntry& other)
	:
	fPath(DuplicateString(other.fPath)),
	fStatus(other.fStatus)
{
}


BEntry::~BEntry()
{
	std::free(fPath);
}


status_t
BEntry::InitCheck() const
{
	return fStatus;
}


// A link whose target is missing still exists, since lstat() looks at the link.
bool
BEntry::Exists() const
{
	struct stat st;
	return fStatus == B_OK && lstat(fPath, &st) == 0;
}


status_t
BEntry::SetTo(const char* path, bool traverse)
{
	Unset();
	if (path == nullptr)
		return fStatus = B_BAD_VALUE;
	return _SetToPath(path, traverse);
}


status_t
BEntry::SetTo(const entry_ref* ref, bool traverse)
{
	Unset();
	if (ref == nullptr || ref->fPath == nullptr)
		return fStatus = B_BAD_VALUE;
	return _SetToPath(ref->fPath, traverse);
}


status_t
BEntry::SetTo(const BDirectory* dir, const char* path, bool traverse)
{
	Unset();
	if (path == nullptr)
		return fStatus = B_BAD_VALUE;
	if (path[0] == '/' || dir == nullptr)
		return _SetToPath(path, traverse);
	// An open BDirectory already carries its path resolved by realpath(), so only the given name
	// needs to be worked out against it.
	if (dir->InitCheck() == B_OK && dir->fPath != nullptr) {
		std::string canonical;
		status_t status = CanonicalEntryInFolder(dir->fPath, path, traverse, &canonical);
		if (status != B_OK)
			return fStatus = status;
		fPath = DuplicateString(canonical.c_str());
		return fStatus = fPath != nullptr ? B_OK : B_NO_MEMORY;
	}

	// Otherwise FolderPathOf has to supply the path; if it cannot, its error becomes the status of
	// this entry.
	BPath folderPath;
	status_t status = FolderPathOf(dir, &folderPath);
	if (status != B_OK)
		return fStatus = status;
	return _SetToPath(JoinPath(folderPath.Path(), path).c_str(), traverse);
}


void
BEntry::Unset()
{
	std::free(fPath);
	fPath = nullptr;
	fStatus = B_NO_INIT;
}


status_t
BEntry::GetRef(entry_ref* ref) const
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	ref->_SetPath(fPath);
	// The ref makes its own copy of the path; null after a non-null path means the copy failed.
	return ref->fPath != nullptr ? B_OK : B_NO_MEMORY;
}


status_t
BEntry::GetPath(BPath* path) const
{
	if (path == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK) {
		path->Unset();
		return fStatus;
	}
	return path->SetTo(fPath);
}


status_t
BEntry::GetParent(BEntry* entry) const
{
	return SetToParentOf(entry, fStatus, fPath);
}


status_t
BEntry::GetParent(BDirectory* dir) const
{
	return SetToParentOf(dir, fStatus, fPath);
}


// The buffer must have room for B_FILE_NAME_LENGTH bytes. It is emptied first, so it holds a valid
// string even when the entry has no path.
status_t
BEntry::GetName(char* buffer) const
{
	if (buffer == nullptr)
		return B_BAD_VALUE;
	buffer[0] = '\0';
	if (fStatus != B_OK)
		return fStatus;
	std::snprintf(buffer, B_FILE_NAME_LENGTH, "%s", LeafOfPath(fPath));
	return B_OK;
}


status_t
BEntry::Rename(const char* path, bool clobber)
{
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;

	// A relative path counts from the folder of the entry, not from the working directory: "/a/b"
	// renamed to "c" becomes "/a/c".
	std::string target = path[0] == '/' ? std::string(path)
		: JoinPath(ParentPathText(fPath), path);
	std::string canonical;
	status_t status = CanonicalEntryPath(target.c_str(), false, &canonical);
	if (status != B_OK)
		return status;
	// Renaming to the present path succeeds without touching the disk; with RENAME_NOREPLACE it
	// would fail because the entry itself is in the way.
	if (canonical == fPath)
		return B_OK;

	int result;
	if (clobber) {
		// rename(2) replaces the target atomically: readers see the old or the new file.
		result = rename(fPath, canonical.c_str());
	} else {
		// RENAME_NOREPLACE lets the kernel check and rename in one step. EINVAL can mean that the
		// file system lacks the flag, ENOSYS that the kernel lacks the call.
		result = renameat2(AT_FDCWD, fPath, AT_FDCWD, canonical.c_str(), RENAME_NOREPLACE);
		if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
			// The file system cannot refuse for us; check first.
			struct stat st;
			if (lstat(canonical.c_str(), &st) == 0)
				return B_FILE_EXISTS;
			result = rename(fPath, canonical.c_str());
		}
	}
	if (result != 0)
		return ErrorFromErrno(errno);

	// The new copy is made before the old path is freed, so a failed allocation does not leave a
	// null path with a good status.
	char* copy = DuplicateString(canonical.c_str());
	if (copy == nullptr)
		return B_NO_MEMORY;
	std::free(fPath);
	fPath = copy;
	return B_OK;
}


status_t
BEntry::MoveTo(BDirectory* dir, const char* path, bool clobber)
{
	if (fStatus != B_OK)
		return fStatus;
	if (dir == nullptr)
		return B_BAD_VALUE;
	BPath folderPath;
	status_t status = FolderPathOf(dir, &folderPath);
	if (status != B_OK)
		return status;
	// Without a path the entry keeps its name. An absolute path decides the target alone, but dir
	// must still be valid to get this far.
	const char* leaf = path != nullptr ? path : LeafOfPath(fPath);
	if (leaf[0] == '/')
		return Rename(leaf, clobber);
	// Joined to the folder's path, so that Rename does not take the name relative to the entry's
	// old folder.
	std::string target = JoinPath(folderPath.Path(), leaf);
	return Rename(target.c_str(), clobber);
}


status_t
BEntry::Remove()
{
	if (fStatus != B_OK)
		return fStatus;
	// A link to a folder is unlinked like a file, because IsDirectory does not follow it. rmdir()
	// refuses a folder that is not empty. The entry keeps its path afterwards, so InitCheck still
	// succeeds while Exists turns false.
	int result = IsDirectory() ? rmdir(fPath) : unlink(fPath);
	return result == 0 ? B_OK : ErrorFromErrno(errno);
}


// Gives 0 when there is nothing to look at; that matches none of the type tests, so IsFile,
// IsDirectory and IsSymLink all answer false.
int
BEntry::_Mode() const
{
	struct stat st;
	if (fStatus != B_OK || lstat(fPath, &st) != 0)
		return 0;
	return static_cast<int>(st.st_mode);
}


bool
BEntry::IsFile() const
{
	return S_ISREG(_Mode());
}


bool
BEntry::IsDirectory() const
{
	return S_ISDIR(_Mode());
}


bool
BEntry::IsSymLink() const
{
	return S_ISLNK(_Mode());
}


status_t
BEntry::GetSize(off_t* size) const
{
	// The first function fetches the status, the second picks the field. For a link this is the
	// size of the link itself.
	return StatField(size, [this](struct stat* st) { return StatEntry(fStatus, fPath, st); },
		[](const struct stat& st) { return st.st_size; });
}


status_t
BEntry::GetModificationTime(time_t* mtime) const
{
	return StatField(mtime, [this](struct stat* st) { return StatEntry(fStatus, fPath, st); },
		[](const struct stat& st) { return st.st_mtime; });
}


BEntry&
BEntry::operator=(const BEntry& other)
{
	if (this != &other) {
		char* copy = DuplicateString(other.fPath);
		std::free(fPath);
		fPath = copy;
		fStatus = other.fStatus;
	}
	return *this;
}


// Two entries without a valid path count as equal, whatever their errors. Otherwise the paths are
// compared as text, so two hard links to one file differ.
bool
BEntry::operator==(const BEntry& other) const
{
	if (fStatus != B_OK || other.fStatus != B_OK)
		return fStatus != B_OK && other.fStatus != B_OK;
	return std::strcmp(fPath, other.fPath) == 0;
}


bool
BEntry::operator!=(const BEntry& other) const
{
	return !(*this == other);
}


// Expects Unset to have run, since it replaces fPath without freeing it. On failure fPath stays
// null and fStatus keeps the reason.
status_t
BEntry::_SetToPath(const char* path, bool traverse)
{
	std::string canonical;
	status_t status = CanonicalEntryPath(path, traverse, &canonical);
	if (status != B_OK)
		return fStatus = status;
	fPath = DuplicateString(canonical.c_str());
	return fStatus = fPath != nullptr ? B_OK : B_NO_MEMORY;
}

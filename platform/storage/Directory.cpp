/*
 * Opens a folder, lists it and creates files and folders in it. Each SetTo first drops the old
 * state, then turns its argument into a path for _OpenPath, which fills three things together: the
 * descriptor held by BNode, the listing stream fDir and the resolved path fPath. Relative names
 * are joined to fPath, not to the working directory. The listing methods share one position in
 * fDir, so calls to them affect each other.
 */
#include <Directory.h>

#include <Entry.h>
#include <File.h>
#include <Path.h>

#include "StoragePrivate.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace BPrivate;

BDirectory::BDirectory()
	:
	fDir(nullptr),
	fPath(nullptr)
{
}


BDirectory::BDirectory(const char* path)
	:
	fDir(nullptr),
	fPath(nullptr)
{
	SetTo(path);
}


BDirectory::BDirectory(const entry_ref* ref)
	:
	fDir(nullptr),
	fPath(nullptr)
{
	SetTo(ref);
}


BDirectory::BDirectory(const BEntry* entry)
	:
	fDir(nullptr),
	fPath(nullptr)
{
	SetTo(entry);
}


BDirectory::BDirectory(const BDirectory* dir, const char* path)
	:
	fDir(nullptr),
	fPath(nullptr)
{
	SetTo(dir, path);
}


BDirectory::~BDirectory()
{
	Unset();
}


status_t
BDirectory::SetTo(const char* path)
{
	Unset();
	return _OpenPath(path);
}


status_t
BDirectory::SetTo(const entry_ref* ref)
{
	Unset();
	BPath path(ref);
	if (path.InitCheck() != B_OK) {
		_SetDescriptor(-1, B_BAD_VALUE);
		return B_BAD_VALUE;
	}
	return _OpenPath(path.Path());
}


status_t
BDirectory::SetTo(const BEntry* entry)
{
	Unset();
	BPath path;
	if (entry == nullptr || entry->GetPath(&path) != B_OK) {
		_SetDescriptor(-1, B_BAD_VALUE);
		return B_BAD_VALUE;
	}
	return _OpenPath(path.Path());
}


status_t
BDirectory::SetTo(const BDirectory* dir, const char* path)
{
	Unset();
	if (path == nullptr) {
		_SetDescriptor(-1, B_BAD_VALUE);
		return B_BAD_VALUE;
	}
	// An absolute path does not need the folder, so dir may then be null or unset. A relative path
	// without a folder is left to MakeAbsolutePath.
	if (path[0] == '/' || dir == nullptr)
		return _OpenPath(path);
	if (dir->fPath == nullptr) {
		_SetDescriptor(-1, B_BAD_VALUE);
		return B_BAD_VALUE;
	}
	std::string full = JoinPath(dir->fPath, path);
	return _OpenPath(full.c_str());
}


// Releases the stream and the path, which BNode does not know of, before BNode resets its own
// part. Both pointers are cleared, so a second call does no harm.
void
BDirectory::Unset()
{
	if (fDir != nullptr)
		closedir(static_cast<DIR*>(fDir));
	fDir = nullptr;
	std::free(fPath);
	fPath = nullptr;
	BNode::Unset();
}


status_t
BDirectory::GetEntry(BEntry* entry) const
{
	if (entry == nullptr)
		return B_BAD_VALUE;
	if (InitCheck() != B_OK) {
		entry->Unset();
		return InitCheck();
	}
	return entry->SetTo(fPath);
}


bool
BDirectory::IsRootDirectory() const
{
	return fPath != nullptr && std::strcmp(fPath, "/") == 0;
}


status_t
BDirectory::FindEntry(const char* path, BEntry* entry, bool traverse) const
{
	if (path == nullptr || entry == nullptr)
		return B_BAD_VALUE;
	if (InitCheck() != B_OK) {
		entry->Unset();
		return InitCheck();
	}
	status_t status = entry->SetTo(this, path, traverse);
	// An entry can be set to a name that does not exist yet, so a good status alone does not prove
	// that something was found.
	if (status == B_OK && !entry->Exists()) {
		entry->Unset();
		return B_ENTRY_NOT_FOUND;
	}
	return status;
}


bool
BDirectory::Contains(const char* path, int32 nodeFlags) const
{
	if (path == nullptr || InitCheck() != B_OK)
		return false;
	BEntry entry(this, path);
	return Contains(&entry, nodeFlags);
}


bool
BDirectory::Contains(const BEntry* entry, int32 nodeFlags) const
{
	if (entry == nullptr || InitCheck() != B_OK || !entry->Exists())
		return false;
	BPath path;
	if (entry->GetPath(&path) != B_OK)
		return false;

	// Anything below this folder, at any depth, counts.
	std::string prefix = fPath;
	// The closing slash keeps siblings out: with "/a/b/" as the prefix, "/a/b/c" matches, while
	// "/a/bc" and "/a/b" do not.
	if (prefix != "/")
		prefix += '/';
	if (std::strncmp(path.Path(), prefix.c_str(), prefix.size()) != 0)
		return false;

	// The entry's type is read without following links, so a link to a folder counts as a link.
	// Whatever is neither link nor folder counts as a file.
	int32 flavor = entry->IsSymLink() ? B_SYMLINK_NODE
		: entry->IsDirectory() ? B_DIRECTORY_NODE : B_FILE_NODE;
	return (flavor & nodeFlags) != 0;
}


// Takes the next name from the shared listing. At the end the entry is unset and B_ENTRY_NOT_FOUND
// returned, which is how a loop over the folder stops.
status_t
BDirectory::GetNextEntry(BEntry* entry, bool traverse)
{
	if (entry == nullptr)
		return B_BAD_VALUE;
	char* name;
	status_t status = _NextName(&name);
	if (status != B_OK) {
		entry->Unset();
		return status;
	}
	return entry->SetTo(this, name, traverse);
}


status_t
BDirectory::GetNextRef(entry_ref* ref)
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	BEntry entry;
	status_t status = GetNextEntry(&entry);
	if (status != B_OK)
		return status;
	return entry.GetRef(ref);
}


status_t
BDirectory::Rewind()
{
	if (fDir == nullptr)
		return InitCheck() != B_OK ? InitCheck() : B_FILE_ERROR;
	rewinddir(static_cast<DIR*>(fDir));
	return B_OK;
}


// Counts by reading the whole listing, without "." and "..". It rewinds before and after, so a
// listing in progress starts over with the first entry. A failure comes back as an error code in
// place of the count.
int32
BDirectory::CountEntries()
{
	if (Rewind() != B_OK)
		return InitCheck() != B_OK ? InitCheck() : B_FILE_ERROR;
	int32 count = 0;
	char* name;
	while (_NextName(&name) == B_OK)
		count++;
	Rewind();
	return count;
}


status_t
BDirectory::CreateDirectory(const char* path, BDirectory* dir)
{
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	if (InitCheck() != B_OK)
		return InitCheck();
	std::string full = path[0] == '/' ? std::string(path) : JoinPath(fPath, path);
	// The process's umask still narrows these permissions. Only the last folder of the path is
	// made; create_directory() makes missing parents too.
	if (mkdir(full.c_str(), 0777) != 0)
		return ErrorFromErrno(errno);
	return dir != nullptr ? dir->SetTo(full.c_str()) : B_OK;
}


status_t
BDirectory::CreateFile(const char* path, BFile* file, bool failIfExists)
{
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	if (InitCheck() != B_OK)
		return InitCheck();
	std::string full = path[0] == '/' ? std::string(path) : JoinPath(fPath, path);
	// Without failIfExists an existing file is opened and emptied.
	uint32 mode = B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE
		| (failIfExists ? B_FAIL_IF_EXISTS : 0);
	// Without a file from the caller the scratch object takes the open file for the length of this
	// call.
	BFile scratch;
	BFile* target = file != nullptr ? file : &scratch;
	return target->SetTo(full.c_str(), mode);
}


// Expects an unset object, since it overwrites fDir and fPath without freeing them. On failure it
// releases what it had opened and records the error as the status.
status_t
BDirectory::_OpenPath(const char* path)
{
	std::string absolute;
	if (!MakeAbsolutePath(path, &absolute)) {
		_SetDescriptor(-1, B_BAD_VALUE);
		return B_BAD_VALUE;
	}
	// Opening a folder never blocks; O_DIRECTORY refuses everything else.
	int fd = open(absolute.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
	if (fd < 0) {
		status_t status = ErrorFromErrno(errno);
		_SetDescriptor(-1, status);
		return status;
	}
	// The stream gets its own descriptor because closedir() closes the one it was given, while fd
	// belongs to BNode.
	int listFd = dup(fd);
	DIR* dir = listFd >= 0 ? fdopendir(listFd) : nullptr;
	// realpath() resolves links and allocates the result with malloc, which is why Unset uses
	// free().
	char* real = realpath(absolute.c_str(), nullptr);
	if (dir == nullptr || real == nullptr) {
		status_t status = ErrorFromErrno(errno);
		if (dir != nullptr)
			closedir(dir);
		else if (listFd >= 0)
			close(listFd);
		std::free(real);
		close(fd);
		_SetDescriptor(-1, status);
		return status;
	}
	fDir = dir;
	fPath = real;
	_SetDescriptor(fd, B_OK);
	return B_OK;
}


// Passes back a pointer into the stream's own storage. It holds only until the next read or the
// closing of the stream, so callers must use or copy the name first.
status_t
BDirectory::_NextName(char** name)
{
	if (fDir == nullptr)
		return B_ENTRY_NOT_FOUND;
	while (struct dirent* entry = readdir(static_cast<DIR*>(fDir))) {
		if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
			continue;
		*name = entry->d_name;
		return B_OK;
	}
	return B_ENTRY_NOT_FOUND;
}


status_t
create_directory(const char* path, mode_t mode)
{
	std::string absolute;
	if (!MakeAbsolutePath(path, &absolute))
		return B_BAD_VALUE;
	absolute = NormalizePathText(absolute);

	// Make each missing folder from the top down.
	size_t position = 0;
	while (position != std::string::npos) {
		// For "/a/b" the first search starts at 1 and finds 2, giving "/a"; the next finds
		// nothing, so the part is the whole "/a/b" and the loop ends after it.
		position = absolute.find('/', position + 1);
		std::string part = absolute.substr(0, position);
		struct stat st;
		// stat() follows links, so a link to a folder is accepted as a folder on the way.
		if (stat(part.c_str(), &st) == 0) {
			if (!S_ISDIR(st.st_mode))
				return B_NOT_A_DIRECTORY;
			continue;
		}
		// Another process may create the folder between stat() and mkdir(); EEXIST is therefore no
		// failure. After a real error the folders already made stay.
		if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST)
			return ErrorFromErrno(errno);
	}
	return B_OK;
}

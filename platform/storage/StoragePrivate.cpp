/*
 * Turns paths into canonical entry paths, opens regular files and maps errno values to storage
 * errors. CanonicalEntryPath makes a path absolute, resolves its folder with realpath(), keeps the
 * leaf and, on request, follows links at the leaf one step at a time. CanonicalEntryInFolder skips
 * the folder work when it can and joins in at the link step.
 */
#include "StoragePrivate.h"

#include <Directory.h>
#include <Entry.h>
#include <Path.h>
#include <StorageDefs.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace BPrivate {

status_t
ErrorFromErrno(int error)
{
	switch (error) {
		case 0:				return B_OK;
		case ENOENT:		return B_ENTRY_NOT_FOUND;
		case EACCES:
		case EPERM:			return B_PERMISSION_DENIED;
		case EEXIST:		return B_FILE_EXISTS;
		case ENOTDIR:		return B_NOT_A_DIRECTORY;
		case EISDIR:		return B_IS_A_DIRECTORY;
		case ENAMETOOLONG:	return B_NAME_TOO_LONG;
		case ENOTEMPTY:		return B_DIRECTORY_NOT_EMPTY;
		case ENOSPC:		return B_DEVICE_FULL;
		case EROFS:			return B_READ_ONLY_DEVICE;
		case EMFILE:
		case ENFILE:		return B_NO_MORE_FDS;
		case ELOOP:			return B_LINK_LIMIT;
		case ENOMEM:		return B_NO_MEMORY;
		case EINVAL:		return B_BAD_VALUE;
		case EBUSY:			return B_BUSY;
		case EBADF:			return B_FILE_ERROR;
		case EAGAIN:		return B_WOULD_BLOCK;
		case EINTR:			return B_INTERRUPTED;
		case EXDEV:			return B_NOT_ALLOWED;
		// Any errno value not listed above ends up here, so callers can't tell those apart.
		default:			return B_IO_ERROR;
	}
}


bool
MakeAbsolutePath(const char* path, std::string* absolute)
{
	if (path == nullptr || path[0] == '\0')
		return false;
	if (path[0] == '/') {
		*absolute = path;
		return true;
	}
	// getcwd() fails when the current folder has been removed or its path does not fit this
	// buffer.
	std::vector<char> buffer(PATH_MAX);
	if (getcwd(buffer.data(), buffer.size()) == nullptr)
		return false;
	*absolute = JoinPath(buffer.data(), path);
	return true;
}


std::string
NormalizePathText(const std::string& path)
{
	std::vector<std::string> parts;
	size_t start = 0;
	while (start <= path.size()) {
		size_t end = path.find('/', start);
		if (end == std::string::npos)
			end = path.size();
		std::string part = path.substr(start, end - start);
		// At the root there is nothing to drop, so ".." stays there: "/../a/./b//c/.." gives
		// "/a/b".
		if (part == "..") {
			if (!parts.empty())
				parts.pop_back();
		} else if (!part.empty() && part != ".")
			parts.push_back(part);
		start = end + 1;
	}
	std::string result;
	for (const std::string& part : parts)
		result += "/" + part;
	return result.empty() ? std::string("/") : result;
}


void
StripTrailingSlashes(std::string* path)
{
	while (path->size() > 1 && path->back() == '/')
		path->pop_back();
}


std::string
ParentPathText(const std::string& path)
{
	size_t slash = path.rfind('/');
	if (slash == std::string::npos)
		return std::string();
	if (slash == 0)
		return std::string("/");
	std::string parent = path.substr(0, slash);
	// Repeated slashes leave some at the end: "/a//b" is cut to "/a/" and then stripped to "/a".
	StripTrailingSlashes(&parent);
	return parent;
}


// The result points into the caller's string and lives no longer than it. A path ending in a slash
// gives an empty leaf.
const char*
LeafOfPath(const char* path)
{
	if (path == nullptr)
		return nullptr;
	const char* slash = std::strrchr(path, '/');
	return slash != nullptr ? slash + 1 : path;
}


std::string
JoinPath(const std::string& dir, const char* leaf)
{
	std::string result = dir;
	// An empty dir gets a slash too, so "" and "a" join to "/a".
	if (result.empty() || result.back() != '/')
		result += '/';
	result += leaf;
	return result;
}


namespace {

status_t
ResolveFolder(const std::string& folder, std::string* resolved)
{
	// With a null buffer realpath() allocates the result, which must be released with free(). It
	// fails when any component is missing.
	char* real = realpath(folder.c_str(), nullptr);
	if (real == nullptr)
		return ErrorFromErrno(errno);
	struct stat st;
	bool isFolder = stat(real, &st) == 0 && S_ISDIR(st.st_mode);
	*resolved = real;
	free(real);
	return isFolder ? B_OK : B_NOT_A_DIRECTORY;
}


// The entry path with its folder resolved and the leaf kept.
status_t
CanonicalNoTraverse(const std::string& absolute, std::string* result)
{
	std::string path = absolute;
	StripTrailingSlashes(&path);
	if (path == "/") {
		*result = path;
		return B_OK;
	}
	const char* leaf = LeafOfPath(path.c_str());
	// These leaves stand for a folder and not for a name in it, so the whole path is resolved:
	// "/a/b/.." becomes "/a" when b is a plain folder.
	if (std::strcmp(leaf, ".") == 0 || std::strcmp(leaf, "..") == 0)
		return ResolveFolder(path, result);
	// The limits here and at the end include the terminating NUL, hence >= for the leaf and < for
	// the whole path.
	if (std::strlen(leaf) >= B_FILE_NAME_LENGTH)
		return B_NAME_TOO_LONG;

	std::string folder;
	status_t status = ResolveFolder(ParentPathText(path), &folder);
	if (status != B_OK)
		return status;
	*result = JoinPath(folder, leaf);
	return result->size() < B_PATH_NAME_LENGTH ? B_OK : B_NAME_TOO_LONG;
}

}	// namespace


namespace {

// Whether a link may be followed: Linux's protected-symlinks rule, here for every folder
// and not only shared sticky ones. Another user's link may have been planted in a folder
// others can write, to make us read or write a file of our choosing in its place.
bool
MayFollowLink(const struct stat& link)
{
	// The struct must come from lstat(); stat() would give the owner of the target instead of the
	// link's.
	return link.st_uid == geteuid() || link.st_uid == 0;
}


// Follows a link at the end, one step at a time, so a dangling final target still gives an
// (abstract) entry, as with any other missing file. A link that may not be followed is the
// entry itself.
status_t
FollowFinalLinks(std::string* result)
{
	// The bound ends chains that loop, such as two links naming each other.
	for (int i = 0; i < B_MAX_SYMLINKS; i++) {
		struct stat st;
		if (lstat(result->c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || !MayFollowLink(st))
			return B_OK;
		std::vector<char> target(B_PATH_NAME_LENGTH);
		// readlink() writes no NUL, so one byte is held back for it.
		ssize_t length = readlink(result->c_str(), target.data(), target.size() - 1);
		if (length < 0)
			return ErrorFromErrno(errno);
		target[static_cast<size_t>(length)] = '\0';
		// A relative target counts from the link's own folder: "/a/link" to "../b" gives
		// "/a/../b", which the next call resolves to "/b" when /a is canonical.
		std::string next = target[0] == '/' ? std::string(target.data())
			: JoinPath(ParentPathText(*result), target.data());
		status_t status = CanonicalNoTraverse(next, result);
		if (status != B_OK)
			return status;
	}
	return B_LINK_LIMIT;
}

}	// namespace


status_t
CanonicalEntryPath(const char* path, bool traverse, std::string* result)
{
	std::string absolute;
	if (!MakeAbsolutePath(path, &absolute))
		return B_BAD_VALUE;
	status_t status = CanonicalNoTraverse(absolute, result);
	if (status != B_OK || !traverse)
		return status;
	return FollowFinalLinks(result);
}


status_t
CanonicalEntryInFolder(const char* folder, const char* leaf, bool traverse,
	std::string* result)
{
	// The short way needs an absolute folder and a single real name. A slash, "." or ".." in the
	// leaf could lead out of the folder, which would then need resolving again.
	if (folder == nullptr || folder[0] != '/' || leaf == nullptr || leaf[0] == '\0'
		|| std::strchr(leaf, '/') != nullptr || std::strcmp(leaf, ".") == 0
		|| std::strcmp(leaf, "..") == 0) {
		// An empty leaf means the folder itself: "/a" and "" join to "/a/", and the general way
		// strips the slash.
		std::string joined = JoinPath(folder != nullptr ? folder : "", leaf != nullptr ? leaf : "");
		return CanonicalEntryPath(joined.c_str(), traverse, result);
	}
	if (std::strlen(leaf) >= B_FILE_NAME_LENGTH)
		return B_NAME_TOO_LONG;
	*result = JoinPath(folder, leaf);
	if (result->size() >= B_PATH_NAME_LENGTH)
		return B_NAME_TOO_LONG;
	return traverse ? FollowFinalLinks(result) : B_OK;
}


status_t
OpenRegularFile(const char* path, int openFlags, int* fd)
{
	*fd = -1;
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;

	// Look before opening: opening some devices has effects of its own.
	struct stat st;
	// A failing stat() is not an error yet: with O_CREAT the file may still have to be made, and
	// open() reports whatever else is wrong.
	if (stat(path, &st) == 0) {
		if (S_ISDIR(st.st_mode))
			return B_IS_A_DIRECTORY;
		if (!S_ISREG(st.st_mode))
			return B_BAD_VALUE;
	}

	int descriptor;
	do {
		// O_NONBLOCK keeps the open from waiting for the other end of a pipe, and O_NOCTTY keeps a
		// terminal from becoming the controlling one. The mode matters only when a file is
		// created, and the umask reduces it.
		descriptor = open(path, openFlags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
	} while (descriptor < 0 && errno == EINTR);
	if (descriptor < 0) {
		// A pipe without reader refuses a non-blocking writer.
		return errno == ENXIO ? B_BAD_VALUE : ErrorFromErrno(errno);
	}

	// The path may have changed between the look and the open.
	struct stat opened;
	status_t status = B_OK;
	if (fstat(descriptor, &opened) != 0)
		status = ErrorFromErrno(errno);
	else if (S_ISDIR(opened.st_mode))
		status = B_IS_A_DIRECTORY;
	else if (!S_ISREG(opened.st_mode))
		status = B_BAD_VALUE;
	if (status != B_OK) {
		close(descriptor);
		return status;
	}
	// Non-blocking mode was only for the open. It is cleared even if the caller put it in
	// openFlags.
	int flags = fcntl(descriptor, F_GETFL);
	if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) < 0) {
		// errno is read before close(), which may overwrite it.
		status = ErrorFromErrno(errno);
		close(descriptor);
		return status;
	}
	*fd = descriptor;
	return B_OK;
}


// The copy comes from malloc(), so the caller releases it with free(). Null means a null input or
// no memory.
char*
DuplicateString(const char* string)
{
	if (string == nullptr)
		return nullptr;
	size_t length = std::strlen(string) + 1;
	char* copy = static_cast<char*>(std::malloc(length));
	if (copy != nullptr)
		std::memcpy(copy, string, length);
	return copy;
}


// dir must not be null. When its entry can't be had, path is left untouched and that error is
// returned.
status_t
FolderPathOf(const BDirectory* dir, BPath* path)
{
	BEntry folder;
	status_t status = dir->GetEntry(&folder);
	if (status == B_OK)
		status = folder.GetPath(path);
	return status;
}

}	// namespace BPrivate

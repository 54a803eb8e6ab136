/*
 * Holds one O_PATH descriptor to a file system object and reads or changes the object's metadata
 * through it. The SetTo versions feed each other: a BEntry becomes an entry_ref, the ref becomes a
 * BPath, and the path text is opened. A failed SetTo leaves no descriptor, just the error in
 * fStatus, which the other calls check before they touch fFd.
 */
#include <Node.h>

#include <Entry.h>
#include <Path.h>

#include "StoragePrivate.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace BPrivate;

namespace {

// -1 leaves that id as it is.
status_t
ChangeOwnership(int fd, status_t initStatus, uid_t owner, gid_t group)
{
	if (initStatus != B_OK)
		return initStatus;
	// Plain fchown() refuses an O_PATH descriptor; the empty name with AT_EMPTY_PATH applies the
	// change to the descriptor's own object.
	return fchownat(fd, "", owner, group, AT_EMPTY_PATH) == 0 ? B_OK : ErrorFromErrno(errno);
}

}	// namespace

BNode::BNode()
	:
	fFd(-1),
	fStatus(B_NO_INIT)
{
}


BNode::BNode(const char* path)
	:
	fFd(-1),
	fStatus(B_NO_INIT)
{
	SetTo(path);
}


BNode::BNode(const entry_ref* ref)
	:
	fFd(-1),
	fStatus(B_NO_INIT)
{
	SetTo(ref);
}


BNode::BNode(const BEntry* entry)
	:
	fFd(-1),
	fStatus(B_NO_INIT)
{
	SetTo(entry);
}


BNode::~BNode()
{
	if (fFd >= 0)
		close(fFd);
}


status_t
BNode::InitCheck() const
{
	return fStatus;
}


status_t
BNode::SetTo(const char* path)
{
	// The qualified name keeps an override in a derived class from running here.
	BNode::Unset();
	if (path == nullptr || path[0] == '\0')
		return fStatus = B_BAD_VALUE;
	// O_PATH never opens the object itself, so a pipe or device cannot block or react.
	int fd = open(path, O_PATH | O_CLOEXEC);
	if (fd < 0)
		return fStatus = ErrorFromErrno(errno);
	_SetDescriptor(fd, B_OK);
	return B_OK;
}


status_t
BNode::SetTo(const entry_ref* ref)
{
	BPath path(ref);
	if (path.InitCheck() != B_OK) {
		BNode::Unset();
		return fStatus = B_BAD_VALUE;
	}
	return SetTo(path.Path());
}


status_t
BNode::SetTo(const BEntry* entry)
{
	entry_ref ref;
	if (entry == nullptr || entry->GetRef(&ref) != B_OK) {
		BNode::Unset();
		return fStatus = B_BAD_VALUE;
	}
	return SetTo(&ref);
}


void
BNode::Unset()
{
	_SetDescriptor(-1, B_NO_INIT);
}


status_t
BNode::GetStat(struct stat* st) const
{
	if (st == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	return fstat(fFd, st) == 0 ? B_OK : ErrorFromErrno(errno);
}


status_t
BNode::GetPermissions(mode_t* permissions) const
{
	// A null pointer is refused by StatField before GetStat looks at fStatus.
	return StatField(permissions, [this](struct stat* st) { return GetStat(st); },
		[](const struct stat& st) { return static_cast<mode_t>(st.st_mode & 07777); });
}


status_t
BNode::SetPermissions(mode_t permissions)
{
	if (fStatus != B_OK)
		return fStatus;
	// Drops the file type bits, so a whole st_mode can be passed: 0100644 becomes 0644.
	permissions &= 07777;
	if (fchmod(fFd, permissions) == 0)
		return B_OK;
	// EBADF is the answer of fchmod() to an O_PATH descriptor; other errors are final.
	if (errno != EBADF)
		return ErrorFromErrno(errno);
	// A node opened only by path (O_PATH) is changed through its /proc name.
	char name[64];
	// chmod() follows this link to the object the descriptor holds, even if it has been renamed
	// since.
	snprintf(name, sizeof(name), "/proc/self/fd/%d", fFd);
	return chmod(name, permissions) == 0 ? B_OK : ErrorFromErrno(errno);
}


status_t
BNode::GetOwner(uid_t* owner) const
{
	return StatField(owner, [this](struct stat* st) { return GetStat(st); },
		[](const struct stat& st) { return st.st_uid; });
}


status_t
BNode::SetOwner(uid_t owner)
{
	return ChangeOwnership(fFd, fStatus, owner, static_cast<gid_t>(-1));
}


status_t
BNode::GetGroup(gid_t* group) const
{
	return StatField(group, [this](struct stat* st) { return GetStat(st); },
		[](const struct stat& st) { return st.st_gid; });
}


status_t
BNode::SetGroup(gid_t group)
{
	return ChangeOwnership(fFd, fStatus, static_cast<uid_t>(-1), group);
}


status_t
BNode::Sync()
{
	if (fStatus != B_OK)
		return fStatus;
	// EBADF comes from an O_PATH descriptor and EINVAL from an object that does not support
	// syncing; neither is reported.
	if (fsync(fFd) != 0 && errno != EBADF && errno != EINVAL)
		return ErrorFromErrno(errno);
	return B_OK;
}


// Takes ownership of fd and closes the one held before. The comparison keeps a descriptor that is
// set a second time from being closed while still in use.
void
BNode::_SetDescriptor(int fd, status_t status)
{
	if (fFd >= 0 && fFd != fd)
		close(fFd);
	fFd = fd;
	fStatus = status;
}

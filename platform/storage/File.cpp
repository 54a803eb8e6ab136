/*
 * Opens files and reads, writes, positions and resizes them through the descriptor held by BNode.
 * The SetTo variants lead from folder and name to entry, ref and finally path, where the file is
 * opened and fMode recorded. Before the system call, the operations check the status, and reads,
 * writes and resizing also check the access mode. Results are byte counts or positions, or a
 * storage error in the same return value.
 */
#include <File.h>

#include <Directory.h>
#include <Entry.h>
#include <Path.h>

#include "StoragePrivate.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace BPrivate;

namespace {

// Runs a read or write call again while a signal interrupts it; errors become
// storage errors.
template<typename IOCall>
ssize_t
RetryInterrupted(IOCall call)
{
	ssize_t result;
	do {
		result = call();
	} while (result < 0 && errno == EINTR);
	// A short count is passed on as it is; a caller that needs all bytes has to call again for the
	// rest.
	return result >= 0 ? result : ErrorFromErrno(errno);
}


int
OpenFlagsFor(uint32 openMode)
{
	int flags;
	switch (openMode & B_ACCESS_MODE_MASK) {
		case B_WRITE_ONLY:	flags = O_WRONLY; break;
		case B_READ_WRITE:	flags = O_RDWR; break;
		default:			flags = O_RDONLY; break;
	}
	if ((openMode & B_CREATE_FILE) != 0)
		flags |= O_CREAT;
	// O_EXCL has a defined meaning only together with O_CREAT, so this flag asks for creation even
	// without B_CREATE_FILE.
	if ((openMode & B_FAIL_IF_EXISTS) != 0)
		flags |= O_CREAT | O_EXCL;
	// Truncating a file opened only for reading is undefined, so the erase flag is ignored without
	// write access.
	if ((openMode & B_ERASE_FILE) != 0 && (flags & (O_WRONLY | O_RDWR)) != 0)
		flags |= O_TRUNC;
	// With O_APPEND each write() goes to the end of the file, wherever Seek has put the position.
	if ((openMode & B_OPEN_AT_END) != 0)
		flags |= O_APPEND;
	return flags;
}

}	// namespace


BFile::BFile()
	:
	fMode(0)
{
}


BFile::BFile(const char* path, uint32 openMode)
	:
	fMode(0)
{
	SetTo(path, openMode);
}


BFile::BFile(const entry_ref* ref, uint32 openMode)
	:
	fMode(0)
{
	SetTo(ref, openMode);
}


BFile::BFile(const BEntry* entry, uint32 openMode)
	:
	fMode(0)
{
	SetTo(entry, openMode);
}


BFile::BFile(const BDirectory* dir, const char* path, uint32 openMode)
	:
	fMode(0)
{
	SetTo(dir, path, openMode);
}


BFile::~BFile()
{
}


status_t
BFile::SetTo(const char* path, uint32 openMode)
{
	// The old file is given up first, even if the new one then fails to open. In that case fMode
	// stays 0 and the status tells why.
	Unset();
	if (path == nullptr)
		return B_BAD_VALUE;
	int fd;
	status_t status = OpenRegularFile(path, OpenFlagsFor(openMode), &fd);
	_SetDescriptor(fd, status);
	if (status == B_OK)
		fMode = openMode;
	return status;
}


status_t
BFile::SetTo(const entry_ref* ref, uint32 openMode)
{
	BPath path(ref);
	if (path.InitCheck() != B_OK) {
		Unset();
		_SetDescriptor(-1, B_BAD_VALUE);
		return B_BAD_VALUE;
	}
	return SetTo(path.Path(), openMode);
}


status_t
BFile::SetTo(const BEntry* entry, uint32 openMode)
{
	// An entry is passed on as a ref; if it has none, the object ends up unset with B_BAD_VALUE
	// rather than keeping the previous file.
	entry_ref ref;
	if (entry == nullptr || entry->GetRef(&ref) != B_OK) {
		Unset();
		_SetDescriptor(-1, B_BAD_VALUE);
		return B_BAD_VALUE;
	}
	return SetTo(&ref, openMode);
}


status_t
BFile::SetTo(const BDirectory* dir, const char* path, uint32 openMode)
{
	// BEntry joins folder and name, and its own error is reported when that fails.
	BEntry entry(dir, path);
	if (entry.InitCheck() != B_OK) {
		Unset();
		_SetDescriptor(-1, entry.InitCheck());
		return entry.InitCheck();
	}
	return SetTo(&entry, openMode);
}


void
BFile::Unset()
{
	BNode::Unset();
	fMode = 0;
}


bool
BFile::IsReadable() const
{
	uint32 access = fMode & B_ACCESS_MODE_MASK;
	// The status is needed too, because fMode is also 0 when no file is open.
	return InitCheck() == B_OK && (access == B_READ_ONLY || access == B_READ_WRITE);
}


bool
BFile::IsWritable() const
{
	uint32 access = fMode & B_ACCESS_MODE_MASK;
	return InitCheck() == B_OK && (access == B_WRITE_ONLY || access == B_READ_WRITE);
}


ssize_t
BFile::Read(void* buffer, size_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (!IsReadable())
		return B_PERMISSION_DENIED;
	return RetryInterrupted([&]() { return read(_Descriptor(), buffer, size); });
}


ssize_t
BFile::Write(const void* buffer, size_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (!IsWritable())
		return B_PERMISSION_DENIED;
	return RetryInterrupted([&]() { return write(_Descriptor(), buffer, size); });
}


// pread() takes its own offset, so the position used by Read and Write stays where it was.
ssize_t
BFile::ReadAt(off_t position, void* buffer, size_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (!IsReadable())
		return B_PERMISSION_DENIED;
	if (position < 0)
		return B_BAD_VALUE;
	return RetryInterrupted([&]() { return pread(_Descriptor(), buffer, size, position); });
}


// Like ReadAt, this leaves the current position alone.
ssize_t
BFile::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (!IsWritable())
		return B_PERMISSION_DENIED;
	if (position < 0)
		return B_BAD_VALUE;
	return RetryInterrupted([&]() { return pwrite(_Descriptor(), buffer, size, position); });
}


off_t
BFile::Seek(off_t position, uint32 seekMode)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	int whence;
	// Accepts the three standard modes only; platform extras such as SEEK_DATA end in B_BAD_VALUE
	// instead of reaching lseek().
	switch (seekMode) {
		case SEEK_SET: whence = SEEK_SET; break;
		case SEEK_CUR: whence = SEEK_CUR; break;
		case SEEK_END: whence = SEEK_END; break;
		default: return B_BAD_VALUE;
	}
	off_t result = lseek(_Descriptor(), position, whence);
	return result >= 0 ? result : ErrorFromErrno(errno);
}


off_t
BFile::Position() const
{
	if (InitCheck() != B_OK)
		return InitCheck();
	// Moving by 0 from the current position changes nothing and returns where it is.
	off_t result = lseek(_Descriptor(), 0, SEEK_CUR);
	return result >= 0 ? result : ErrorFromErrno(errno);
}


status_t
BFile::SetSize(off_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (size < 0)
		return B_BAD_VALUE;
	if (!IsWritable())
		return B_PERMISSION_DENIED;
	// Growing the file fills the new part with zero bytes. The position does not move, so after
	// shrinking it may lie beyond the end.
	return ftruncate(_Descriptor(), size) == 0 ? B_OK : ErrorFromErrno(errno);
}


status_t
BFile::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	if (InitCheck() != B_OK)
		return InitCheck();
	struct stat st;
	// Asks the open descriptor, not the path, so the answer stays right after the file was renamed
	// or removed. The caller's variable is written only on success.
	if (fstat(_Descriptor(), &st) != 0)
		return ErrorFromErrno(errno);
	*size = st.st_size;
	return B_OK;
}

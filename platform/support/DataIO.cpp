/*
 * Implements byte streams in layers. BDataIO repeats Read or Write until the full count is moved,
 * BPositionIO builds these two from ReadAt or WriteAt followed by Seek, and BMemoryIO and
 * BMallocIO supply the positioned calls, one over a fixed buffer of the caller, the other over a
 * heap block that grows. Both memory classes share ReadFromBuffer and SeekInBuffer. A negative
 * result is a status_t, and the position may lie past the end of the data.
 */
#include <DataIO.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unistd.h>


// #pragma mark - BDataIO


status_t
BDataIO::ReadExactly(void* buffer, size_t size, size_t* bytesRead)
{
	char* out = static_cast<char*>(buffer);
	size_t total = 0;
	status_t status = B_OK;
	// A single Read may deliver less than asked, so it is repeated for the rest. A size of 0
	// succeeds without calling Read.
	while (total < size) {
		ssize_t read = Read(out + total, size - total);
		if (read < 0) {
			status = status_t(read);
			break;
		}
		if (read == 0) {
			// Fewer bytes than asked for: the stream ended.
			status = B_BAD_DATA;
			break;
		}
		total += size_t(read);
	}
	// Set after a failure too: if 100 bytes are wanted and the stream ends after 60, the caller
	// gets B_BAD_DATA and 60.
	if (bytesRead != nullptr)
		*bytesRead = total;
	return status;
}


status_t
BDataIO::WriteExactly(const void* buffer, size_t size, size_t* bytesWritten)
{
	const char* in = static_cast<const char*>(buffer);
	size_t total = 0;
	status_t status = B_OK;
	while (total < size) {
		ssize_t written = Write(in + total, size - total);
		if (written < 0) {
			status = status_t(written);
			break;
		}
		// Without progress the loop would never end, so this counts as an error. A BMemoryIO
		// written to its capacity answers 0.
		if (written == 0) {
			status = B_IO_ERROR;
			break;
		}
		total += size_t(written);
	}
	if (bytesWritten != nullptr)
		*bytesWritten = total;
	return status;
}


// #pragma mark - BPositionIO


ssize_t
BPositionIO::Read(void* buffer, size_t size)
{
	off_t position = Position();
	ssize_t read = ReadAt(position, buffer, size);
	// Moves by the count that was read, not the one asked for; at the end or after an error the
	// position stays.
	if (read > 0)
		Seek(position + read, SEEK_SET);
	return read;
}


ssize_t
BPositionIO::Write(const void* buffer, size_t size)
{
	off_t position = Position();
	ssize_t written = WriteAt(position, buffer, size);
	if (written > 0)
		Seek(position + written, SEEK_SET);
	return written;
}


status_t
BPositionIO::SetSize(off_t)
{
	return B_UNSUPPORTED;
}


status_t
BPositionIO::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	// Seek is not const; measure through a copy of the position.
	BPositionIO* self = const_cast<BPositionIO*>(this);
	off_t position = self->Position();
	off_t end = self->Seek(0, SEEK_END);
	// Runs before end is checked, so the old position is set again even if the seek to the end
	// failed. Between the two seeks, other users of this object see the moved position.
	self->Seek(position, SEEK_SET);
	if (end < 0)
		return status_t(end);
	*size = end;
	return B_OK;
}


// #pragma mark - BMemoryIO


namespace {

// The new position for a seek, or -1 when it would be negative or overflow.
off_t
SeekTarget(off_t position, off_t current, off_t end, uint32 seekMode)
{
	off_t base;
	switch (seekMode) {
		case SEEK_SET:
			base = 0;
			break;
		case SEEK_CUR:
			base = current;
			break;
		case SEEK_END:
			base = end;
			break;
		default:
			return -1;
	}
	// Compares by subtraction because a signed sum that overflows is undefined. With a base of 0
	// or more, a negative position can only fall below zero, which the second test catches: base
	// 10 and position -11 give -1.
	if ((position > 0 && base > std::numeric_limits<off_t>::max() - position)
		|| base + position < 0) {
		return -1;
	}
	return base + position;
}

// Copies what lies at position in the first length bytes of data; 0 past the end.
ssize_t
ReadFromBuffer(const char* data, size_t length, off_t position, void* buffer, size_t size)
{
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	if (size_t(position) >= length)
		return 0;
	// Cannot wrap, as position is below length here. With length 10 and position 8, a request for
	// 5 bytes copies 2.
	size_t available = length - size_t(position);
	if (size > available)
		size = available;
	memcpy(buffer, data + position, size);
	return ssize_t(size);
}

// Moves *current within a stream of length bytes; the stream stays put on a bad seek.
off_t
SeekInBuffer(size_t* current, size_t length, off_t position, uint32 seekMode)
{
	off_t target = SeekTarget(position, off_t(*current), off_t(length), seekMode);
	// There is no upper limit: a target past length is accepted, and reading there gives 0 bytes.
	if (target < 0)
		return B_BAD_VALUE;
	*current = size_t(target);
	return target;
}

}	// namespace


// The data is used in place, so it must outlive this object. fBufferSize is the fixed capacity and
// fLength the readable part, which SetSize can shrink.
BMemoryIO::BMemoryIO(void* data, size_t length)
	:
	fReadOnly(false),
	fBuffer(static_cast<char*>(data)),
	fLength(length),
	fBufferSize(length),
	fPosition(0)
{
}


// The const is cast away so that both constructors share one field; fReadOnly then makes WriteAt
// and SetSize refuse.
BMemoryIO::BMemoryIO(const void* data, size_t length)
	:
	fReadOnly(true),
	fBuffer(const_cast<char*>(static_cast<const char*>(data))),
	fLength(length),
	fBufferSize(length),
	fPosition(0)
{
}


ssize_t
BMemoryIO::ReadAt(off_t position, void* buffer, size_t size)
{
	return ReadFromBuffer(fBuffer, fLength, position, buffer, size);
}


ssize_t
BMemoryIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (fReadOnly)
		return B_NOT_ALLOWED;
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	// The capacity is the limit, not fLength. After SetSize(4) on a 10-byte buffer, writing 8
	// bytes at position 6 stores 4 and raises fLength to 10.
	if (size_t(position) >= fBufferSize)
		return 0;
	size_t available = fBufferSize - size_t(position);
	if (size > available)
		size = available;
	memcpy(fBuffer + position, buffer, size);
	if (size_t(position) + size > fLength)
		fLength = size_t(position) + size;
	return ssize_t(size);
}


off_t
BMemoryIO::Seek(off_t position, uint32 seekMode)
{
	return SeekInBuffer(&fPosition, fLength, position, seekMode);
}


off_t
BMemoryIO::Position() const
{
	return off_t(fPosition);
}


status_t
BMemoryIO::SetSize(off_t size)
{
	if (fReadOnly)
		return B_NOT_ALLOWED;
	if (size < 0 || size_t(size) > fBufferSize)
		return B_BAD_VALUE;
	// Nothing is cleared, so growing again shows the bytes the buffer already holds.
	fLength = size_t(size);
	return B_OK;
}


// #pragma mark - BMallocIO


BMallocIO::BMallocIO()
	:
	fData(nullptr),
	fLength(0),
	fAllocated(0),
	fPosition(0)
{
}


BMallocIO::~BMallocIO()
{
	free(fData);
}


ssize_t
BMallocIO::ReadAt(off_t position, void* buffer, size_t size)
{
	return ReadFromBuffer(fData, fLength, position, buffer, size);
}


ssize_t
BMallocIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	// Leaves before SetSize, so an empty write past the end does not lengthen the data.
	if (size == 0)
		return 0;
	// Keeps the sum below from wrapping around to a small end.
	if (size_t(position) > std::numeric_limits<size_t>::max() - size)
		return B_BAD_VALUE;
	size_t end = size_t(position) + size;
	if (end > fLength) {
		// Also zeroes the gap: with 4 bytes held, writing 2 at position 10 gives length 12 with
		// zeros in bytes 4 to 9.
		status_t status = SetSize(off_t(end));
		if (status != B_OK)
			return status;
	}
	memcpy(fData + position, buffer, size);
	return ssize_t(size);
}


off_t
BMallocIO::Seek(off_t position, uint32 seekMode)
{
	return SeekInBuffer(&fPosition, fLength, position, seekMode);
}


off_t
BMallocIO::Position() const
{
	return off_t(fPosition);
}


status_t
BMallocIO::SetSize(off_t size)
{
	if (size < 0)
		return B_BAD_VALUE;
	size_t newLength = size_t(size);
	// The capacity doubles from 256, so many small writes need few reallocations: 600 bytes take
	// 1024. Shrinking keeps the block for later growth.
	if (newLength > fAllocated) {
		size_t allocate = fAllocated < 256 ? 256 : fAllocated;
		while (allocate < newLength) {
			if (allocate > std::numeric_limits<size_t>::max() / 2)
				return B_NO_MEMORY;
			allocate *= 2;
		}
		// A failed realloc() leaves the old block valid, so fData is replaced only after the check
		// and the old content survives.
		char* data = static_cast<char*>(realloc(fData, allocate));
		if (data == nullptr)
			return B_NO_MEMORY;
		fData = data;
		fAllocated = allocate;
	}
	// Growing fills with zeros, as if the gap had been written.
	if (newLength > fLength)
		memset(fData + fLength, 0, newLength - fLength);
	fLength = newLength;
	return B_OK;
}

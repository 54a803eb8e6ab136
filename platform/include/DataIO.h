#ifndef _DATA_IO_H
#define _DATA_IO_H

#include <SupportDefs.h>

#include <cstdio>

// A stream of bytes. Read and Write return the byte count or a negative error.
class BDataIO {
public:
							BDataIO() = default;
	virtual					~BDataIO() = default;

	virtual	ssize_t			Read(void* buffer, size_t size) = 0;
	virtual	ssize_t			Write(const void* buffer, size_t size) = 0;

			// Loops until all bytes are transferred; B_PARTIAL_READ/B_PARTIAL_WRITE style
			// short transfers become errors.
			status_t		ReadExactly(void* buffer, size_t size, size_t* bytesRead = nullptr);
			status_t		WriteExactly(const void* buffer, size_t size,
								size_t* bytesWritten = nullptr);

							BDataIO(const BDataIO&) = delete;
			BDataIO&		operator=(const BDataIO&) = delete;
};

// A stream with a position.
class BPositionIO : public BDataIO {
public:
	virtual	ssize_t			Read(void* buffer, size_t size) override;
	virtual	ssize_t			Write(const void* buffer, size_t size) override;

	virtual	ssize_t			ReadAt(off_t position, void* buffer, size_t size) = 0;
	virtual	ssize_t			WriteAt(off_t position, const void* buffer, size_t size) = 0;

	virtual	off_t			Seek(off_t position, uint32 seekMode) = 0;
	virtual	off_t			Position() const = 0;

	virtual	status_t		SetSize(off_t size);
	virtual	status_t		GetSize(off_t* size) const;
};

// A read-only (or fixed-size writable) view of a caller's buffer.
class BMemoryIO : public BPositionIO {
public:
							BMemoryIO(void* data, size_t length);
							BMemoryIO(const void* data, size_t length);

	virtual	ssize_t			ReadAt(off_t position, void* buffer, size_t size) override;
	virtual	ssize_t			WriteAt(off_t position, const void* buffer, size_t size) override;
	virtual	off_t			Seek(off_t position, uint32 seekMode) override;
	virtual	off_t			Position() const override;
	virtual	status_t		SetSize(off_t size) override;

private:
			bool			fReadOnly;
			char*			fBuffer;
			size_t			fLength;
			size_t			fBufferSize;
			size_t			fPosition;
};

// A growable buffer in memory.
class BMallocIO : public BPositionIO {
public:
							BMallocIO();
	virtual					~BMallocIO();

	virtual	ssize_t			ReadAt(off_t position, void* buffer, size_t size) override;
	virtual	ssize_t			WriteAt(off_t position, const void* buffer, size_t size) override;
	virtual	off_t			Seek(off_t position, uint32 seekMode) override;
	virtual	off_t			Position() const override;
	virtual	status_t		SetSize(off_t size) override;

			const void*		Buffer() const { return fData; }
			size_t			BufferLength() const { return fLength; }

private:
			char*			fData;
			size_t			fLength;
			size_t			fAllocated;
			size_t			fPosition;
};

#endif	// _DATA_IO_H

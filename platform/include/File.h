#ifndef _FILE_H
#define _FILE_H

#include <DataIO.h>
#include <Node.h>

class BDirectory;

// A regular file. Opening never blocks: pipes, devices, sockets and folders are refused
// (InitCheck() gives B_BAD_VALUE for those, B_IS_A_DIRECTORY for a folder).
class BFile : public BNode, public BPositionIO {
public:
							BFile();
							BFile(const char* path, uint32 openMode);
							BFile(const entry_ref* ref, uint32 openMode);
							BFile(const BEntry* entry, uint32 openMode);
							BFile(const BDirectory* dir, const char* path, uint32 openMode);
	virtual					~BFile();

			status_t		SetTo(const char* path, uint32 openMode);
			status_t		SetTo(const entry_ref* ref, uint32 openMode);
			status_t		SetTo(const BEntry* entry, uint32 openMode);
			status_t		SetTo(const BDirectory* dir, const char* path, uint32 openMode);
	virtual	void			Unset() override;

			bool			IsReadable() const;
			bool			IsWritable() const;

	virtual	ssize_t			Read(void* buffer, size_t size) override;
	virtual	ssize_t			Write(const void* buffer, size_t size) override;
	virtual	ssize_t			ReadAt(off_t position, void* buffer, size_t size) override;
	virtual	ssize_t			WriteAt(off_t position, const void* buffer, size_t size) override;

	// seekMode is SEEK_SET, SEEK_CUR or SEEK_END.
	virtual	off_t			Seek(off_t position, uint32 seekMode) override;
	virtual	off_t			Position() const override;

	virtual	status_t		SetSize(off_t size) override;
	virtual	status_t		GetSize(off_t* size) const override;

private:
			uint32			fMode;
};

#endif	// _FILE_H

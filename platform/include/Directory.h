#ifndef _DIRECTORY_H
#define _DIRECTORY_H

#include <Node.h>

class BEntry;
class BFile;
class BPath;

// A folder, listed in the order the system gives its entries ("." and ".." skipped).
class BDirectory : public BNode {
public:
							BDirectory();
							BDirectory(const char* path);
							BDirectory(const entry_ref* ref);
							BDirectory(const BEntry* entry);
							BDirectory(const BDirectory* dir, const char* path);
	virtual					~BDirectory();

			status_t		SetTo(const char* path);
			status_t		SetTo(const entry_ref* ref);
			status_t		SetTo(const BEntry* entry);
			status_t		SetTo(const BDirectory* dir, const char* path);
	virtual	void			Unset() override;

			status_t		GetEntry(BEntry* entry) const;
			bool			IsRootDirectory() const;

			// A relative path is looked up inside this folder.
			status_t		FindEntry(const char* path, BEntry* entry,
								bool traverse = false) const;
			bool			Contains(const char* path, int32 nodeFlags = B_ANY_NODE) const;
			bool			Contains(const BEntry* entry, int32 nodeFlags = B_ANY_NODE) const;

			// B_ENTRY_NOT_FOUND when no entry is left (or the folder is not open).
			status_t		GetNextEntry(BEntry* entry, bool traverse = false);
			status_t		GetNextRef(entry_ref* ref);
			status_t		Rewind();
			int32			CountEntries();

			status_t		CreateDirectory(const char* path, BDirectory* dir);
			status_t		CreateFile(const char* path, BFile* file,
								bool failIfExists = false);

private:
	friend class BEntry;

			status_t		_OpenPath(const char* path);
			status_t		_NextName(char** name);

			void*			fDir;
			char*			fPath;
};

// Creates a folder and any missing parents.
status_t create_directory(const char* path, mode_t mode);

#endif	// _DIRECTORY_H

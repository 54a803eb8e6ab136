#ifndef _ENTRY_H
#define _ENTRY_H

#include <StorageDefs.h>

#include <sys/types.h>
#include <ctime>

class BDirectory;
class BPath;

// A reference to an entry (a name in a folder). On Linux it holds the entry's absolute
// path; `name` points at its last component. A default reference denotes nothing: its
// `name` is null.
struct entry_ref {
							entry_ref();
							entry_ref(const entry_ref& other);
							~entry_ref();

			// Replaces the last component of the path.
			status_t		set_name(const char* name);

			entry_ref&		operator=(const entry_ref& other);
			bool			operator==(const entry_ref& other) const;
			bool			operator!=(const entry_ref& other) const;
			bool			operator<(const entry_ref& other) const;

			char*			name;

private:
	friend class BEntry;
	friend class BPath;
	friend status_t get_ref_for_path(const char* path, entry_ref* ref);

			void			_SetPath(const char* path);

			char*			fPath;
};

// Makes a reference for a path (made absolute, not normalised), whether or not it exists.
status_t get_ref_for_path(const char* path, entry_ref* ref);

// An entry in the file system, found by path without following links (unless traverse
// is true, which resolves a link at the end of the path). The entry need not exist, but
// its folder must. On Linux, traverse follows only links of the running user or of root:
// at another user's link the entry is that link.
class BEntry {
public:
							BEntry();
							BEntry(const char* path, bool traverse = false);
							BEntry(const entry_ref* ref, bool traverse = false);
							BEntry(const BDirectory* dir, const char* path,
								bool traverse = false);
							BEntry(const BEntry& other);
	virtual					~BEntry();

			status_t		InitCheck() const;
			bool			Exists() const;

			status_t		SetTo(const char* path, bool traverse = false);
			status_t		SetTo(const entry_ref* ref, bool traverse = false);
			status_t		SetTo(const BDirectory* dir, const char* path,
								bool traverse = false);
			void			Unset();

			status_t		GetRef(entry_ref* ref) const;
			status_t		GetPath(BPath* path) const;
			status_t		GetParent(BEntry* entry) const;
			status_t		GetParent(BDirectory* dir) const;
			// Copies the leaf name into a buffer of at least B_FILE_NAME_LENGTH bytes.
			status_t		GetName(char* buffer) const;

			// Renames (or moves) the entry; a relative path is taken in the entry's folder.
			// With clobber an existing target is replaced atomically.
			status_t		Rename(const char* path, bool clobber = false);
			status_t		MoveTo(BDirectory* dir, const char* path = NULL,
								bool clobber = false);
			status_t		Remove();

			// These look at the entry itself: a link to a folder is neither file nor folder.
			bool			IsFile() const;
			bool			IsDirectory() const;
			bool			IsSymLink() const;

			status_t		GetSize(off_t* size) const;
			status_t		GetModificationTime(time_t* mtime) const;

			BEntry&			operator=(const BEntry& other);
			bool			operator==(const BEntry& other) const;
			bool			operator!=(const BEntry& other) const;

private:
			status_t		_SetToPath(const char* path, bool traverse);
			int				_Mode() const;

			char*			fPath;
			status_t		fStatus;
};

#endif	// _ENTRY_H

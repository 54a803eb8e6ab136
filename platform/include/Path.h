#ifndef _PATH_H
#define _PATH_H

#include <StorageDefs.h>

class BDirectory;
class BEntry;
struct entry_ref;

// An absolute path held as text. Relative paths are made absolute against the current
// folder. Nothing is normalised unless asked: "." and ".." components stay as given.
// A path object built from something that denotes nothing has no path: Path() is null
// and InitCheck() is not B_OK.
class BPath {
public:
							BPath();
							BPath(const BPath& other);
							BPath(const entry_ref* ref);
							BPath(const BEntry* entry);
							BPath(const char* dir, const char* leaf = NULL,
								bool normalize = false);
							BPath(const BDirectory* dir, const char* leaf,
								bool normalize = false);
	virtual					~BPath();

			status_t		InitCheck() const;

			status_t		SetTo(const entry_ref* ref);
			status_t		SetTo(const BEntry* entry);
			status_t		SetTo(const char* path, const char* leaf = NULL,
								bool normalize = false);
			status_t		SetTo(const BDirectory* dir, const char* leaf = NULL,
								bool normalize = false);
			void			Unset();

			// Adds a relative path after a "/"; with normalize false the text is kept as is.
			status_t		Append(const char* path, bool normalize = false);

			const char*		Path() const;
			const char*		Leaf() const;
			// The enclosing folder; B_ENTRY_NOT_FOUND for "/".
			status_t		GetParent(BPath* path) const;
			bool			IsAbsolute() const;

			BPath&			operator=(const BPath& other);
			BPath&			operator=(const char* path);
			bool			operator==(const BPath& other) const;
			bool			operator==(const char* path) const;
			bool			operator!=(const BPath& other) const;
			bool			operator!=(const char* path) const;

private:
			status_t		_Set(char* path, status_t status);

			char*			fName;
			status_t		fStatus;
};

#endif	// _PATH_H

#ifndef _NODE_H
#define _NODE_H

#include <StorageDefs.h>

#include <sys/types.h>

struct entry_ref;
struct stat;
class BEntry;

// A file system node (file, folder or link target), opened without blocking.
class BNode {
public:
							BNode();
							BNode(const char* path);
							BNode(const entry_ref* ref);
							BNode(const BEntry* entry);
	virtual					~BNode();

			status_t		InitCheck() const;
			status_t		SetTo(const char* path);
			status_t		SetTo(const entry_ref* ref);
			status_t		SetTo(const BEntry* entry);
	virtual	void			Unset();

			status_t		GetStat(struct stat* st) const;

	// The node's permission bits (the low twelve mode bits), owner and group.
			status_t		GetPermissions(mode_t* permissions) const;
			status_t		SetPermissions(mode_t permissions);
			status_t		GetOwner(uid_t* owner) const;
			status_t		SetOwner(uid_t owner);
			status_t		GetGroup(gid_t* group) const;
			status_t		SetGroup(gid_t group);
	virtual	status_t		Sync();

							BNode(const BNode&) = delete;
			BNode&			operator=(const BNode&) = delete;

protected:
			// Takes ownership of an open descriptor (or -1) with a status.
			void			_SetDescriptor(int fd, status_t status);
			int				_Descriptor() const { return fFd; }

private:
			int				fFd;
			status_t		fStatus;
};

#endif	// _NODE_H

#ifndef _APP_FILE_INFO_H
#define _APP_FILE_INFO_H

#include <StorageDefs.h>

class BFile;

// Application launch flags (the 'APPF' resource).
#ifndef _APP_LAUNCH_FLAGS_DEFINED
#define _APP_LAUNCH_FLAGS_DEFINED
enum {
	B_SINGLE_LAUNCH			= 0x0,
	B_MULTIPLE_LAUNCH		= 0x1,
	B_EXCLUSIVE_LAUNCH		= 0x2,
	B_LAUNCH_MASK			= 0x3,
	B_BACKGROUND_APP		= 0x4,
	B_ARGV_ONLY				= 0x8
};
#endif

enum version_kind {
	B_APP_VERSION_KIND,
	B_SYSTEM_VERSION_KIND
};

// Varieties of version_info::variety.
enum {
	B_DEVELOPMENT_VERSION	= 0,
	B_ALPHA_VERSION,
	B_BETA_VERSION,
	B_GAMMA_VERSION,
	B_GOLDEN_MASTER_VERSION,
	B_FINAL_VERSION
};

struct version_info {
	uint32	major;
	uint32	middle;
	uint32	minor;
	uint32	variety;
	uint32	internal;
	char	short_info[64];
	char	long_info[256];
};

// The application information of an executable file. On Linux only the running
// executable carries it (as resources embedded at build time); for any other file the
// getters give B_NAME_NOT_FOUND.
class BAppFileInfo {
public:
							BAppFileInfo();
							BAppFileInfo(BFile* file);
	virtual					~BAppFileInfo();

			status_t		SetTo(BFile* file);
			status_t		InitCheck() const;

			// signature: a buffer of at least B_MIME_TYPE_LENGTH bytes.
			status_t		GetSignature(char* signature) const;
			status_t		GetAppFlags(uint32* flags) const;
			status_t		GetVersionInfo(version_info* info, version_kind kind) const;

							BAppFileInfo(const BAppFileInfo&) = delete;
			BAppFileInfo&	operator=(const BAppFileInfo&) = delete;

private:
			const void*		_Find(type_code type, size_t* size) const;

			BFile*			fFile;
			bool			fIsRunningExecutable;
			status_t		fStatus;
};

#endif	// _APP_FILE_INFO_H

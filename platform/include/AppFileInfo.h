#ifndef _APP_FILE_INFO_H
#define _APP_FILE_INFO_H

#include <StorageDefs.h>
#include <Roster.h>	// the launch flags the 'APPF' resource holds

class BFile;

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
			// B_BAD_VALUE when the caller's arguments are not valid, the set-up's error,
			// or B_NAME_NOT_FOUND when the executable has no such resource.
			status_t		_Find(bool validArguments, type_code type, const char** data,
								size_t* size) const;

			BFile*			fFile;
			bool			fIsRunningExecutable;
			status_t		fStatus;
};

#endif	// _APP_FILE_INFO_H

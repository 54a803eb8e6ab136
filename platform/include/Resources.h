#ifndef _RESOURCES_H
#define _RESOURCES_H

#include <StorageDefs.h>

class BFile;

// Resources of an executable. On Linux only the running executable has any: they are
// embedded into it at build time. The data returned stays valid for the program's life.
class BResources {
public:
							BResources();
							BResources(const BFile* file, bool clobber = false);
	virtual					~BResources();

			status_t		SetTo(const BFile* file, bool clobber = false);
			// The running executable's own resources.
			status_t		SetToImage(const void* codeOrDataPointer);
			void			Unset();
			status_t		InitCheck() const;

			const void*		LoadResource(type_code type, int32 id, size_t* outSize);
			const void*		LoadResource(type_code type, const char* name, size_t* outSize);
			bool			HasResource(type_code type, int32 id);
			bool			HasResource(type_code type, const char* name);
			bool			GetResourceInfo(int32 byIndex, type_code* typeFound,
								int32* idFound, const char** nameFound, size_t* lengthFound);
			bool			GetResourceInfo(type_code byType, int32 andIndex, int32* idFound,
								const char** nameFound, size_t* lengthFound);

							BResources(const BResources&) = delete;
			BResources&		operator=(const BResources&) = delete;

private:
			bool			fHasResources;
			status_t		fStatus;
};

#endif	// _RESOURCES_H

/*
 * Gives access to the resource table behind ResourceAt, FindResource and CountResources. SetTo
 * accepts an initialized file but turns fHasResources on only when that file is the running
 * executable, while SetToImage turns it on directly. The lookups test this flag first, so another
 * file behaves like one without resources. The file is looked at in SetTo alone and is not needed
 * afterwards.
 */
#include <Resources.h>

#include <EmbeddedResources.h>
#include <File.h>

#include "StoragePrivate.h"

#include <sys/stat.h>

namespace BPrivate {

// Compares device and inode instead of names, so a hard link or another path to the program
// matches too. A null or uninitialized file, or a failed stat, gives false.
bool
IsRunningExecutableFile(const BFile* file)
{
	struct stat fileStat;
	struct stat selfStat;
	return file != nullptr && file->InitCheck() == B_OK && file->GetStat(&fileStat) == B_OK
		&& stat("/proc/self/exe", &selfStat) == 0 && fileStat.st_dev == selfStat.st_dev
		&& fileStat.st_ino == selfStat.st_ino;
}

}	// namespace BPrivate


BResources::BResources()
	:
	fHasResources(false),
	fStatus(B_NO_INIT)
{
}


BResources::BResources(const BFile* file, bool clobber)
	:
	fHasResources(false),
	fStatus(B_NO_INIT)
{
	SetTo(file, clobber);
}


BResources::~BResources()
{
}


status_t
BResources::SetTo(const BFile* file, bool clobber)
{
	Unset();
	if (file == nullptr)
		return fStatus = B_BAD_VALUE;
	if (file->InitCheck() != B_OK)
		return fStatus = file->InitCheck();
	// Refused for the running executable as well; Unset() has already cleared the flag, so lookups
	// find nothing afterwards.
	if (clobber)
		return fStatus = B_NOT_ALLOWED;
	fHasResources = BPrivate::IsRunningExecutableFile(file);
	return fStatus = B_OK;
}


// The address is ignored: whatever is passed, null included, selects the same table.
status_t
BResources::SetToImage(const void*)
{
	Unset();
	fHasResources = true;
	return fStatus = B_OK;
}


void
BResources::Unset()
{
	fHasResources = false;
	fStatus = B_NO_INIT;
}


status_t
BResources::InitCheck() const
{
	return fStatus;
}


const void*
BResources::LoadResource(type_code type, int32 id, size_t* outSize)
{
	if (!fHasResources)
		return nullptr;
	return BPrivate::FindResource(type, id, outSize);
}


const void*
BResources::LoadResource(type_code type, const char* name, size_t* outSize)
{
	if (!fHasResources)
		return nullptr;
	return BPrivate::FindResource(type, name, outSize);
}


bool
BResources::HasResource(type_code type, int32 id)
{
	return LoadResource(type, id, nullptr) != nullptr;
}


bool
BResources::HasResource(type_code type, const char* name)
{
	return LoadResource(type, name, nullptr) != nullptr;
}


bool
BResources::GetResourceInfo(int32 byIndex, type_code* typeFound, int32* idFound,
	const char** nameFound, size_t* lengthFound)
{
	// ResourceAt judges the index; when it answers null, none of the outputs is written.
	const BPrivate::EmbeddedResource* resource
		= fHasResources ? BPrivate::ResourceAt(byIndex) : nullptr;
	if (resource == nullptr)
		return false;
	if (typeFound != nullptr)
		*typeFound = resource->type;
	if (idFound != nullptr)
		*idFound = resource->id;
	if (nameFound != nullptr)
		*nameFound = resource->name;
	if (lengthFound != nullptr)
		*lengthFound = resource->size;
	return true;
}


// andIndex counts just the resources of byType, from 0. In a table with the types A, B, A, asking
// for A with index 1 passes over the first A and answers with the third entry.
bool
BResources::GetResourceInfo(type_code byType, int32 andIndex, int32* idFound,
	const char** nameFound, size_t* lengthFound)
{
	if (!fHasResources || andIndex < 0)
		return false;
	int32 count = BPrivate::CountResources();
	int32 seen = 0;
	for (int32 i = 0; i < count; i++) {
		const BPrivate::EmbeddedResource* resource = BPrivate::ResourceAt(i);
		if (resource->type != byType)
			continue;
		// Compares the count from before this match, so the first match has index 0.
		if (seen++ == andIndex) {
			if (idFound != nullptr)
				*idFound = resource->id;
			if (nameFound != nullptr)
				*nameFound = resource->name;
			if (lengthFound != nullptr)
				*lengthFound = resource->size;
			return true;
		}
	}
	return false;
}

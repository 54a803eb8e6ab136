/*
 * Answers questions about an application (signature, flags, versions) from the resources embedded
 * in the running program. SetTo records whether the given file is the running executable, and the
 * getters depend on that: for another file they report B_NAME_NOT_FOUND. They share _Find, which
 * checks the arguments first, then the status, then looks up the resource. Each getter checks the
 * size of the data before copying it out.
 */
#include <AppFileInfo.h>

#include <EmbeddedResources.h>
#include <File.h>

#include "StoragePrivate.h"

#include <cstring>

namespace {

const type_code kSignatureType = 'MIMS';
const type_code kAppFlagsType = 'APPF';
const type_code kVersionType = 'APPV';

}	// namespace


BAppFileInfo::BAppFileInfo()
	:
	fFile(nullptr),
	fIsRunningExecutable(false),
	fStatus(B_NO_INIT)
{
}


BAppFileInfo::BAppFileInfo(BFile* file)
	:
	fFile(nullptr),
	fIsRunningExecutable(false),
	fStatus(B_NO_INIT)
{
	SetTo(file);
}


BAppFileInfo::~BAppFileInfo()
{
}


status_t
BAppFileInfo::SetTo(BFile* file)
{
	fFile = nullptr;
	fIsRunningExecutable = false;
	if (file == nullptr)
		return fStatus = B_BAD_VALUE;
	if (file->InitCheck() != B_OK)
		return fStatus = file->InitCheck();
	// The pointer is kept, not owned: the destructor leaves the file alone.
	fFile = file;
	fIsRunningExecutable = BPrivate::IsRunningExecutableFile(file);
	return fStatus = B_OK;
}


status_t
BAppFileInfo::InitCheck() const
{
	return fStatus;
}


status_t
BAppFileInfo::GetSignature(char* signature) const
{
	const char* data;
	size_t size;
	status_t status = _Find(signature != nullptr, kSignatureType, &data, &size);
	if (status != B_OK)
		return status;
	// The data must hold a terminating null within its size, and that size may not exceed
	// B_MIME_TYPE_LENGTH. This bounds the strcpy below for callers with a buffer of that length.
	if (size == 0 || size > B_MIME_TYPE_LENGTH || std::memchr(data, '\0', size) == nullptr)
		return B_NAME_NOT_FOUND;
	std::strcpy(signature, data);
	return B_OK;
}


status_t
BAppFileInfo::GetAppFlags(uint32* flags) const
{
	const char* data;
	size_t size;
	status_t status = _Find(flags != nullptr, kAppFlagsType, &data, &size);
	if (status != B_OK)
		return status;
	if (size != sizeof(uint32))
		return B_NAME_NOT_FOUND;
	std::memcpy(flags, data, sizeof(uint32));
	return B_OK;
}


status_t
BAppFileInfo::GetVersionInfo(version_info* info, version_kind kind) const
{
	const char* data;
	size_t size;
	status_t status = _Find(
		info != nullptr && (kind == B_APP_VERSION_KIND || kind == B_SYSTEM_VERSION_KIND),
		kVersionType, &data, &size);
	if (status != B_OK)
		return status;
	// The resource holds the application's version, then the system's.
	size_t index = kind == B_APP_VERSION_KIND ? 0 : 1;
	// For the system version index is 1, so the data must hold two whole structures; one is enough
	// for the application version.
	if (size < (index + 1) * sizeof(version_info))
		return B_NAME_NOT_FOUND;
	std::memcpy(info, data + index * sizeof(version_info), sizeof(version_info));
	// The resource is copied as raw bytes, so both texts are terminated here.
	info->short_info[sizeof(info->short_info) - 1] = '\0';
	info->long_info[sizeof(info->long_info) - 1] = '\0';
	return B_OK;
}


status_t
BAppFileInfo::_Find(bool validArguments, type_code type, const char** data, size_t* size) const
{
	if (!validArguments)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	*size = 0;
	*data = fIsRunningExecutable
		? static_cast<const char*>(BPrivate::FindResource(type, 1, size)) : nullptr;
	return *data != nullptr ? B_OK : B_NAME_NOT_FOUND;
}

/*
 * Keeps a reference to a file as one owned path, with name pointing at the last part inside that
 * same string. Changes go through _SetPath, which keeps the two in step, so name must not be freed
 * or assigned separately. Comparisons use the path text alone and do not touch the disk.
 */
#include <Entry.h>

#include "StoragePrivate.h"

#include <cstdlib>
#include <cstring>
#include <string>

using namespace BPrivate;

entry_ref::entry_ref()
	:
	name(nullptr),
	fPath(nullptr)
{
}


entry_ref::entry_ref(const entry_ref& other)
	:
	name(nullptr),
	fPath(nullptr)
{
	_SetPath(other.fPath);
}


entry_ref::~entry_ref()
{
	std::free(fPath);
}


status_t
entry_ref::set_name(const char* newName)
{
	if (newName == nullptr) {
		_SetPath(nullptr);
		return B_OK;
	}
	if (std::strchr(newName, '/') != nullptr)
		return B_BAD_VALUE;
	if (fPath == nullptr)
		return B_NO_INIT;
	// Only the last part changes: "/a/b" with "c" becomes "/a/c".
	std::string path = JoinPath(ParentPathText(fPath), newName);
	_SetPath(path.c_str());
	return fPath != nullptr ? B_OK : B_NO_MEMORY;
}


entry_ref&
entry_ref::operator=(const entry_ref& other)
{
	if (this != &other)
		_SetPath(other.fPath);
	return *this;
}


bool
entry_ref::operator==(const entry_ref& other) const
{
	if (fPath == nullptr || other.fPath == nullptr)
		return fPath == other.fPath;
	return std::strcmp(fPath, other.fPath) == 0;
}


bool
entry_ref::operator!=(const entry_ref& other) const
{
	return !(*this == other);
}


bool
entry_ref::operator<(const entry_ref& other) const
{
	// An unset ref sorts before every set one, and two unset refs are not less than each other,
	// which keeps the order usable for sorted containers.
	if (fPath == nullptr || other.fPath == nullptr)
		return fPath == nullptr && other.fPath != nullptr;
	return std::strcmp(fPath, other.fPath) < 0;
}


void
entry_ref::_SetPath(const char* path)
{
	// Copied before the old string is freed, as path may point into it.
	char* copy = DuplicateString(path);
	std::free(fPath);
	fPath = copy;
	name = const_cast<char*>(LeafOfPath(fPath));
}


status_t
get_ref_for_path(const char* path, entry_ref* ref)
{
	if (path == nullptr || ref == nullptr)
		return B_BAD_VALUE;
	BEntry entry(path);
	status_t status = entry.InitCheck();
	if (status != B_OK)
		return status;
	// The ref is written only once the path has proved usable.
	return entry.GetRef(ref);
}

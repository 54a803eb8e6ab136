/*
 * Keeps one heap-allocated path string together with a status. The text version of SetTo does the
 * building: make the path absolute, join the leaf, normalize if asked, strip trailing slashes,
 * check the length. Append, GetParent and the BDirectory version end in it, while the path of an
 * entry_ref is copied as it stands. _Set takes over the allocated string, which Unset or the
 * destructor later frees.
 */
#include <Path.h>

#include <Directory.h>
#include <Entry.h>

#include "StoragePrivate.h"

#include <cstdlib>
#include <cstring>
#include <string>

using namespace BPrivate;

BPath::BPath()
	:
	fName(nullptr),
	fStatus(B_NO_INIT)
{
}


BPath::BPath(const BPath& other)
	:
	fName(DuplicateString(other.fName)),
	fStatus(other.fStatus)
{
}


BPath::BPath(const entry_ref* ref)
	:
	fName(nullptr),
	fStatus(B_NO_INIT)
{
	SetTo(ref);
}


BPath::BPath(const BEntry* entry)
	:
	fName(nullptr),
	fStatus(B_NO_INIT)
{
	SetTo(entry);
}


BPath::BPath(const char* dir, const char* leaf, bool normalize)
	:
	fName(nullptr),
	fStatus(B_NO_INIT)
{
	SetTo(dir, leaf, normalize);
}


BPath::BPath(const BDirectory* dir, const char* leaf, bool normalize)
	:
	fName(nullptr),
	fStatus(B_NO_INIT)
{
	SetTo(dir, leaf, normalize);
}


BPath::~BPath()
{
	std::free(fName);
}


status_t
BPath::InitCheck() const
{
	return fStatus;
}


status_t
BPath::SetTo(const entry_ref* ref)
{
	Unset();
	if (ref == nullptr || ref->fPath == nullptr)
		return fStatus = B_BAD_VALUE;
	return _Set(DuplicateString(ref->fPath), B_OK);
}


status_t
BPath::SetTo(const BEntry* entry)
{
	Unset();
	if (entry == nullptr)
		return fStatus = B_BAD_VALUE;
	entry_ref ref;
	status_t status = entry->GetRef(&ref);
	if (status != B_OK)
		return fStatus = status;
	return SetTo(&ref);
}


status_t
BPath::SetTo(const char* path, const char* leaf, bool normalize)
{
	std::string text;
	if (!MakeAbsolutePath(path, &text)) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	if (leaf != nullptr && leaf[0] != '\0') {
		// An absolute leaf names no place below path, so it is refused instead of joined.
		if (leaf[0] == '/') {
			Unset();
			return fStatus = B_BAD_VALUE;
		}
		text = JoinPath(text, leaf);
	}
	// Runs after the join, so ".." in the leaf cancels folders of path: "/a/b" with "../c" gives
	// "/a/c".
	if (normalize)
		text = NormalizePathText(text);
	StripTrailingSlashes(&text);
	// The limit includes the terminating null, so the text itself must be at least one character
	// shorter.
	if (text.size() >= B_PATH_NAME_LENGTH) {
		Unset();
		return fStatus = B_NAME_TOO_LONG;
	}
	// The old text may be an argument: replace it only now.
	return _Set(DuplicateString(text.c_str()), B_OK);
}


status_t
BPath::SetTo(const BDirectory* dir, const char* leaf, bool normalize)
{
	if (dir == nullptr) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	BPath folder;
	status_t status = FolderPathOf(dir, &folder);
	if (status != B_OK) {
		Unset();
		return fStatus = status;
	}
	return SetTo(folder.Path(), leaf, normalize);
}


void
BPath::Unset()
{
	std::free(fName);
	fName = nullptr;
	fStatus = B_NO_INIT;
}


status_t
BPath::Append(const char* path, bool normalize)
{
	if (fStatus != B_OK)
		return fStatus;
	// fStatus stays as it is, so a refused argument leaves the current path usable.
	if (path == nullptr || path[0] == '/')
		return B_BAD_VALUE;
	if (path[0] == '\0')
		return B_OK;
	// From here on a failure, such as too long a result, drops the current path, because SetTo
	// unsets it.
	std::string base = fName;
	return SetTo(base.c_str(), path, normalize);
}


const char*
BPath::Path() const
{
	return fName;
}


// Points into fName, so the result is valid only until the path changes. It is null without a path
// and an empty string for "/".
const char*
BPath::Leaf() const
{
	return LeafOfPath(fName);
}


status_t
BPath::GetParent(BPath* path) const
{
	if (path == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (std::strcmp(fName, "/") == 0)
		return B_ENTRY_NOT_FOUND;
	// A copy of its own, so path may be this very object. "/a/b" gives "/a", and "/a" gives "/".
	std::string parent = ParentPathText(fName);
	return path->SetTo(parent.c_str());
}


bool
BPath::IsAbsolute() const
{
	return fName != nullptr && fName[0] == '/';
}


BPath&
BPath::operator=(const BPath& other)
{
	// The status is copied too, so assigning an unset path unsets this one.
	if (this != &other)
		_Set(DuplicateString(other.fName), other.fStatus);
	return *this;
}


BPath&
BPath::operator=(const char* path)
{
	if (path == nullptr)
		Unset();
	else
		SetTo(path);
	return *this;
}


bool
BPath::operator==(const BPath& other) const
{
	return *this == other.fName;
}


bool
BPath::operator==(const char* path) const
{
	// With a null on either side, the two are equal only if both are null.
	if (fName == nullptr || path == nullptr)
		return fName == path;
	return std::strcmp(fName, path) == 0;
}


bool
BPath::operator!=(const BPath& other) const
{
	return !(*this == other);
}


bool
BPath::operator!=(const char* path) const
{
	return !(*this == path);
}


// Takes ownership of path, which must come from malloc(). A null path with B_OK means that the
// copy failed and becomes B_NO_MEMORY; a null path with an error status is stored as given.
status_t
BPath::_Set(char* path, status_t status)
{
	std::free(fName);
	fName = path;
	if (status == B_OK && path == nullptr)
		status = B_NO_MEMORY;
	return fStatus = status;
}

#include "SettingsFile.h"

#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <Path.h>
#include <String.h>

#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

const char* const kTemporarySuffix = ".tmp";
const off_t kMostKept = 1 << 20;

namespace {

const int32 kUniqueLength = 6;
const int32 kCreateAttempts = 100;
// A save takes milliseconds: a temporary file this old belongs to no save still running.
const time_t kStaleAge = 60;

const char kUniqueChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";


bool
IsTemporaryOf(const char* name, const char* leaf)
{
	size_t leafLength = strlen(leaf);
	size_t suffixLength = strlen(kTemporarySuffix);
	if (strncmp(name, leaf, leafLength) != 0
		|| strncmp(name + leafLength, kTemporarySuffix, suffixLength) != 0)
		return false;
	const char* rest = name + leafLength + suffixLength;
	if (rest[0] == '\0')
		return true;
	if (rest[0] != '-' || strlen(rest + 1) != kUniqueLength)
		return false;
	for (const char* c = rest + 1; *c != '\0'; c++) {
		if (strchr(kUniqueChars, *c) == NULL)
			return false;
	}
	return true;
}


void
RemoveStaleTemporaries(const char* folder, const char* leaf)
{
	BDirectory directory(folder);
	if (directory.InitCheck() != B_OK)
		return;
	std::vector<BEntry> stale;
	time_t now = time(NULL);
	BEntry entry;
	while (directory.GetNextEntry(&entry) == B_OK) {
		char name[B_FILE_NAME_LENGTH];
		time_t modified;
		if (entry.GetName(name) == B_OK && IsTemporaryOf(name, leaf) && entry.IsFile()
			&& entry.GetModificationTime(&modified) == B_OK && now - modified > kStaleAge)
			stale.push_back(entry);
	}
	for (BEntry& file : stale)
		file.Remove();
}


status_t
CreateTemporary(const char* folder, const char* leaf, BFile* file, BString* path)
{
	static std::mt19937 sRandom{std::random_device()()};
	std::uniform_int_distribution<size_t> pick(0, sizeof(kUniqueChars) - 2);
	status_t status = B_FILE_EXISTS;
	for (int32 attempt = 0; attempt < kCreateAttempts && status == B_FILE_EXISTS; attempt++) {
		BString name(leaf);
		name << kTemporarySuffix << "-";
		for (int32 i = 0; i < kUniqueLength; i++)
			name << kUniqueChars[pick(sRandom)];
		BPath candidate(folder, name.String());
		status = file->SetTo(candidate.Path(), B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS);
		if (status == B_OK)
			*path = candidate.Path();
	}
	return status;
}


status_t
WriteAll(BFile* file, const void* data, size_t size)
{
	const uint8* bytes = static_cast<const uint8*>(data);
	size_t done = 0;
	while (done < size) {
		ssize_t written = file->WriteAt(static_cast<off_t>(done), bytes + done, size - done);
		if (written < 0)
			return static_cast<status_t>(written);
		if (written == 0)
			return B_IO_ERROR;
		done += static_cast<size_t>(written);
	}
	return B_OK;
}


status_t
WriteWhole(BFile* file, const void* data, size_t size)
{
	status_t status = WriteAll(file, data, size);
	if (status == B_OK)
		status = file->SetSize(static_cast<off_t>(size));
	if (status == B_OK)
		status = file->Sync();
	return status;
}


bool
ReadAll(BFile* file, std::string* content)
{
	off_t size = 0;
	if (file->GetSize(&size) != B_OK || size > kMostKept)
		return false;
	content->assign(static_cast<size_t>(size), '\0');
	size_t done = 0;
	while (done < content->size()) {
		ssize_t got = file->ReadAt(static_cast<off_t>(done), &(*content)[done],
			content->size() - done);
		if (got <= 0)
			return false;
		done += static_cast<size_t>(got);
	}
	return true;
}


// The folder allows no new file: the file itself takes the new content.
status_t
RewriteInPlace(const char* path, const void* data, size_t size)
{
	BFile file(path, B_READ_WRITE);
	status_t status = file.InitCheck();
	if (status != B_OK)
		return status;
	std::string old;
	bool kept = ReadAll(&file, &old);
	status = WriteWhole(&file, data, size);
	if (status != B_OK && kept)
		WriteWhole(&file, old.data(), old.size());
	return status;
}

}	// namespace


status_t
ReplaceFileContents(const char* path, const void* data, size_t size)
{
	// Follow a link to the file it names, so the link itself survives the rename. Another
	// user's link is not followed (the entry stays the link): it may have been planted to
	// make the save overwrite a file of the player's, so a file of our own replaces it.
	BEntry target(path, true);
	BPath targetPath;
	status_t status = target.GetPath(&targetPath);
	if (status != B_OK)
		return status;
	BPath folder;
	status = targetPath.GetParent(&folder);
	if (status != B_OK)
		return status;
	const char* leaf = targetPath.Leaf();

	// A link that is still a link here is replaced, never written through.
	bool exists = target.Exists() && !target.IsSymLink();
	mode_t permissions = 0;
	uid_t owner = 0;
	gid_t group = 0;
	if (exists) {
		// A folder, a FIFO, a file we may not read or write: not ours to replace.
		if (!target.IsFile())
			return B_NOT_ALLOWED;
		BFile existing(targetPath.Path(), B_READ_WRITE);
		if (existing.InitCheck() != B_OK || existing.GetPermissions(&permissions) != B_OK
			|| existing.GetOwner(&owner) != B_OK || existing.GetGroup(&group) != B_OK)
			return B_NOT_ALLOWED;
	}

	RemoveStaleTemporaries(folder.Path(), leaf);

	BFile temporary;
	BString temporaryPath;
	status = CreateTemporary(folder.Path(), leaf, &temporary, &temporaryPath);
	if (status != B_OK)
		return exists ? RewriteInPlace(targetPath.Path(), data, size) : status;

	if (exists) {
		// Before any content is in it. Owner and group only where we may give them (a
		// change of owner may clear mode bits, so the mode comes last).
		temporary.SetOwner(owner);
		temporary.SetGroup(group);
		status = temporary.SetPermissions(permissions);
	}
	if (status == B_OK)
		status = WriteWhole(&temporary, data, size);
	temporary.Unset();

	BEntry written(temporaryPath.String(), false);
	if (status == B_OK)
		status = written.Rename(targetPath.Path(), true);
	if (status != B_OK)
		written.Remove();
	return status;
}

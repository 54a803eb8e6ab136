/*
 * Checks listing, searching and creating in folders on the real file system. The fixtures are
 * built mostly with plain system calls, so that the results can be compared with what the system
 * itself reports. A directory object keeps a position in its listing, which reading entries moves
 * forward and which rewinding or counting puts back to the start; several tests depend on that
 * position.
 */
#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <Path.h>

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A themes-like folder: a plain file, a link to a folder and two folders.
std::string
MakeListingFixture()
{
	// Four entries in all, a number the tests below rely on. The link's target is relative, so it
	// resolves inside the folder itself.
	std::string dir = TestEnvironment::MakeTempDir("listing");
	TestEnvironment::WriteFile(dir + "/readme.txt", "text");
	mkdir((dir + "/Retro").c_str(), 0755);
	mkdir((dir + "/Dark").c_str(), 0755);
	symlink("Retro", (dir + "/Linked").c_str());
	return dir;
}


// The order the system lists the folder in.
std::vector<std::string>
SystemOrder(const std::string& dir)
{
	std::vector<std::string> names;
	DIR* listing = opendir(dir.c_str());
	// The order is whatever the file system gives, so it serves as a reference only while the
	// folder stays unchanged.
	while (struct dirent* entry = readdir(listing)) {
		std::string name = entry->d_name;
		// Only these two exact names are left out; other names that begin with a dot stay in.
		if (name != "." && name != "..")
			names.push_back(name);
	}
	closedir(listing);
	return names;
}


// Starts at the directory's current position and leaves it at the end, so a second call needs a
// rewind first.
std::vector<std::string>
ListNames(BDirectory& directory, std::map<std::string, bool>* isDirectory = nullptr)
{
	std::vector<std::string> names;
	BEntry entry;
	// With false, links are not followed, so a link to a folder is reported as the link itself.
	while (directory.GetNextEntry(&entry, false) == B_OK) {
		char name[B_FILE_NAME_LENGTH];
		entry.GetName(name);
		names.push_back(name);
		if (isDirectory != nullptr)
			(*isDirectory)[name] = entry.IsDirectory();
	}
	return names;
}

}	// namespace


TEST(DirectoryTest, ListsEveryEntryOnceInSystemOrder)
{
	std::string dir = MakeListingFixture();
	BDirectory directory(dir.c_str());
	ASSERT_EQ(directory.InitCheck(), B_OK);
	ASSERT_EQ(directory.Rewind(), B_OK);

	std::map<std::string, bool> isDirectory;
	std::vector<std::string> names = ListNames(directory, &isDirectory);
	EXPECT_EQ(names, SystemOrder(dir));
	// Rules out two lists that match because both are empty or short. The lookups below need this
	// as well, since a name missing from the map would read as false.
	ASSERT_EQ(names.size(), 4u);

	EXPECT_TRUE(isDirectory["Retro"]);
	EXPECT_TRUE(isDirectory["Dark"]);
	EXPECT_FALSE(isDirectory["Linked"]) << "a link to a folder is not a folder";
	EXPECT_FALSE(isDirectory["readme.txt"]);

	// Exhausted: keeps saying so, and the entry no longer names anything.
	BEntry entry("/");
	EXPECT_EQ(directory.GetNextEntry(&entry), B_ENTRY_NOT_FOUND);
	// The entry was set to "/" beforehand, so this shows that the failed call cleared it and did
	// not leave the old value behind.
	EXPECT_NE(entry.InitCheck(), B_OK);
	EXPECT_EQ(directory.GetNextEntry(&entry), B_ENTRY_NOT_FOUND);

	// After a rewind the same names must come again in the same order.
	ASSERT_EQ(directory.Rewind(), B_OK);
	EXPECT_EQ(ListNames(directory), names);
}


TEST(DirectoryTest, EntriesCarryTheirFullPath)
{
	std::string dir = MakeListingFixture();
	BDirectory directory(dir.c_str());
	BEntry entry;
	// A newly opened directory already stands at its first entry, so no rewind is needed.
	while (directory.GetNextEntry(&entry) == B_OK) {
		BPath path(&entry);
		ASSERT_EQ(path.InitCheck(), B_OK);
		// The path begins with the folder exactly as it was given to the constructor.
		EXPECT_EQ(std::string(path.Path()), dir + "/" + path.Leaf());
		EXPECT_TRUE(entry.Exists());
	}
}


TEST(DirectoryTest, FolderThatCannotBeOpened)
{
	std::string dir = TestEnvironment::MakeTempDir("unopened");
	TestEnvironment::WriteFile(dir + "/file", "x");

	// A missing path and a path to a plain file must be told apart by their status.
	struct Case {
		std::string	path;
		status_t	status;
	} cases[] = {
		{dir + "/missing", B_ENTRY_NOT_FOUND},
		{dir + "/file", B_NOT_A_DIRECTORY},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.path);
		BDirectory directory(c.path.c_str());
		EXPECT_EQ(directory.InitCheck(), c.status);
		EXPECT_NE(directory.Rewind(), B_OK);
		BEntry entry;
		EXPECT_NE(directory.GetNextEntry(&entry), B_OK);
		// Errors are negative, which sets a failed count apart from the 0 of an empty folder.
		EXPECT_LT(directory.CountEntries(), 0);
	}
	// Never given a path, as opposed to one whose path failed to open.
	BDirectory none;
	BEntry entry;
	EXPECT_NE(none.GetNextEntry(&entry), B_OK);
}


TEST(DirectoryTest, FromARefAndFromAnEmptyRef)
{
	std::string dir = MakeListingFixture();
	entry_ref ref;
	// The ref is taken from an entry for the folder, and opening by ref must reach the same four
	// entries.
	ASSERT_EQ(BEntry(dir.c_str()).GetRef(&ref), B_OK);
	BDirectory directory(&ref);
	ASSERT_EQ(directory.InitCheck(), B_OK);
	EXPECT_EQ(directory.CountEntries(), 4);

	// A default ref names nothing, so the directory must report an error and not fall back to some
	// other folder.
	entry_ref nothing;
	BDirectory empty(&nothing);
	EXPECT_NE(empty.InitCheck(), B_OK);
}


TEST(DirectoryTest, CountEntriesLeavesTheListingAtTheStart)
{
	std::string dir = MakeListingFixture();
	BDirectory directory(dir.c_str());
	BEntry entry;
	// Moves one entry into the listing first. The count must still be 4, not the 3 that remain,
	// and the listing afterwards must again give all four.
	ASSERT_EQ(directory.GetNextEntry(&entry), B_OK);
	EXPECT_EQ(directory.CountEntries(), 4);
	EXPECT_EQ(ListNames(directory).size(), 4u);
}


TEST(DirectoryTest, ContainsByKindOfNode)
{
	std::string dir = MakeListingFixture();
	BDirectory directory(dir.c_str());

	EXPECT_TRUE(directory.Contains("readme.txt"));
	EXPECT_TRUE(directory.Contains("readme.txt", B_FILE_NODE));
	EXPECT_FALSE(directory.Contains("readme.txt", B_DIRECTORY_NODE));
	EXPECT_TRUE(directory.Contains("Retro", B_DIRECTORY_NODE));
	// The kind is that of the link itself, not of the folder it points to, which is why the next
	// check is false.
	EXPECT_TRUE(directory.Contains("Linked", B_SYMLINK_NODE));
	EXPECT_FALSE(directory.Contains("Linked", B_DIRECTORY_NODE));
	EXPECT_FALSE(directory.Contains("absent"));

	// An entry that exists but lies outside the folder is not contained in it.
	BEntry outside("/");
	EXPECT_FALSE(directory.Contains(&outside));
}


TEST(DirectoryTest, CreatesFoldersAndFiles)
{
	std::string dir = TestEnvironment::MakeTempDir("create");
	BDirectory directory(dir.c_str());

	BDirectory sub;
	ASSERT_EQ(directory.CreateDirectory("sub", &sub), B_OK);
	EXPECT_EQ(sub.InitCheck(), B_OK);
	// The second argument may be null when the caller does not need the new directory. An existing
	// folder is an error here, unlike with create_directory below.
	EXPECT_EQ(directory.CreateDirectory("sub", nullptr), B_FILE_EXISTS);

	BFile file;
	ASSERT_EQ(sub.CreateFile("new.txt", &file), B_OK);
	EXPECT_EQ(file.Write("abc", 3), 3);
	// Read from disk while the file is still open, so the written bytes must have reached the
	// system already.
	EXPECT_EQ(TestEnvironment::ReadFile(dir + "/sub/new.txt"), "abc");
	// With true as the last argument, creating fails if the file exists.
	EXPECT_EQ(sub.CreateFile("new.txt", &file, true), B_FILE_EXISTS);

	BEntry found;
	EXPECT_EQ(directory.FindEntry("sub/new.txt", &found), B_OK);
	EXPECT_TRUE(found.IsFile());
	EXPECT_EQ(directory.FindEntry("sub/none", &found), B_ENTRY_NOT_FOUND);

	std::string nested = dir + "/x/y/z";
	// Creates the missing parents x and y as well as z.
	ASSERT_EQ(create_directory(nested.c_str(), 0755), B_OK);
	EXPECT_TRUE(BEntry(nested.c_str()).IsDirectory());
	// A folder that is already there counts as success, so callers can ask for it without checking
	// first.
	EXPECT_EQ(create_directory(nested.c_str(), 0755), B_OK);
	TestEnvironment::WriteFile(dir + "/plain", "x");
	// A plain file in the middle of the path cannot serve as a parent.
	EXPECT_EQ(create_directory((dir + "/plain/sub").c_str(), 0755), B_NOT_A_DIRECTORY);
}


TEST(DirectoryTest, NamesStartingWithADotAreListedLikeAnyOther)
{
	std::string dir = TestEnvironment::MakeTempDir("dots");
	// These names begin like the special entries "." and "..", so leaving out everything with such
	// a prefix would lose them.
	ASSERT_EQ(mkdir((dir + "/.hidden").c_str(), 0755), 0);
	ASSERT_EQ(mkdir((dir + "/...").c_str(), 0755), 0);
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/..x", "x"));

	BDirectory directory(dir.c_str());
	std::vector<std::string> names = ListNames(directory);
	// The listing order depends on the file system, so the names are sorted before comparing. A
	// dot sorts before letters, which puts ".hidden" last.
	std::sort(names.begin(), names.end());
	EXPECT_EQ(names, (std::vector<std::string>{"...", "..x", ".hidden"}));
}


TEST(DirectoryTest, EntriesAndFilesRelativeToAFolder)
{
	std::string dir = TestEnvironment::MakeTempDir("relative");
	ASSERT_EQ(mkdir((dir + "/theme").c_str(), 0755), 0);
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/theme/flag.png", "png"));
	BDirectory theme((dir + "/theme").c_str());

	BEntry present(&theme, "flag.png", false);
	EXPECT_TRUE(present.Exists());
	EXPECT_STREQ(BPath(&present).Path(), (dir + "/theme/flag.png").c_str());
	// A name that does not exist still gives a valid entry; only Exists tells the difference.
	BEntry absent(&theme, "mine1.png", false);
	EXPECT_EQ(absent.InitCheck(), B_OK);
	EXPECT_FALSE(absent.Exists());
	// An absolute path wins over the folder it is combined with.
	BEntry absolute(&theme, "/", false);
	EXPECT_STREQ(BPath(&absolute).Path(), "/");

	BFile file(&theme, "flag.png", B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);
	// Holds just the three bytes written above, without room for a terminator, so it must not be
	// used as a C string.
	char buffer[3];
	EXPECT_EQ(file.Read(buffer, 3), 3);

	// A relative name has nothing to start from when the folder was never opened, so the entry
	// must fail.
	BDirectory unopened;
	EXPECT_NE(BEntry(&unopened, "flag.png").InitCheck(), B_OK);
}

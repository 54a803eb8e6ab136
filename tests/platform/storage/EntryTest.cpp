/*
 * Exercises BEntry and entry_ref against real files, folders and links in a fresh temporary
 * folder, and checks the results with plain system calls where the classes could hide a mistake.
 * The idea running through the tests is that an entry is a place, an existing folder plus a name,
 * so it can be valid while nothing exists there. Links are left alone unless traversal is asked
 * for. Expected paths are built from the temporary folder's own path, so that path has to be
 * canonical already.
 */
#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <Path.h>

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ino_t
InodeOf(const std::string& path)
{
	// lstat gives the inode of a link itself, not of its target; 0 stands for a failed lookup.
	struct stat st;
	return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

}	// namespace


TEST(EntryRefTest, DefaultRefDenotesNothing)
{
	entry_ref ref;
	EXPECT_EQ(ref.name, nullptr);
	EXPECT_EQ(ref, entry_ref());

	// A ref without a name makes an entry that fails InitCheck, and Exists has to answer false on
	// it.
	BEntry entry(&ref);
	EXPECT_NE(entry.InitCheck(), B_OK);
	EXPECT_FALSE(entry.Exists());
}


TEST(EntryRefTest, CopyCompareAndRename)
{
	std::string dir = TestEnvironment::MakeTempDir("ref");
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/one", "1"));

	entry_ref ref;
	// The BEntry is a temporary, so the ref must stay usable after the entry it came from is gone.
	ASSERT_EQ(BEntry((dir + "/one").c_str()).GetRef(&ref), B_OK);
	EXPECT_STREQ(ref.name, "one");

	entry_ref copy(ref);
	EXPECT_EQ(copy, ref);
	entry_ref assigned;
	assigned = ref;
	EXPECT_EQ(assigned, ref);

	// set_name moves the reference to a sibling; the copy keeps its own name.
	ASSERT_EQ(copy.set_name("two"), B_OK);
	EXPECT_STREQ(copy.name, "two");
	EXPECT_STREQ(ref.name, "one");
	EXPECT_NE(copy, ref);
	// Nothing called "two" was ever created: the path is put together from the folder and the
	// name.
	EXPECT_STREQ(BPath(&copy).Path(), (dir + "/two").c_str());
	// A ref's name is a single leaf, so a slash is refused.
	EXPECT_EQ(copy.set_name("a/b"), B_BAD_VALUE);
}


TEST(EntryTest, KindsOfEntryWithoutFollowingLinks)
{
	std::string dir = TestEnvironment::MakeTempDir("kinds");
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/file", "x"));
	ASSERT_EQ(mkdir((dir + "/folder").c_str(), 0755), 0);
	// A relative target is resolved from the folder holding the link, so this reaches dir/folder
	// whatever the current folder is.
	ASSERT_EQ(symlink("folder", (dir + "/link").c_str()), 0);
	ASSERT_EQ(symlink("nowhere", (dir + "/dangling").c_str()), 0);

	struct Case {
		const char*	name;
		bool		exists, isFile, isDirectory, isLink;
	} cases[] = {
		{"file", true, true, false, false},
		{"folder", true, false, true, false},
		{"link", true, false, false, true},
		{"dangling", true, false, false, true},
		{"missing", false, false, false, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		BEntry entry((dir + "/" + c.name).c_str());
		// Holds for "missing" as well: only the containing folder has to exist, and Exists tells
		// the rest.
		ASSERT_EQ(entry.InitCheck(), B_OK);
		EXPECT_EQ(entry.Exists(), c.exists);
		EXPECT_EQ(entry.IsFile(), c.isFile);
		EXPECT_EQ(entry.IsDirectory(), c.isDirectory);
		EXPECT_EQ(entry.IsSymLink(), c.isLink);

		char name[B_FILE_NAME_LENGTH];
		ASSERT_EQ(entry.GetName(name), B_OK);
		EXPECT_STREQ(name, c.name);
		BPath path;
		ASSERT_EQ(entry.GetPath(&path), B_OK);
		EXPECT_STREQ(path.Path(), (dir + "/" + c.name).c_str());
	}
}


TEST(EntryTest, TraverseFollowsTheLinkAtTheEnd)
{
	std::string dir = TestEnvironment::MakeTempDir("traverse");
	ASSERT_EQ(mkdir((dir + "/folder").c_str(), 0755), 0);
	ASSERT_EQ(symlink("folder", (dir + "/link").c_str()), 0);
	ASSERT_EQ(symlink("link", (dir + "/link2").c_str()), 0);
	ASSERT_EQ(symlink("gone", (dir + "/dangling").c_str()), 0);

	// The second argument asks for traversal: link2 leads to link, and that to folder, so both
	// steps must be followed.
	BEntry chain((dir + "/link2").c_str(), true);
	ASSERT_EQ(chain.InitCheck(), B_OK);
	EXPECT_TRUE(chain.IsDirectory());
	BPath path(&chain);
	EXPECT_STREQ(path.Path(), (dir + "/folder").c_str());

	BEntry dangling((dir + "/dangling").c_str(), true);
	// The end of the chain need not exist. The entry is valid and names the missing target "gone",
	// not the link.
	ASSERT_EQ(dangling.InitCheck(), B_OK);
	EXPECT_FALSE(dangling.Exists());
	EXPECT_STREQ(BPath(&dangling).Leaf(), "gone");
}


// Another user's link may be a trap planted in a folder others can write: traversal stops
// at it, wherever it comes in a chain. Root's links and our own are followed.
TEST(EntryTest, TraverseStopsAtAnotherUsersLink)
{
	if (geteuid() != 0)
		GTEST_SKIP() << "giving a link another owner needs root";
	// Only has to differ from root, who runs this test; it serves as the group too.
	const uid_t kAnotherUser = 65534;
	std::string dir = TestEnvironment::MakeTempDir("planted");
	ASSERT_EQ(mkdir((dir + "/folder").c_str(), 0755), 0);
	ASSERT_EQ(symlink("folder", (dir + "/theirs").c_str()), 0);
	// lchown changes the link itself; chown would follow it and give away the folder.
	ASSERT_EQ(lchown((dir + "/theirs").c_str(), kAnotherUser, kAnotherUser), 0);
	ASSERT_EQ(symlink("theirs", (dir + "/ours").c_str()), 0);

	BEntry theirs((dir + "/theirs").c_str(), true);
	ASSERT_EQ(theirs.InitCheck(), B_OK);
	EXPECT_TRUE(theirs.IsSymLink());
	EXPECT_STREQ(BPath(&theirs).Leaf(), "theirs");

	// The chain is ours, theirs, folder. Root's link is followed, then traversal ends at the
	// second link with a valid entry instead of an error.
	BEntry throughOurs((dir + "/ours").c_str(), true);
	ASSERT_EQ(throughOurs.InitCheck(), B_OK);
	EXPECT_TRUE(throughOurs.IsSymLink());
	EXPECT_STREQ(BPath(&throughOurs).Leaf(), "theirs");

	// With the owner changed back, the same chain reaches the folder, so ownership alone had
	// stopped it.
	ASSERT_EQ(lchown((dir + "/theirs").c_str(), 0, 0), 0);
	EXPECT_TRUE(BEntry((dir + "/ours").c_str(), true).IsDirectory());
}


TEST(EntryTest, FolderOfTheEntryMustExist)
{
	std::string dir = TestEnvironment::MakeTempDir("parent");
	EXPECT_EQ(BEntry((dir + "/none/file").c_str()).InitCheck(), B_ENTRY_NOT_FOUND);
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/plain", "x"));
	EXPECT_NE(BEntry((dir + "/plain/file").c_str()).InitCheck(), B_OK);
	// The cast picks the path constructor; a bare nullptr would also fit the one taking an
	// entry_ref pointer.
	EXPECT_EQ(BEntry(static_cast<const char*>(nullptr)).InitCheck(), B_BAD_VALUE);
}


TEST(EntryTest, PathIsMadeCanonicalThroughItsFolder)
{
	std::string dir = TestEnvironment::MakeTempDir("canon");
	// The folder has to exist because "a/../f" is resolved by going through it.
	ASSERT_EQ(mkdir((dir + "/a").c_str(), 0755), 0);
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/f", "x"));

	BEntry entry((dir + "/a/../f").c_str());
	BPath path(&entry);
	EXPECT_STREQ(path.Path(), (dir + "/f").c_str());
	// Equality goes by the place, not the spelling: "a/../f" and "//f" both come to dir/f.
	EXPECT_TRUE(entry == BEntry((dir + "//f").c_str()));
}


TEST(EntryTest, GetParentWalksUpToTheRoot)
{
	std::string dir = TestEnvironment::MakeTempDir("up");
	// "x" is never created; the parent can be had without the entry existing.
	BEntry entry((dir + "/x").c_str());
	BEntry parent;
	ASSERT_EQ(entry.GetParent(&parent), B_OK);
	EXPECT_STREQ(BPath(&parent).Path(), dir.c_str());

	BEntry root("/");
	ASSERT_EQ(root.InitCheck(), B_OK);
	EXPECT_TRUE(root.IsDirectory());
	// The root is where a walk upwards ends, told by this error and not by returning the root
	// again.
	EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);
}


TEST(EntryTest, RenameWithClobberReplacesAtomically)
{
	std::string dir = TestEnvironment::MakeTempDir("rename");
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/settings", "old"));
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/settings.tmp", "new"));
	// Taken before the rename, when the file still has its temporary name.
	ino_t newInode = InodeOf(dir + "/settings.tmp");

	BEntry temp((dir + "/settings.tmp").c_str());
	// A bare name means a sibling in the entry's own folder, and true allows replacing what is
	// there.
	ASSERT_EQ(temp.Rename("settings", true), B_OK);

	// The very file written is now in place (moved, not copied), and the entry follows.
	EXPECT_EQ(InodeOf(dir + "/settings"), newInode);
	EXPECT_EQ(TestEnvironment::ReadFile(dir + "/settings"), "new");
	EXPECT_FALSE(BEntry((dir + "/settings.tmp").c_str()).Exists());
	EXPECT_STREQ(BPath(&temp).Path(), (dir + "/settings").c_str());
}


TEST(EntryTest, RenameWithoutClobberKeepsAnExistingTarget)
{
	std::string dir = TestEnvironment::MakeTempDir("noclobber");
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/a", "a"));
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/b", "b"));

	BEntry a((dir + "/a").c_str());
	// Refusal must leave both files as they were.
	EXPECT_EQ(a.Rename((dir + "/b").c_str(), false), B_FILE_EXISTS);
	EXPECT_EQ(TestEnvironment::ReadFile(dir + "/a"), "a");
	EXPECT_EQ(TestEnvironment::ReadFile(dir + "/b"), "b");

	// After the refused rename the entry still denotes dir/a, and clobbering is not needed as "c"
	// is free.
	ASSERT_EQ(a.Rename("c"), B_OK);
	EXPECT_EQ(TestEnvironment::ReadFile(dir + "/c"), "a");
	// Relative targets start at the entry's folder, here dir, which has no such subfolder.
	EXPECT_EQ(a.Rename("missing-folder/d"), B_ENTRY_NOT_FOUND);
}


TEST(EntryTest, RemoveFilesAndEmptyFolders)
{
	std::string dir = TestEnvironment::MakeTempDir("remove");
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/file", "x"));
	ASSERT_EQ(mkdir((dir + "/empty").c_str(), 0755), 0);
	ASSERT_EQ(mkdir((dir + "/full").c_str(), 0755), 0);
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/full/x", "x"));

	BEntry file((dir + "/file").c_str());
	EXPECT_EQ(file.Remove(), B_OK);
	// The entry object outlives its file and can still be asked.
	EXPECT_FALSE(file.Exists());
	BEntry empty((dir + "/empty").c_str());
	EXPECT_EQ(empty.Remove(), B_OK);
	EXPECT_FALSE(empty.Exists());
	BEntry full((dir + "/full").c_str());
	// Remove does not empty a folder first, so the content and the folder both stay.
	EXPECT_EQ(full.Remove(), B_DIRECTORY_NOT_EMPTY);
	EXPECT_TRUE(full.Exists());
}


TEST(EntryTest, RelativePathsStartAtTheCurrentFolder)
{
	std::string dir = TestEnvironment::MakeTempDir("cwd");
	char previous[4096];
	ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
	// The current folder belongs to the whole process, so it is put back before the checks below,
	// where a failing ASSERT would leave the test early.
	ASSERT_EQ(chdir(dir.c_str()), 0);
	BEntry entry("here");
	BPath path(&entry);
	ASSERT_EQ(chdir(previous), 0);

	ASSERT_EQ(entry.InitCheck(), B_OK);
	EXPECT_STREQ(path.Path(), (dir + "/here").c_str());
}


TEST(EntryTest, EntryInAnOpenFolderIsTheOneItsPathGives)
{
	// The folder is opened through a link: its entries lie in the folder the link names.
	std::string dir = TestEnvironment::MakeTempDir("infolder");
	ASSERT_EQ(mkdir((dir + "/real").c_str(), 0755), 0);
	ASSERT_EQ(mkdir((dir + "/real/sub").c_str(), 0755), 0);
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/real/file", "x"));
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/real/sub/inner", "x"));
	ASSERT_EQ(symlink("real", (dir + "/via").c_str()), 0);
	ASSERT_EQ(symlink("file", (dir + "/real/tofile").c_str()), 0);
	ASSERT_EQ(symlink("sub", (dir + "/real/tosub").c_str()), 0);
	ASSERT_EQ(symlink("gone", (dir + "/real/dangling").c_str()), 0);
	ASSERT_EQ(symlink("loop", (dir + "/real/loop").c_str()), 0);
	BDirectory folder((dir + "/via").c_str());
	ASSERT_EQ(folder.InitCheck(), B_OK);
	BPath real;
	// The canonical path of the real folder is the base for comparison, since the entries must not
	// show "via" in their paths.
	ASSERT_EQ(BEntry((dir + "/real").c_str()).GetPath(&real), B_OK);
	std::string base = real.Path();

	// As long as a whole B_FILE_NAME_LENGTH buffer, with no room for the ending null.
	std::string longName(B_FILE_NAME_LENGTH, 'n');
	for (const char* name : {"file", "missing", "tofile", "tosub", "dangling", "loop", "sub",
			"sub/inner", "tosub/inner", ".", "..", "", longName.c_str()}) {
		for (bool traverse : {false, true}) {
			SCOPED_TRACE(std::string(name) + (traverse ? ", traversed" : ""));
			BEntry inFolder(&folder, name, traverse);
			BEntry byPath((base + "/" + name).c_str(), traverse);
			// Compares errors too: names that cannot be used, or a loop that is traversed, must
			// fail with the same status both ways.
			ASSERT_EQ(inFolder.InitCheck(), byPath.InitCheck());
			// Without a valid entry there is no path to compare.
			if (byPath.InitCheck() != B_OK)
				continue;
			BPath expected, got;
			ASSERT_EQ(byPath.GetPath(&expected), B_OK);
			ASSERT_EQ(inFolder.GetPath(&got), B_OK);
			EXPECT_STREQ(got.Path(), expected.Path());
		}
	}

	// A set, because a folder's entries come in no fixed order.
	std::set<std::string> listed;
	BEntry entry;
	// Without traversal the links are listed as themselves; followed, "tofile" would show up as
	// "file".
	while (folder.GetNextEntry(&entry, false) == B_OK) {
		BPath path;
		ASSERT_EQ(entry.GetPath(&path), B_OK);
		listed.insert(path.Path());
	}
	std::set<std::string> expected;
	// Only direct children: "sub/inner" is left out, and so are "." and "..".
	for (const char* name : {"file", "sub", "tofile", "tosub", "dangling", "loop"})
		expected.insert(base + "/" + name);
	EXPECT_EQ(listed, expected);
}

/*
 * Checks how BPath builds, extends, shortens and compares path text. Most cases work on the text
 * alone, with paths that need not exist; the tests with a ref to a real file use a temporary
 * folder. Dots are kept unless normalising is asked for, and a path that cannot be built has null
 * for Path and Leaf. Several tests pass an object to its own methods, which must give the same
 * result as separate objects.
 */
#include <Entry.h>
#include <Path.h>

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

TEST(PathTest, BuildsPathsWithoutNormalising)
{
	// A trailing slash is dropped even without normalising, except for the root, whose leaf is
	// empty. In the last row "/a/.." and ".." join to "/a/../..", which climbs past the root and
	// therefore stays at "/".
	struct Case {
		const char*	dir;
		const char*	leaf;
		bool		normalize;
		const char*	path;
		const char*	leafName;
	} cases[] = {
		{"/a/b", nullptr, false, "/a/b", "b"},
		{"/a/b/", nullptr, false, "/a/b", "b"},
		{"/a", "c", false, "/a/c", "c"},
		{"/", "c", false, "/c", "c"},
		{"/", nullptr, false, "/", ""},
		{"/a/./b/../c", nullptr, false, "/a/./b/../c", "c"},
		{"/a", "x/../y", false, "/a/x/../y", "y"},
		{"/a/./b/../c", nullptr, true, "/a/c", "c"},
		{"//a//b/", "./c", true, "/a/b/c", "c"},
		{"/a/..", "..", true, "/", ""},
	};
	for (const Case& c : cases) {
		// The leaf may be null, which must not be added to a std::string.
		SCOPED_TRACE(std::string(c.dir) + " + " + (c.leaf ? c.leaf : "(none)"));
		BPath path(c.dir, c.leaf, c.normalize);
		ASSERT_EQ(path.InitCheck(), B_OK);
		EXPECT_STREQ(path.Path(), c.path);
		EXPECT_STREQ(path.Leaf(), c.leafName);
	}
}


TEST(PathTest, AppendAddsOneComponentAsGiven)
{
	BPath path("/opt/game");
	ASSERT_EQ(path.Append("themes"), B_OK);
	EXPECT_STREQ(path.Path(), "/opt/game/themes");
	ASSERT_EQ(path.Append("a/../b", false), B_OK);
	EXPECT_STREQ(path.Path(), "/opt/game/themes/a/../b");
	EXPECT_STREQ(path.Leaf(), "b");

	// A refused Append leaves the path as it was, not empty.
	EXPECT_EQ(path.Append("/absolute"), B_BAD_VALUE);
	EXPECT_STREQ(path.Path(), "/opt/game/themes/a/../b");
}


// Null, empty text and an absolute leaf are refused, and the object then holds no text at all.
TEST(PathTest, RejectsWhatIsNotAPath)
{
	struct Case {
		const char*	dir;
		const char*	leaf;
	} cases[] = {
		{nullptr, nullptr},
		{"", nullptr},
		{"/a", "/b"},
	};
	for (const Case& c : cases) {
		BPath path(c.dir, c.leaf);
		EXPECT_NE(path.InitCheck(), B_OK);
		EXPECT_EQ(path.Path(), nullptr);
		EXPECT_EQ(path.Leaf(), nullptr);
	}
}


TEST(PathTest, RefThatDenotesNothingGivesNoPath)
{
	entry_ref nothing;
	BPath path(&nothing);
	EXPECT_NE(path.InitCheck(), B_OK);
	EXPECT_EQ(path.Path(), nullptr);

	// Nothing more can be built on it.
	EXPECT_NE(path.Append("themes"), B_OK);
	EXPECT_EQ(path.Path(), nullptr);
	BPath parent;
	EXPECT_NE(path.GetParent(&parent), B_OK);

	// Re-targeting a valid path at nothing drops the old text.
	BPath valid("/usr");
	EXPECT_NE(valid.SetTo(&nothing), B_OK);
	EXPECT_EQ(valid.Path(), nullptr);
	EXPECT_NE(BPath(static_cast<const entry_ref*>(nullptr)).InitCheck(), B_OK);
}


TEST(PathTest, SetToFromARefAndBackToTheThemesFolder)
{
	std::string dir = TestEnvironment::MakeTempDir("exe");
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/Talvane", "binary"));
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path((dir + "/Talvane").c_str(), &ref), B_OK);

	BPath path;
	ASSERT_EQ(path.SetTo(&ref), B_OK);
	EXPECT_STREQ(path.Path(), (dir + "/Talvane").c_str());
	// The object is its own output: the parent has to be worked out before the old text is
	// replaced.
	ASSERT_EQ(path.GetParent(&path), B_OK);
	ASSERT_EQ(path.Append("themes"), B_OK);
	EXPECT_STREQ(path.Path(), (dir + "/themes").c_str());
}


TEST(PathTest, GetParentUpToTheRoot)
{
	BPath path("/a/b");
	BPath parent;
	ASSERT_EQ(path.GetParent(&parent), B_OK);
	EXPECT_STREQ(parent.Path(), "/a");
	ASSERT_EQ(parent.GetParent(&parent), B_OK);
	EXPECT_STREQ(parent.Path(), "/");
	// The root has no parent. The same code from BEntry::GetParent marks the end there.
	EXPECT_EQ(parent.GetParent(&parent), B_ENTRY_NOT_FOUND);
}


TEST(PathTest, SetToItsOwnText)
{
	// The argument points into the object being changed.
	BPath path("/x/y");
	// The old text must stay readable until the new one is complete; freeing it first would leave
	// the argument dangling.
	ASSERT_EQ(path.SetTo(path.Path(), "z"), B_OK);
	EXPECT_STREQ(path.Path(), "/x/y/z");
	BPath& same = path;
	path = same;
	EXPECT_STREQ(path.Path(), "/x/y/z");
}


TEST(PathTest, RelativePathIsMadeAbsolute)
{
	char cwd[4096];
	ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
	// The current folder is put in front when the path is set. "some/file" does not have to exist
	// for this.
	BPath path("some/file");
	ASSERT_EQ(path.InitCheck(), B_OK);
	EXPECT_EQ(std::string(path.Path()), std::string(cwd) + "/some/file");
	EXPECT_TRUE(path.IsAbsolute());
}


TEST(PathTest, CopiesAndComparisons)
{
	BPath a("/a/b");
	BPath b(a);
	EXPECT_TRUE(a == b);
	EXPECT_TRUE(a == "/a/b");
	// Changing the copy must not show in "a", so the two may not share text that is altered in
	// place.
	b.Append("c");
	EXPECT_TRUE(a != b);
	EXPECT_STREQ(a.Path(), "/a/b");
	// Two paths that were never set hold no text, and comparing them must cope with that.
	EXPECT_TRUE(BPath() == BPath());
}

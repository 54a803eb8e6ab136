/*
 * Checks how BFile opens, reads, writes, seeks and refuses, and how permissions and ownership are
 * changed through a BFile and a plain BNode. Results are compared with what
 * TestEnvironment::ReadFile or stat sees from outside the object. Opens that could stall, on
 * pipes, folders and devices, go through OpenWithoutBlocking, which runs them on a second thread
 * with a time limit. A failed open leaves an object that can still be called but reports errors.
 */
#include <Entry.h>
#include <File.h>

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs an open that must not block. Should it block on a pipe, opening the pipe's other
// end releases it, so the test fails instead of hanging.
status_t
OpenWithoutBlocking(const std::string& path, uint32 mode)
{
	// The async policy forces a separate thread. A deferred task would not start until get, and
	// wait_for would report it as not ready. Path and mode are captured by value, so the thread
	// works on its own copies.
	std::future<status_t> result = std::async(std::launch::async, [path, mode]() {
		BFile file(path.c_str(), mode);
		return file.InitCheck();
	});
	if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
		ADD_FAILURE() << "opening " << path << " blocked";
		// On Linux, opening a pipe with O_RDWR does not wait and counts as reader and writer at
		// once, which frees an open stuck in either direction.
		int release = open(path.c_str(), O_RDWR | O_NONBLOCK);
		// The result is collected before the descriptor is closed, so the other end stays open
		// until the stuck open has returned.
		status_t status = result.get();
		if (release >= 0)
			close(release);
		return status;
	}
	return result.get();
}

}	// namespace


TEST(FileTest, OpenModes)
{
	// A null contentAfterWrite means that no file may exist afterwards. Without B_ERASE_FILE the
	// two bytes overwrite the start of "hello", giving "xyllo"; with it "xy" alone remains.
	// B_OPEN_AT_END starts at offset 5 and gives "helloxy".
	struct Case {
		const char*	label;
		bool		existing;
		uint32		mode;
		status_t	status;
		const char*	contentAfterWrite;
	} cases[] = {
		{"read missing", false, B_READ_ONLY, B_ENTRY_NOT_FOUND, nullptr},
		{"create", false, B_WRITE_ONLY | B_CREATE_FILE, B_OK, "xy"},
		{"create, file exists", true, B_READ_WRITE | B_CREATE_FILE, B_OK, "xyllo"},
		{"erase", true, B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE, B_OK, "xy"},
		{"fail if exists", true, B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS,
			B_FILE_EXISTS, "hello"},
		{"fail if exists, new", false, B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS,
			B_OK, "xy"},
		{"append", true, B_WRITE_ONLY | B_OPEN_AT_END, B_OK, "helloxy"},
		{"write missing", false, B_WRITE_ONLY, B_ENTRY_NOT_FOUND, nullptr},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.label);
		// A new folder for each case keeps a file made by one from turning up in the next, where
		// "missing" has to be true.
		std::string path = TestEnvironment::MakeTempDir("modes") + "/file";
		if (c.existing) {
			ASSERT_TRUE(TestEnvironment::WriteFile(path, "hello"));
		}

		BFile file(path.c_str(), c.mode);
		ASSERT_EQ(file.InitCheck(), c.status);
		if (c.status == B_OK) {
			EXPECT_EQ(file.Write("xy", 2), 2);
		}
		if (c.contentAfterWrite != nullptr) {
			// The BFile is still open at this point, so written bytes must reach the file without
			// waiting for a close. Where the open was refused, "hello" must be untouched.
			EXPECT_EQ(TestEnvironment::ReadFile(path), c.contentAfterWrite);
		} else {
			EXPECT_FALSE(BEntry(path.c_str()).Exists());
		}
	}
}


TEST(FileTest, ReadOnlyRefusesWrites)
{
	std::string path = TestEnvironment::MakeTempDir("ro") + "/file";
	ASSERT_TRUE(TestEnvironment::WriteFile(path, "keep"));

	BFile file(path.c_str(), B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);
	EXPECT_TRUE(file.IsReadable());
	EXPECT_FALSE(file.IsWritable());
	// Refusals show as negative return values, because zero or more would be a byte count.
	EXPECT_LT(file.Write("x", 1), 0);
	EXPECT_LT(file.WriteAt(0, "x", 1), 0);
	EXPECT_NE(file.SetSize(0), B_OK);
	EXPECT_EQ(TestEnvironment::ReadFile(path), "keep");

	BFile writeOnly(path.c_str(), B_WRITE_ONLY);
	char buffer[4];
	EXPECT_LT(writeOnly.Read(buffer, sizeof(buffer)), 0);
	EXPECT_FALSE(writeOnly.IsReadable());
}


TEST(FileTest, ReadWriteSeekAndSize)
{
	std::string path = TestEnvironment::MakeTempDir("rw") + "/file";
	BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE);
	ASSERT_EQ(file.InitCheck(), B_OK);

	EXPECT_EQ(file.Write("0123456789", 10), 10);
	EXPECT_EQ(file.Position(), 10);
	EXPECT_EQ(file.Seek(2, SEEK_SET), 2);
	// Four zeroed bytes for a read of three: the last stays zero and ends the string.
	char buffer[4] = {};
	EXPECT_EQ(file.Read(buffer, 3), 3);
	EXPECT_STREQ(buffer, "234");
	EXPECT_EQ(file.Position(), 5);
	// With 10 bytes, one back from the end is 9, and two back from there is 7.
	EXPECT_EQ(file.Seek(-1, SEEK_END), 9);
	EXPECT_EQ(file.Seek(-2, SEEK_CUR), 7);

	// Positioned access leaves the position alone.
	EXPECT_EQ(file.WriteAt(0, "ab", 2), 2);
	// Three bytes are asked for at offset 8, but just offsets 8 and 9 hold data, so the short
	// count 2 is returned and not an error.
	EXPECT_EQ(file.ReadAt(8, buffer, 3), 2);
	EXPECT_EQ(file.Position(), 7);

	off_t size = 0;
	ASSERT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(size, 10);
	ASSERT_EQ(file.SetSize(4), B_OK);
	ASSERT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(size, 4);
	EXPECT_EQ(file.Sync(), B_OK);
	// WriteAt turned "0123456789" into "ab23456789", and SetSize(4) kept the first four bytes.
	EXPECT_EQ(TestEnvironment::ReadFile(path), "ab23");
	// 99 is none of the SEEK_ constants, so the call must fail.
	EXPECT_LT(file.Seek(0, 99), 0);
}


TEST(FileTest, FifoIsRefusedWithoutBlocking)
{
	std::string path = TestEnvironment::MakeTempDir("fifo") + "/pipe";
	ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
	// A plain open for reading or writing would wait here for the other end of the pipe. The last
	// mode makes sure that creating and erasing do not bypass the refusal.
	for (uint32 mode : {uint32(B_READ_ONLY), uint32(B_WRITE_ONLY), uint32(B_READ_WRITE),
			uint32(B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE)}) {
		SCOPED_TRACE(mode);
		EXPECT_NE(OpenWithoutBlocking(path, mode), B_OK);
	}
}


TEST(FileTest, FoldersAndDevicesAreRefused)
{
	std::string dir = TestEnvironment::MakeTempDir("notfile");
	// The system itself lets a folder be opened for reading, so B_IS_A_DIRECTORY in that mode
	// depends on a check of its own.
	EXPECT_EQ(OpenWithoutBlocking(dir, B_READ_ONLY), B_IS_A_DIRECTORY);
	EXPECT_EQ(OpenWithoutBlocking(dir, B_READ_WRITE), B_IS_A_DIRECTORY);
	EXPECT_NE(OpenWithoutBlocking("/dev/null", B_READ_ONLY), B_OK);
	EXPECT_NE(OpenWithoutBlocking("/dev/zero", B_READ_WRITE), B_OK);
}


TEST(FileTest, LinksToFilesAreFollowed)
{
	std::string dir = TestEnvironment::MakeTempDir("link");
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/target", "data"));
	ASSERT_EQ(symlink("target", (dir + "/link").c_str()), 0);
	// Unlike a BEntry without traverse, which stays on the link, a BFile opens what the link
	// points to.
	BFile file((dir + "/link").c_str(), B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);
	char buffer[5] = {};
	EXPECT_EQ(file.Read(buffer, 4), 4);
	EXPECT_STREQ(buffer, "data");
}


TEST(FileTest, FromRefs)
{
	std::string dir = TestEnvironment::MakeTempDir("fileref");
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/f", "z"));
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path((dir + "/f").c_str(), &ref), B_OK);
	EXPECT_EQ(BFile(&ref, B_READ_ONLY).InitCheck(), B_OK);

	// A ref that denotes nothing gives a file that is not open; Read then returns an error and
	// IsReadable answers false.
	entry_ref nothing;
	BFile none(&nothing, B_READ_ONLY);
	EXPECT_NE(none.InitCheck(), B_OK);
	char c;
	EXPECT_LT(none.Read(&c, 1), 0);
	EXPECT_FALSE(none.IsReadable());
}


TEST(FileTest, PermissionsOwnerAndGroupThroughAFileAndAPlainNode)
{
	std::string path = TestEnvironment::MakeTempDir("modes") + "/file";
	ASSERT_TRUE(TestEnvironment::WriteFile(path, "x"));

	BFile file(path.c_str(), B_READ_WRITE);
	ASSERT_EQ(file.SetPermissions(0640), B_OK);
	mode_t mode = 0;
	ASSERT_EQ(file.GetPermissions(&mode), B_OK);
	EXPECT_EQ(mode, 0640u);

	// A node opened by path only, as for a folder entry.
	BNode node(path.c_str());
	// The leading 4 is the set-user-ID bit, so more than the nine ordinary permission bits has to
	// get through.
	ASSERT_EQ(node.SetPermissions(04600), B_OK);
	struct stat info;
	ASSERT_EQ(stat(path.c_str(), &info), 0);
	// st_mode also holds the file type. The mask 07777 removes it and keeps the permission and
	// set-ID bits.
	EXPECT_EQ(info.st_mode & 07777, 04600u);

	uid_t owner = 1;
	gid_t group = 1;
	ASSERT_EQ(node.GetOwner(&owner), B_OK);
	ASSERT_EQ(node.GetGroup(&group), B_OK);
	EXPECT_EQ(owner, info.st_uid);
	EXPECT_EQ(group, info.st_gid);
	// Giving a file to its own owner and group is always allowed.
	EXPECT_EQ(node.SetOwner(owner), B_OK);
	EXPECT_EQ(file.SetGroup(group), B_OK);
	// A node that was never set reports B_NO_INIT.
	EXPECT_EQ(BNode().SetPermissions(0600), B_NO_INIT);
}

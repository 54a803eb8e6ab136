/*
 * Checks the resources embedded in the program and the classes that hand them out.
 * BPrivate::FindResource is compared with the files listed in resources.list, read from the source
 * folder, and with a fixed table of ids and names. BAppFileInfo and BResources are then opened on
 * the running executable, where they must give the embedded data, and on other files, where they
 * must give nothing. The source folder is derived from __FILE__, so the sources have to be present
 * where the tests run.
 */
#include <AppFileInfo.h>
#include <EmbeddedResources.h>
#include <File.h>
#include <Resources.h>

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// This file lives in <source>/tests/platform/storage.
const std::string kResourceDir = std::filesystem::path(__FILE__).parent_path().parent_path()
	.parent_path().parent_path().string() + "/resources";

// One row of resources.list: a resource is looked up by type together with either id or name, and
// file is its path below the resource folder.
struct ManifestFile {
	type_code	type;
	int32		id;
	std::string	name;
	std::string	file;
};


// Packs four characters with the first in the highest byte, so "PNG " becomes 0x504E4720, the
// value GCC and Clang give the constant 'PNG '. The uint8 casts keep characters above 127 from
// being sign-extended into the other bytes. The text must have four characters, which the pattern
// in ManifestFiles ensures.
type_code
TypeFromText(const std::string& text)
{
	return (type_code(uint8(text[0])) << 24) | (type_code(uint8(text[1])) << 16)
		| (type_code(uint8(text[2])) << 8) | type_code(uint8(text[3]));
}


std::vector<ManifestFile>
ManifestFiles()
{
	std::vector<ManifestFile> files;
	// If the file cannot be opened, getline fails at once and the list comes back empty, which the
	// caller has to check.
	std::ifstream manifest(kResourceDir + "/resources.list");
	// Matches a quoted four-character type, an id, a name, the word file and a path, separated by
	// blanks. Names and paths therefore cannot contain blanks. Lines of another form are skipped
	// without an error.
	std::regex line("^'(....)'\\s+(-?\\d+)\\s+(\\S+)\\s+file\\s+(\\S+)\\s*$");
	std::string text;
	while (std::getline(manifest, text)) {
		std::smatch match;
		if (std::regex_match(text, match, line)) {
			files.push_back({TypeFromText(match[1]), std::stoi(match[2]), match[3],
				match[4]});
		}
	}
	return files;
}

}	// namespace


TEST(EmbeddedResourcesTest, EveryListedFileIsEmbeddedWithItsBytes)
{
	std::vector<ManifestFile> files = ManifestFiles();
	// With an empty list the loop would check nothing and the test would pass.
	ASSERT_FALSE(files.empty()) << "cannot read " << kResourceDir << "/resources.list";
	for (const ManifestFile& file : files) {
		SCOPED_TRACE(file.name);
		std::string bytes = TestEnvironment::ReadFile(kResourceDir + "/" + file.file);
		ASSERT_FALSE(bytes.empty());

		size_t size = 0;
		const void* byName = BPrivate::FindResource(file.type, file.name.c_str(), &size);
		ASSERT_NE(byName, nullptr);
		// Sizes are settled first, so that memcmp does not read beyond the shorter block.
		ASSERT_EQ(size, bytes.size());
		EXPECT_EQ(std::memcmp(byName, bytes.data(), size), 0);

		size_t idSize = 0;
		// Lookup by id must return the very same address as lookup by name, not just equal bytes.
		EXPECT_EQ(BPrivate::FindResource(file.type, file.id, &idSize), byName);
		EXPECT_EQ(idSize, size);
	}
}


TEST(EmbeddedResourcesTest, BuiltInThemeHasTheFixedIdsAndNames)
{
	// The position gives the id: entry 0 is id 1, "unmarked.png", and entry 32 is id 33,
	// "smiley-lose.png". Reordering the table changes what the test demands.
	const char* expected[] = {
		"unmarked.png", "tilebase.png", "smileybasedown.png", "smileybase.png",
		"smiley-worry.png", "smiley-windown.png", "question.png", "notmine.png",
		"mine8.png", "mine7.png", "mine6.png", "mine5.png", "mine4.png", "mine3.png",
		"mine2.png", "mine1.png", "mine.png",
		"led9.png", "led8.png", "led7.png", "led6.png", "led5.png", "led4.png", "led3.png",
		"led2.png", "led1.png", "led0.png",
		"hit.png", "flag.png", "down.png", "smiley-win.png", "smiley-losedown.png",
		"smiley-lose.png",
	};
	std::set<std::string> names;
	for (int32 id = 1; id <= 33; id++) {
		SCOPED_TRACE(id);
		size_t byIdSize = 0;
		const void* byId = BPrivate::FindResource('PNG ', id, &byIdSize);
		const void* byName = BPrivate::FindResource('PNG ', expected[id - 1], nullptr);
		ASSERT_NE(byId, nullptr);
		EXPECT_EQ(byId, byName);
		EXPECT_GT(byIdSize, 0u);
		names.insert(expected[id - 1]);
	}
	// The set drops repeats, so 33 entries show that no name stands in the table twice.
	EXPECT_EQ(names.size(), 33u);
	EXPECT_EQ(BPrivate::FindResource('PNG ', 34, nullptr), nullptr);

	// Without this check the comparison below would also succeed if both lookups returned null.
	EXPECT_NE(BPrivate::FindResource('JPEG', 1, nullptr), nullptr);
	EXPECT_EQ(BPrivate::FindResource('JPEG', 1, nullptr),
		BPrivate::FindResource('JPEG', "AboutTalvane.jpg", nullptr));
}


TEST(EmbeddedResourcesTest, LookupIsExact)
{
	// Type and name must both match, byte for byte.
	EXPECT_EQ(BPrivate::FindResource('PNG ', "Unmarked.png", nullptr), nullptr);
	EXPECT_EQ(BPrivate::FindResource('PNGX', "unmarked.png", nullptr), nullptr);
	EXPECT_EQ(BPrivate::FindResource('JPEG', "unmarked.png", nullptr), nullptr);
	// The cast picks the overload that takes a name. A null name matches nothing.
	EXPECT_EQ(BPrivate::FindResource('PNG ', static_cast<const char*>(nullptr), nullptr),
		nullptr);
	// Valid indexes run from 0 to CountResources() - 1; the values on either side give null.
	EXPECT_EQ(BPrivate::ResourceAt(-1), nullptr);
	EXPECT_EQ(BPrivate::ResourceAt(BPrivate::CountResources()), nullptr);
}


TEST(AppFileInfoTest, RunningExecutableHasTheApplicationsIdentity)
{
	// On Linux this link leads to the executable of the process that opens it, here the test
	// program itself.
	BFile self("/proc/self/exe", B_READ_ONLY);
	ASSERT_EQ(self.InitCheck(), B_OK);
	BAppFileInfo info(&self);
	ASSERT_EQ(info.InitCheck(), B_OK);

	version_info version;
	// Filled with a pattern first, so that a field GetVersionInfo leaves unset shows up as a wrong
	// value and not as a chance zero.
	std::memset(&version, 0x55, sizeof(version));
	ASSERT_EQ(info.GetVersionInfo(&version, B_APP_VERSION_KIND), B_OK);
	EXPECT_EQ(version.major, 1u);
	EXPECT_EQ(version.middle, 0u);
	EXPECT_EQ(version.minor, 0u);
	EXPECT_EQ(version.variety, uint32(B_BETA_VERSION));
	EXPECT_EQ(version.internal, 2u);
	EXPECT_STREQ(version.short_info, "1.0");
	EXPECT_STREQ(version.long_info, "Talvane 1.0 beta 2");

	char signature[B_MIME_TYPE_LENGTH];
	ASSERT_EQ(info.GetSignature(signature), B_OK);
	EXPECT_STREQ(signature, "application/x-vnd.zq-Talvane");

	uint32 flags = 0xffffffff;
	ASSERT_EQ(info.GetAppFlags(&flags), B_OK);
	// The mask picks out the launch mode, so other flags may be set without failing the test.
	EXPECT_EQ(flags & B_LAUNCH_MASK, uint32(B_SINGLE_LAUNCH));
}


TEST(AppFileInfoTest, OtherFilesCarryNoApplicationInfo)
{
	// The program's own name on a file must not be enough to give it the program's identity.
	std::string path = TestEnvironment::MakeTempDir("appinfo") + "/Talvane";
	ASSERT_TRUE(TestEnvironment::WriteFile(path, "not this program"));
	BFile other(path.c_str(), B_READ_ONLY);
	BAppFileInfo info(&other);
	// The info object is valid for any open file; missing data shows in the getters, as
	// B_NAME_NOT_FOUND.
	ASSERT_EQ(info.InitCheck(), B_OK);
	version_info version;
	EXPECT_EQ(info.GetVersionInfo(&version, B_APP_VERSION_KIND), B_NAME_NOT_FOUND);
	char signature[B_MIME_TYPE_LENGTH];
	EXPECT_EQ(info.GetSignature(signature), B_NAME_NOT_FOUND);

	BAppFileInfo none(nullptr);
	EXPECT_NE(none.InitCheck(), B_OK);
	EXPECT_NE(none.GetVersionInfo(&version, B_APP_VERSION_KIND), B_OK);
	// A file object that was never opened is refused just like a null pointer.
	BFile unopened;
	EXPECT_NE(BAppFileInfo(&unopened).InitCheck(), B_OK);
}


TEST(ResourcesTest, OnlyTheRunningExecutableHasResources)
{
	BFile self("/proc/self/exe", B_READ_ONLY);
	BResources resources(&self);
	ASSERT_EQ(resources.InitCheck(), B_OK);
	size_t size = 0;
	const void* data = resources.LoadResource('JPEG', "AboutTalvane.jpg", &size);
	EXPECT_NE(data, nullptr);
	// The data is the embedded block itself and not a copy.
	EXPECT_EQ(data, BPrivate::FindResource('JPEG', 1, nullptr));
	EXPECT_TRUE(resources.HasResource('PNG ', 33));

	std::string path = TestEnvironment::MakeTempDir("res") + "/other";
	ASSERT_TRUE(TestEnvironment::WriteFile(path, "x"));
	BFile other(path.c_str(), B_READ_ONLY);
	BResources none(&other);
	// For another file the lookup must not fall back on the resources of the running program.
	EXPECT_EQ(none.LoadResource('JPEG', 1, &size), nullptr);
	EXPECT_FALSE(none.HasResource('PNG ', 1));
}

/*
 * Checks how the folder for libX11's compose cache is chosen and made, by the returned path and by
 * what is then on disk. A table drives the first test: a row's files are laid out in a fresh
 * scratch folder, ComposeCacheFolder gets its settings as plain pointers instead of from the
 * environment, and an empty answer must go with no new program folder. The remaining tests try
 * program names that are no single folder name, and run UseComposeCache on real environment
 * variables, where the result also depends on whether the user is root.
 */
#include <gtest/gtest.h>

#include <ComposeCache.h>
#include <TestEnvironment.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using BPrivate::ComposeCacheFolder;
using BPrivate::ComposeCacheSetting;
using TestEnvironment::ScopedVariable;

namespace {

// Paths start with "@", which stands for the case's own scratch folder; it always holds an
// empty folder "home".
struct FolderCase {
	const char*	name;
	const char*	composeCache;
	const char*	home;
	const char*	cacheHome;
	// Made before existingFile, so that a row can put the file inside it.
	const char*	existingFolder;
	const char*	existingFile;
	// When false, the answer is empty even with a usable cache home, as the last row shows.
	bool		cachingUser;
	const char*	expected;	// "" when libX11 is left to its own choice
};

// A composeCache that is not null wins even when empty, then a folder .compose-cache in home,
// though a plain file of that name does not count. After that an absolute cacheHome is used; an
// empty or relative one gives way to .cache in an absolute home.
const FolderCase kCases[] = {
	{"variable set", "@/mine", "@/home", nullptr, nullptr, nullptr, true, ""},
	{"variable set but empty", "", "@/home", "@/cache", nullptr, nullptr, true, ""},
	{"own cache in home", nullptr, "@/home", nullptr, "@/home/.compose-cache", nullptr, true,
		""},
	{"own cache in home is a file", nullptr, "@/home", "@/cache", nullptr,
		"@/home/.compose-cache", true, ""},
	{"cache home set", nullptr, "@/home", "@/cache", nullptr, nullptr, true,
		"@/cache/talvane/compose"},
	{"cache home unset", nullptr, "@/home", nullptr, nullptr, nullptr, true,
		"@/home/.cache/talvane/compose"},
	{"cache home empty", nullptr, "@/home", "", nullptr, nullptr, true,
		"@/home/.cache/talvane/compose"},
	{"cache home relative", nullptr, "@/home", "cache", nullptr, nullptr, true,
		"@/home/.cache/talvane/compose"},
	{"folder there already", nullptr, "@/home", nullptr, "@/home/.cache/talvane/compose",
		nullptr, true, "@/home/.cache/talvane/compose"},
	{"cache home is a file", nullptr, "@/home", "@/cache", nullptr, "@/cache", true, ""},
	{"game's folder is a file", nullptr, "@/home", nullptr, "@/home/.cache",
		"@/home/.cache/talvane", true, ""},
	{"no home, cache home set", nullptr, nullptr, "@/cache", nullptr, nullptr, true,
		"@/cache/talvane/compose"},
	{"no home, no cache home", nullptr, nullptr, nullptr, nullptr, nullptr, true, ""},
	{"relative home, no cache home", nullptr, "home", nullptr, nullptr, nullptr, true, ""},
	{"user libX11 gives no cache", nullptr, "@/home", "@/cache", nullptr, nullptr, false, ""},
};


class ComposeCacheFolderTest : public testing::TestWithParam<FolderCase> {
protected:
	void SetUp() override
	{
		fRoot = TestEnvironment::MakeTempDir("compose");
		ASSERT_EQ(mkdir((fRoot + "/home").c_str(), 0700), 0);
	}

	// Null stays null, "@..." is placed in the scratch folder, anything else is kept.
	const char* Place(const char* path, std::string* storage)
	{
		// A non-null result points into storage, so each path needs a string of its own that
		// outlives the pointer. With fRoot "/tmp/r", "@/cache" becomes "/tmp/r/cache", while
		// "cache" and "" pass unchanged, which lets rows test relative and empty values.
		if (path == nullptr)
			return nullptr;
		*storage = path[0] == '@' ? fRoot + (path + 1) : path;
		return storage->c_str();
	}

	bool Exists(const std::string& path)
	{
		// lstat finds a dangling link too, so whatever was left at the path counts.
		struct stat st;
		return lstat(path.c_str(), &st) == 0;
	}

	std::string	fRoot;
};


TEST_P(ComposeCacheFolderTest, ChoosesAndMakesTheFolder)
{
	const FolderCase& test = GetParam();
	std::string composeCache, home, cacheHome, folder, file, expected;
	if (test.existingFolder != nullptr) {
		std::filesystem::create_directories(Place(test.existingFolder, &folder));
		// create_directories leaves the mode to the umask. Only the last folder gets 0700, which
		// the row with the folder already there needs for the mode check below.
		ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
	}
	if (test.existingFile != nullptr) {
		ASSERT_TRUE(TestEnvironment::WriteFile(Place(test.existingFile, &file), "x"));
	}

	ComposeCacheSetting setting;
	setting.composeCache = Place(test.composeCache, &composeCache);
	setting.home = Place(test.home, &home);
	setting.cacheHome = Place(test.cacheHome, &cacheHome);
	setting.cachingUser = test.cachingUser;
	setting.program = "talvane";
	std::string chosen = ComposeCacheFolder(setting);

	Place(test.expected, &expected);
	if (test.expected[0] == '\0')
		expected = "";
	EXPECT_EQ(chosen, expected);
	if (!expected.empty()) {
		struct stat st;
		ASSERT_EQ(stat(expected.c_str(), &st), 0);
		EXPECT_TRUE(S_ISDIR(st.st_mode));
		// libX11 writes its cache only into a folder nobody else may write to.
		EXPECT_EQ(st.st_mode & 0777, 0700u);
	} else {
		// Nothing was made where the program would have put its folder.
		EXPECT_FALSE(Exists(fRoot + "/cache/talvane"));
		// A row that made its own folder may have put .cache in home itself, so the check would
		// prove nothing there.
		if (test.existingFolder == nullptr) {
			EXPECT_FALSE(Exists(fRoot + "/home/.cache"));
		}
	}
	// The file in the way must survive, neither replaced by a folder nor overwritten.
	if (test.existingFile != nullptr) {
		EXPECT_EQ(TestEnvironment::ReadFile(file), "x");
	}
}


INSTANTIATE_TEST_SUITE_P(Cases, ComposeCacheFolderTest, testing::ValuesIn(kCases),
	[](const testing::TestParamInfo<FolderCase>& param) {
		std::string name;
		// GoogleTest wants these names unique and made of letters, digits and underscores, so two
		// rows must not differ in punctuation alone: "game's folder" becomes "game_s_folder".
		for (const char* c = param.param.name; *c != '\0'; c++)
			name += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
		return name;
	});




TEST(ComposeCacheTest, TheProgramsFolderIsOnePlainNameInsideTheCacheHome)
{
	std::string root = TestEnvironment::MakeTempDir("compose-name");
	ComposeCacheSetting setting;
	setting.composeCache = nullptr;
	setting.home = nullptr;
	// The setting holds only a pointer, so this string has to live until the last call.
	std::string cacheHome = root + "/cache";
	setting.cacheHome = cacheHome.c_str();
	setting.cachingUser = true;
	// Joined unchecked, "../elsewhere" would lead to root/elsewhere/compose, and "" or "." to
	// cache/compose; the two checks after the null program look for those folders.
	for (const char* program : { "", ".", "..", "../elsewhere", "a/b", "/abs" }) {
		setting.program = program;
		EXPECT_EQ(ComposeCacheFolder(setting), "") << "'" << program << "'";
	}
	setting.program = nullptr;
	EXPECT_EQ(ComposeCacheFolder(setting), "");
	EXPECT_FALSE(std::filesystem::exists(root + "/elsewhere"));
	EXPECT_FALSE(std::filesystem::exists(cacheHome + "/compose"));

	// The same setting with a plain name succeeds, so the empty answers above came from the name
	// alone.
	setting.program = "another-program";
	EXPECT_EQ(ComposeCacheFolder(setting), cacheHome + "/another-program/compose");
}


// The folder is named after the program's desktop id, which this test program embeds as the
// game does.
TEST(ComposeCacheTest, NamesTheFolderInTheEnvironmentForAUserLibX11Caches)
{
	std::string root = TestEnvironment::MakeTempDir("compose-env");
	std::string folder = root + "/cache/talvane/compose";
	ScopedVariable home("HOME", root.c_str());
	ScopedVariable cacheHome("XDG_CACHE_HOME", (root + "/cache").c_str());
	// Has to be absent, since a value already there would be kept as the user's choice.
	ScopedVariable composeCache("XCOMPOSECACHE", nullptr);

	BPrivate::UseComposeCache();

	const char* named = getenv("XCOMPOSECACHE");
	struct stat st;
	if (geteuid() == 0) {
		// libX11 never caches for root: nothing to name, nothing made.
		EXPECT_EQ(named, nullptr);
		// Not even the cache home may be created on the way.
		EXPECT_NE(stat((root + "/cache").c_str(), &st), 0);
	} else {
		ASSERT_NE(named, nullptr);
		EXPECT_EQ(std::string(named), folder);
		EXPECT_EQ(stat(folder.c_str(), &st), 0);
	}
}


TEST(ComposeCacheTest, KeepsTheUsersOwnChoice)
{
	std::string root = TestEnvironment::MakeTempDir("compose-own");
	ScopedVariable home("HOME", root.c_str());
	// Without this variable the fallback would be .cache under HOME, the folder looked for at the
	// end.
	ScopedVariable cacheHome("XDG_CACHE_HOME", nullptr);
	ScopedVariable composeCache("XCOMPOSECACHE", "/nowhere/compose");

	BPrivate::UseComposeCache();

	ASSERT_NE(getenv("XCOMPOSECACHE"), nullptr);
	EXPECT_STREQ(getenv("XCOMPOSECACHE"), "/nowhere/compose");
	struct stat st;
	EXPECT_NE(stat((root + "/.cache").c_str(), &st), 0);
}

}	// namespace

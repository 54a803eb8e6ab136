// How the settings reach the disk: the file keeps its permissions, a folder that allows no
// new file still gets the save, a failed write loses nothing, a killed save's leftovers go,
// and two running copies saving at once each leave a whole file.
#include "GameHarness.h"
#include "Settings.h"

#include <Message.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>
#include <vector>

namespace {

// The account a root test run takes on where folder permissions must count.
const uid_t kNobody = 65534;

mode_t
ModeOf(const std::string& path)
{
	struct stat info;
	return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::vector<std::string>
Names(const std::string& folder)
{
	std::vector<std::string> names;
	for (const auto& entry : std::filesystem::directory_iterator(folder))
		names.push_back(entry.path().filename().string());
	std::sort(names.begin(), names.end());
	return names;
}

// The bytes a save writes for the current globals.
std::string
SettingsBytes()
{
	BMessage settings;
	MakeGameSettings(&settings);
	std::string bytes(static_cast<size_t>(settings.FlattenedSize()), '\0');
	EXPECT_EQ(settings.Flatten(&bytes[0], static_cast<ssize_t>(bytes.size())), B_OK);
	return bytes;
}

// Runs the code in a child process (limits and identities stay there), optionally as an
// account without root's power over folder permissions; returns its exit status.
int
InChild(const std::function<int()>& code, bool unprivileged = false)
{
	pid_t child = fork();
	if (child == 0) {
		if (unprivileged && geteuid() == 0
			&& (setgroups(0, NULL) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
			_exit(90);
		_exit(code());
	}
	int status = 0;
	if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
		return -1;
	return WEXITSTATUS(status);
}

// Lets the child's writes fail once the file would grow past the limit.
void
LimitFileSize(rlim_t bytes)
{
	signal(SIGXFSZ, SIG_IGN);
	struct rlimit limit = {bytes, bytes};
	setrlimit(RLIMIT_FSIZE, &limit);
}

}	// namespace


class SettingsSaveTest : public testing::Test {
protected:
	void SetUp() override
	{
		ResetGlobals();
		fFolder = fGame.FreshSettingsFolder();
		fGame.StartBare();
		fPath = fFolder + "/Talvane";
	}

	void TearDown() override
	{
		fGame.Stop();
		ResetGlobals();
		if (!fOpenFolder.empty()) {
			chmod((fOpenFolder + "/config").c_str(), 0755);
			std::filesystem::remove_all(fOpenFolder);
		}
	}

	// A settings folder that an unprivileged account owns and can reach (the test's own
	// folder is private to the account running the tests); returns the file's path.
	std::string ReachableSettingsFile()
	{
		char folder[] = "/tmp/talvane-save-XXXXXX";
		EXPECT_NE(mkdtemp(folder), nullptr);
		fOpenFolder = folder;
		chmod(folder, 0755);
		std::string config = fOpenFolder + "/config";
		mkdir(config.c_str(), 0755);
		std::string file = config + "/Talvane";
		EXPECT_TRUE(TestEnvironment::WriteFile(file, SettingsBytes()));
		if (geteuid() == 0) {
			EXPECT_EQ(chown(config.c_str(), kNobody, kNobody), 0);
			EXPECT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
		}
		return file;
	}

	GameHarness fGame;
	std::string fFolder;
	std::string fPath;
	std::string fOpenFolder;
};


class SettingsModeTest : public SettingsSaveTest, public testing::WithParamInterface<mode_t> {};

TEST_P(SettingsModeTest, TheFileKeepsItsPermissions)
{
	mode_t mode = GetParam();
	SaveGameSettings();
	ASSERT_EQ(chmod(fPath.c_str(), mode), 0);

	gDifficulty = DIFFICULTY_EXPERT;
	ASSERT_EQ(SaveGameSettings(fPath.c_str()), B_OK);
	EXPECT_EQ(ModeOf(fPath), mode);
	EXPECT_EQ(TestEnvironment::ReadFile(fPath), SettingsBytes());
}

INSTANTIATE_TEST_SUITE_P(Modes, SettingsModeTest, testing::Values(0600, 0640, 0660, 0644));


TEST_F(SettingsSaveTest, AWritableFileInAFolderThatAllowsNoNewFileIsStillSaved)
{
	std::string file = ReachableSettingsFile();
	std::string folder = file.substr(0, file.rfind('/'));
	ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
	ASSERT_EQ(chmod(file.c_str(), 0640), 0);

	gDifficulty = DIFFICULTY_INTERMEDIATE;
	gBestTimes[1].Set(77, "Someone with a longer name than before");
	std::string expected = SettingsBytes();
	EXPECT_EQ(InChild([&file] { return SaveGameSettings(file.c_str()) == B_OK ? 0 : 1; },
		true), 0);
	EXPECT_EQ(TestEnvironment::ReadFile(file), expected);
	EXPECT_EQ(ModeOf(file), 0640u);
	EXPECT_EQ(Names(folder), std::vector<std::string>{"Talvane"});
}


TEST_F(SettingsSaveTest, AFailedRewriteInPlacePutsTheOldContentBack)
{
	std::string file = ReachableSettingsFile();
	std::string folder = file.substr(0, file.rfind('/'));
	ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
	std::string before = TestEnvironment::ReadFile(file);

	// The new content is longer than the file may grow; the old one fits.
	gBestTimes[2].Set(5, std::string(200, 'x').c_str());
	size_t limit = before.size() + 16;
	ASSERT_GT(SettingsBytes().size(), limit);
	EXPECT_NE(InChild([&file, limit] {
		LimitFileSize(limit);
		return SaveGameSettings(file.c_str()) == B_OK ? 0 : 1;
	}, true), 0);
	EXPECT_EQ(TestEnvironment::ReadFile(file), before);
}


TEST_F(SettingsSaveTest, FailedWriteKeepsThePreviousFile)
{
	gDifficulty = DIFFICULTY_INTERMEDIATE;
	SaveGameSettings();
	std::string before = TestEnvironment::ReadFile(fPath);
	ASSERT_FALSE(before.empty());

	// The temporary file cannot take the whole content: nothing is renamed.
	gDifficulty = DIFFICULTY_EXPERT;
	EXPECT_NE(InChild([this, &before] {
		LimitFileSize(before.size() / 2);
		return SaveGameSettings(fPath.c_str()) == B_OK ? 0 : 1;
	}), 0);
	EXPECT_EQ(TestEnvironment::ReadFile(fPath), before);
	EXPECT_EQ(Names(fFolder), std::vector<std::string>{"Talvane"});

	ResetGlobals();
	LoadGameSettings();
	EXPECT_EQ(gDifficulty, DIFFICULTY_INTERMEDIATE);
}


TEST_F(SettingsSaveTest, OnlyAKilledSavesOwnOldLeftoversAreRemoved)
{
	struct Leftover {
		const char*	name;
		bool		old;
		bool		removed;
	};
	const Leftover leftovers[] = {
		{"Talvane.tmp", true, true},			// an older version's fixed name
		{"Talvane.tmp-a1B2c3", true, true},
		{"Talvane.tmp-d4E5f6", false, false},	// another copy may be saving right now
		{"Talvane.tmp-toolong7", true, false},
		{"Talvane.tmpa1B2c3", true, false},
		{"Talvane.tmp-a1B2c!", true, false},
		{"Other.tmp-a1B2c3", true, false},
	};
	for (const Leftover& leftover : leftovers) {
		std::string path = fFolder + "/" + leftover.name;
		ASSERT_TRUE(TestEnvironment::WriteFile(path, "half a save"));
		if (leftover.old) {
			struct utimbuf times = {time(NULL) - 3600, time(NULL) - 3600};
			ASSERT_EQ(utime(path.c_str(), &times), 0);
		}
	}
	ASSERT_EQ(SaveGameSettings(fPath.c_str()), B_OK);
	for (const Leftover& leftover : leftovers) {
		EXPECT_EQ(access((fFolder + "/" + leftover.name).c_str(), F_OK) != 0, leftover.removed)
			<< leftover.name;
	}
	EXPECT_EQ(TestEnvironment::ReadFile(fPath), SettingsBytes());
}


TEST_F(SettingsSaveTest, TwoCopiesSavingAtOnceEachLeaveOneWholeFile)
{
	auto copyA = [] {
		gDifficulty = DIFFICULTY_BEGINNER;
		gBestTimes[0].Set(3, "A");
	};
	auto copyB = [] {
		gDifficulty = DIFFICULTY_EXPERT;
		gBestTimes[0].Set(4, "Bernadette of the much longer name");
	};
	copyA();
	std::string a = SettingsBytes();
	copyB();
	std::string b = SettingsBytes();
	ASSERT_TRUE(TestEnvironment::WriteFile(fPath, a));

	const int kSaves = 300;
	std::vector<pid_t> copies;
	for (const auto& become : {std::function<void()>(copyA), std::function<void()>(copyB)}) {
		pid_t child = fork();
		if (child == 0) {
			become();
			int failures = 0;
			for (int i = 0; i < kSaves; i++)
				failures += SaveGameSettings(fPath.c_str()) != B_OK;
			_exit(failures == 0 ? 0 : 1);
		}
		ASSERT_GT(child, 0);
		copies.push_back(child);
	}

	// Whenever it is read, the file is one copy's whole save.
	int reads = 0;
	int mixed = 0;
	int statuses[2] = {-1, -1};
	while (true) {
		std::string now = TestEnvironment::ReadFile(fPath);
		reads++;
		if (now != a && now != b)
			mixed++;
		bool anyLeft = false;
		for (size_t i = 0; i < copies.size(); i++) {
			if (statuses[i] != -1)
				continue;
			int status;
			if (waitpid(copies[i], &status, WNOHANG) == copies[i])
				statuses[i] = WIFEXITED(status) ? WEXITSTATUS(status) : 99;
			else
				anyLeft = true;
		}
		if (!anyLeft)
			break;
	}
	EXPECT_EQ(statuses[0], 0);
	EXPECT_EQ(statuses[1], 0);
	EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
	std::string last = TestEnvironment::ReadFile(fPath);
	EXPECT_TRUE(last == a || last == b);
	EXPECT_EQ(Names(fFolder), std::vector<std::string>{"Talvane"});
}


// A link at the settings path in a folder everyone may write (another user could have
// planted it there, pointing at a file of the player's): the save writes through it only
// when the player or root made it, and otherwise puts a file of its own in its place.
enum class Account { kTester, kNobody, kRoot, kStranger };

struct PlantedLinkCase {
	const char*	name;
	Account		player;
	Account		linkOwner;
	bool		followed;
};

void
PrintTo(const PlantedLinkCase& c, std::ostream* out)
{
	*out << c.name;
}

class PlantedLinkTest : public SettingsSaveTest,
	public testing::WithParamInterface<PlantedLinkCase> {
protected:
	void TearDown() override
	{
		if (!fShared.empty())
			std::filesystem::remove_all(fShared);
		SettingsSaveTest::TearDown();
	}

	static uid_t Uid(Account account)
	{
		switch (account) {
			case Account::kTester:		return geteuid();
			case Account::kNobody:		return kNobody;
			case Account::kRoot:		return 0;
			case Account::kStranger:	return kNobody - 1;
		}
		return geteuid();
	}

	std::string fShared;
};

TEST_P(PlantedLinkTest, OnlyThePlayersOrRootsLinkIsFollowed)
{
	const PlantedLinkCase& c = GetParam();
	uid_t player = Uid(c.player);
	uid_t linkOwner = Uid(c.linkOwner);
	if (geteuid() != 0 && (player != geteuid() || linkOwner != geteuid()))
		GTEST_SKIP() << "a link of another owner, or a save as another account, needs root";

	char shared[] = "/tmp/talvane-planted-XXXXXX";
	ASSERT_NE(mkdtemp(shared), nullptr);
	fShared = shared;
	ASSERT_EQ(chmod(shared, 0755), 0);
	std::string config = fShared + "/config";
	std::string home = fShared + "/home";
	ASSERT_EQ(mkdir(config.c_str(), 0777), 0);
	ASSERT_EQ(chmod(config.c_str(), 0777), 0);
	ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
	// A file of the player's that happens to read as settings too.
	std::string victim = home + "/authorized_keys";
	gDifficulty = DIFFICULTY_EXPERT;
	const std::string keys = SettingsBytes();
	ASSERT_TRUE(TestEnvironment::WriteFile(victim, keys));
	ResetGlobals();
	std::string link = config + "/Talvane";
	ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
	if (geteuid() == 0) {
		ASSERT_EQ(chown(home.c_str(), player, player), 0);
		ASSERT_EQ(chown(victim.c_str(), player, player), 0);
		ASSERT_EQ(lchown(link.c_str(), linkOwner, linkOwner), 0);
	}

	// The name a player was made to type for a record, to end up as a line of the file.
	auto typeRecord = [] { gBestTimes[0].Set(12, "\nssh-ed25519 AAAAC3Nza evil\n"); };
	typeRecord();
	std::string expected = SettingsBytes();
	ResetGlobals();
	bool followed = c.followed;
	// 1: the load took what it should not have (or missed what it should); 2: no save.
	EXPECT_EQ(InChild([&link, followed, &typeRecord] {
		LoadGameSettings(link.c_str());
		if ((gDifficulty == DIFFICULTY_EXPERT) != followed)
			return 1;
		ResetGlobals();
		typeRecord();
		return SaveGameSettings(link.c_str()) == B_OK ? 0 : 2;
	}, c.player == Account::kNobody), 0);

	struct stat info;
	ASSERT_EQ(lstat(link.c_str(), &info), 0);
	if (c.followed) {
		EXPECT_TRUE(S_ISLNK(info.st_mode));
		EXPECT_EQ(TestEnvironment::ReadFile(victim), expected);
	} else {
		EXPECT_TRUE(S_ISREG(info.st_mode));
		EXPECT_EQ(TestEnvironment::ReadFile(link), expected);
		EXPECT_EQ(TestEnvironment::ReadFile(victim), keys);
	}
}

// Every case but the first needs a root run.
INSTANTIATE_TEST_SUITE_P(Owners, PlantedLinkTest, testing::Values(
	PlantedLinkCase{"ThePlayersOwn", Account::kTester, Account::kTester, true},
	PlantedLinkCase{"RootsForAPlayer", Account::kNobody, Account::kRoot, true},
	PlantedLinkCase{"AnotherUsersForRoot", Account::kRoot, Account::kNobody, false},
	PlantedLinkCase{"AnotherUsersForAPlayer", Account::kNobody, Account::kStranger, false}),
	[](const testing::TestParamInfo<PlantedLinkCase>& test) { return test.param.name; });

// Root run with another person's HOME, as sudo may leave it, against what that person planted
// there: the real program never writes through, creates in, nor reads from their folders, and
// the person's own saves still work afterwards.
#include "ProgramRun.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace saverhost {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAccount = "kiv-test";

class SettingsPlaceTest : public ::testing::Test {
public:
	void SetUp() override
	{
		if (geteuid() != 0)
			GTEST_SKIP() << "needs root and the account " << kAccount;
		const passwd* account = getpwnam(kAccount);
		ASSERT_NE(account, nullptr) << "no account " << kAccount << ": run scripts/test-user.sh";
		fUser = account->pw_uid;
		fGroup = account->pw_gid;
		fs::permissions(fHome.Path(), fs::perms(0755));
		Give(fHome.Path());
	}

	void Give(const fs::path& path) const
	{
		ASSERT_EQ(::lchown(path.c_str(), fUser, fGroup), 0) << path;
	}
	// A folder or a link the person made in their home.
	void Folder(const fs::path& path) const
	{
		fs::create_directories(path);
		for (fs::path part = path; part != fHome.Path(); part = part.parent_path())
			Give(part);
	}
	void Link(const fs::path& target, const fs::path& link) const
	{
		fs::create_symlink(target, link);
		Give(link);
	}

	// saverhost with the person's HOME and no XDG_CONFIG_HOME, as root or as the person.
	ProgramResult Run(const std::vector<std::string>& arguments, bool asPerson = false) const
	{
		ProgramSetup setup{fWork.Path(), {}};
		setup.environment = {"XDG_CONFIG_HOME=", "HOME=" + fHome.Path().string()};
		if (asPerson)
			setup.account = kAccount;
		return runSaverhost(setup, arguments);
	}

	fs::path Config() const { return fHome / ".config" / "saverhost"; }

	TempFolder fHome;
	TempFolder fWork;
	uid_t fUser = 0;
	gid_t fGroup = 0;
};

const std::vector<std::string> kSet = {"config", "--set", "speed=5"};
const std::vector<std::string> kRun
	= {"run", "--size", "16x12", "--frames", "2", "--out", "r.webp"};

struct PlantedCase {
	const char* name;
	std::function<void(SettingsPlaceTest&, const fs::path& victim)> plant;
	const char* said; // in the one line root's config --set fails with
	bool personSaves; // the person's own save works afterwards (none can go where root's is)
};

TEST_F(SettingsPlaceTest, RootNeverWritesThroughWhatThePersonPlanted)
{
	TempFolder elsewhere; // root's, like /etc
	const fs::path victim = elsewhere / "passwd";
	const PlantedCase cases[] = {
		{"a link as the settings file",
			[](SettingsPlaceTest& test, const fs::path& target) {
				test.Folder(test.Config());
				test.Link(target, test.Config() / "Kiv_Tunnel.settings");
			},
			"a folder of user kiv-test", false},
		{"a link as the settings folder",
			[](SettingsPlaceTest& test, const fs::path& target) {
				test.Folder(test.Config().parent_path());
				test.Link(target.parent_path(), test.Config());
			},
			"is a link that belongs to user kiv-test", false},
		{"a link as the configuration folder",
			[](SettingsPlaceTest& test, const fs::path& target) {
				test.Link(target.parent_path(), test.fHome / ".config");
			},
			"is a link that belongs to user kiv-test", false},
		{"the person's own settings folder",
			[](SettingsPlaceTest& test, const fs::path&) { test.Folder(test.Config()); },
			"a folder of user kiv-test", true},
		{"nothing: the home alone", [](SettingsPlaceTest&, const fs::path&) {},
			"makes no settings folder in it", true},
	};
	for (const PlantedCase& c : cases) {
		SCOPED_TRACE(c.name);
		fs::remove_all(fHome / ".config");
		fs::remove_all(elsewhere / "saverhost");
		writeBytes(victim, {'r', 'o', 'o', 't', ':', 'x'});
		c.plant(*this, victim);

		const ProgramResult set = Run(kSet);
		EXPECT_EQ(set.exitCode, 1) << set.Describe();
		EXPECT_NE(set.err.find(c.said), std::string::npos) << set.Describe();
		EXPECT_EQ(std::count(set.err.begin(), set.err.end(), '\n'), 1) << set.Describe();
		EXPECT_EQ(set.out, "") << "refused before anything was said to be set";

		// A command that stores nothing goes on with the defaults.
		const ProgramResult run = Run(kRun);
		EXPECT_EQ(run.exitCode, 0) << run.Describe();

		// Nothing root's was changed, moved or made, in its folder or the person's home.
		EXPECT_EQ(readBytes(victim), std::vector<char>({'r', 'o', 'o', 't', ':', 'x'}));
		EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.Path()), {}), 1);
		for (const auto& entry : fs::recursive_directory_iterator(fHome.Path())) {
			struct stat facts {};
			ASSERT_EQ(::lstat(entry.path().c_str(), &facts), 0);
			EXPECT_EQ(facts.st_uid, fUser) << entry.path() << " was made by root";
		}
		const ProgramResult own = Run({"config", "--set", "speed=6"}, true);
		EXPECT_EQ(own.exitCode, c.personSaves ? 0 : 1) << own.Describe();
		EXPECT_EQ(readBytes(victim), std::vector<char>({'r', 'o', 'o', 't', ':', 'x'}));
	}
}

// What root is given by root, or the person by themselves, is still followed.
TEST_F(SettingsPlaceTest, OwnLinksAreFollowedAndOthersRefusedForThePersonToo)
{
	TempFolder stored;
	fs::permissions(stored.Path(), fs::perms(0755));
	Folder(fHome / ".config");
	// The person's link into a folder of root's (as /srv/settings would be) is theirs to make.
	fs::create_directory(stored / "theirs");
	Give(stored / "theirs");
	Link(stored / "theirs", Config());
	EXPECT_EQ(Run(kSet, true).exitCode, 0);
	EXPECT_TRUE(fs::exists(stored / "theirs" / "Kiv_Tunnel.settings"));

	// Root's own link, in root's own settings folder, is followed as before.
	TempFolder rootConfig;
	fs::create_directories(rootConfig / "saverhost");
	fs::create_symlink(stored / "root.settings", rootConfig / "saverhost" / "Kiv_Tunnel.settings");
	ProgramSetup setup{fWork.Path(), rootConfig.Path()};
	const ProgramResult root = runSaverhost(setup, kSet);
	EXPECT_EQ(root.exitCode, 0) << root.Describe();
	EXPECT_TRUE(fs::is_symlink(rootConfig / "saverhost" / "Kiv_Tunnel.settings"));
	EXPECT_TRUE(fs::is_regular_file(stored / "root.settings"));

	// But root's link to a file of the person's, or into their folder, is not written through.
	writeBytes(stored / "file", {'k'});
	Give(stored / "file");
	writeBytes(stored / "theirs" / "file", {'k'});
	Give(stored / "theirs" / "file");
	const struct {
		fs::path target;
		const char* said;
	} others[] = {
		{stored / "file", "a file of user kiv-test, so it is not written through"},
		{stored / "theirs" / "file", "a folder of user kiv-test, so it is not followed"},
	};
	for (const auto& other : others) {
		SCOPED_TRACE(other.target);
		fs::remove(rootConfig / "saverhost" / "Kiv_Tunnel.settings");
		fs::create_symlink(other.target, rootConfig / "saverhost" / "Kiv_Tunnel.settings");
		const ProgramResult through = runSaverhost(setup, kSet);
		EXPECT_EQ(through.exitCode, 1) << through.Describe();
		EXPECT_NE(through.err.find(other.said), std::string::npos) << through.Describe();
		EXPECT_EQ(readBytes(other.target), std::vector<char>({'k'}));
	}
}

} // namespace
} // namespace saverhost

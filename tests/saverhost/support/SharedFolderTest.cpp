// Two users writing outputs into one sticky shared folder, as /tmp is: what one of them put
// under the names of the other's temporary files is never opened, and each output is its
// writer's own, with the mode a new file of theirs gets.
#include "ProgramRun.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace saverhost {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAccount = "kiv-test";

struct Person {
	const char* name;
	bool asAccount; // kiv-test, else root
};

TEST(SharedFolderTest, ATemporaryNameSomeoneElsePutThereIsNeverUsed)
{
	if (geteuid() != 0)
		GTEST_SKIP() << "needs root and the account " << kAccount;
	const passwd* account = getpwnam(kAccount);
	ASSERT_NE(account, nullptr) << "no account " << kAccount << ": run scripts/test-user.sh";
	const uid_t accountUser = account->pw_uid;
	const gid_t accountGroup = account->pw_gid;

	const std::vector<char> planted = {'b', 'a', 'i', 't'};
	for (const Person writer : {Person{"root writes", false}, Person{"kiv-test writes", true}}) {
		SCOPED_TRACE(writer.name);
		TempFolder shared;
		TempFolder config;
		fs::permissions(shared.Path(), fs::perms(01777));
		fs::permissions(config.Path(), fs::perms(0777));
		const uid_t writerUser = writer.asAccount ? accountUser : 0;
		const uid_t other = writer.asAccount ? 0 : accountUser;
		const gid_t otherGroup = writer.asAccount ? 0 : accountGroup;

		// The other's files under every name a temporary has had, world-writable, and a link.
		const std::vector<std::string> names = {"out.webp.tmp-saverhost",
			"out.webp.tmp-saverhost-aaaaaaaa", "out.webp.tmp-saverhost-zzzz9999"};
		for (const std::string& name : names) {
			writeBytes(shared / name, planted);
			ASSERT_EQ(::chown((shared / name).c_str(), other, otherGroup), 0);
			fs::permissions(shared / name, fs::perms(0666));
		}
		writeBytes(shared / "victim", planted);
		ASSERT_EQ(::chown((shared / "victim").c_str(), other, otherGroup), 0);
		fs::create_symlink(shared / "victim", shared / "out.webp.tmp-saverhost-link0000");
		ASSERT_EQ(
			::lchown((shared / "out.webp.tmp-saverhost-link0000").c_str(), other, otherGroup), 0);
		// And one of the writer's own that a killed run left, which goes.
		writeBytes(shared / "out.webp.tmp-saverhost-k1lled00", planted);
		ASSERT_EQ(::chown((shared / "out.webp.tmp-saverhost-k1lled00").c_str(), writerUser,
					  writer.asAccount ? accountGroup : 0),
			0);

		ProgramSetup setup{shared.Path(), config.Path()};
		setup.wrapper = {"sh", "-c", "umask 022; exec \"$0\" \"$@\""};
		if (writer.asAccount)
			setup.account = kAccount;
		const std::string longName = std::string(246, 'n') + ".webp";
		for (const std::string& out : {std::string("out.webp"), longName}) {
			const ProgramResult result = runSaverhost(setup,
				{"run", "--size", "16x12", "--frames", "2", "--out", (shared / out).string()});
			ASSERT_EQ(result.exitCode, 0) << result.Describe();
			struct stat written {};
			ASSERT_EQ(::lstat((shared / out).c_str(), &written), 0);
			EXPECT_TRUE(S_ISREG(written.st_mode));
			EXPECT_EQ(written.st_uid, writerUser) << out;
			EXPECT_EQ(written.st_mode & 07777, 0644u) << out;
		}

		for (const std::string& name : names) {
			struct stat kept {};
			ASSERT_EQ(::lstat((shared / name).c_str(), &kept), 0) << name;
			EXPECT_EQ(kept.st_uid, other) << name;
			EXPECT_EQ(readBytes(shared / name), planted) << name;
		}
		EXPECT_EQ(readBytes(shared / "victim"), planted);
		EXPECT_TRUE(fs::is_symlink(shared / "out.webp.tmp-saverhost-link0000"));
		EXPECT_FALSE(fs::exists(shared / "out.webp.tmp-saverhost-k1lled00"));
		EXPECT_EQ(std::distance(fs::directory_iterator(shared.Path()), {}), 7);
	}
}

} // namespace
} // namespace saverhost

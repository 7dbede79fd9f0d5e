// The settings store: saves read back, damaged files kept aside, folders that refuse the save.
#include "settings/SettingsStore.h"

#include "support/Failure.h"
#include "settings/SettingsFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace saverhost {
namespace {

BMessage
stateWithSpeed(int32 speed)
{
	BMessage state;
	state.AddInt32("speed", speed);
	return state;
}

// Gives -1 when the state holds no int32 "speed", so an empty state cannot pass for a saved one:
// the speeds saved in these tests are all positive.
int32
speedIn(const BMessage& state)
{
	int32 speed = -1;
	return state.FindInt32("speed", &speed) == B_OK ? speed : -1;
}

// Finds the copies by the ".damaged-" in their names. The directory is listed in no particular
// order, so callers must not depend on which copy comes first.
std::vector<std::filesystem::path>
keptAside(const std::filesystem::path& folder)
{
	std::vector<std::filesystem::path> files;
	for (const auto& entry : std::filesystem::directory_iterator(folder))
		if (entry.path().filename().string().find(".damaged-") != std::string::npos)
			files.push_back(entry.path());
	return files;
}

TEST(SettingsStoreTest, StateComesBackAfterASave)
{
	TempFolder folder;
	// The subfolder does not exist yet, so the save has to make it.
	SettingsStore store(folder / "saverhost", "Kiv_Tunnel");
	EXPECT_EQ(store.File(), folder / "saverhost" / "Kiv_Tunnel.settings");
	BMessage state = stateWithSpeed(7);
	state.AddString("name", "tunnel");
	store.Save(state);

	// A second store on the same path shows that the state comes from the file and not from
	// something the first store remembers.
	SettingsStore again(folder / "saverhost", "Kiv_Tunnel");
	const BMessage loaded = again.Load();
	EXPECT_TRUE(again.Warning().empty()) << again.Warning();
	EXPECT_EQ(speedIn(loaded), 7);
	const char* name = nullptr;
	ASSERT_EQ(loaded.FindString("name", &name), B_OK);
	EXPECT_STREQ(name, "tunnel");
}

TEST(SettingsStoreTest, AMissingFileIsAnEmptyStateWithoutWarning)
{
	TempFolder folder;
	SettingsStore store(folder.Path(), "Kiv_Tunnel");
	EXPECT_TRUE(store.Load().IsEmpty());
	EXPECT_TRUE(store.Warning().empty());
}

// A file that is not ours whole: one warning, an empty state, and the file kept aside, never
// overwritten, when the next state is saved.
TEST(SettingsStoreTest, DamagedFilesAreReportedAndKeptAsideAtTheNextSave)
{
	TempFolder scratch;
	SettingsStore source(scratch.Path(), "good");
	source.Save(stateWithSpeed(5));
	const std::vector<char> good = readBytes(source.File());

	// The payload comes last in the file, so flipping bits in the final byte leaves the header and
	// length intact and only the checksum can tell.
	std::vector<char> flipped = good;
	flipped.back() ^= 0x55;
	const struct {
		const char* name;
		std::vector<char> bytes;
		const char* problem;
	} cases[] = {
		{"damaged", flipped, "checksum"},
		{"truncated", std::vector<char>(good.begin(), good.end() - 4), "truncated"},
		{"foreign", {'[', 's', 'p', 'e', 'e', 'd', ']', '\n', '5', '\n'},
			"not a saverhost settings file"},
		{"empty", {}, "not a saverhost settings file"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		// A new folder for each case lets the count of kept copies start from zero.
		TempFolder folder;
		SettingsStore store(folder.Path(), "Kiv_Tunnel");
		writeBytes(store.File(), c.bytes);

		EXPECT_TRUE(store.Load().IsEmpty());
		EXPECT_NE(store.Warning().find(store.File().string()), std::string::npos);
		EXPECT_NE(store.Warning().find(c.problem), std::string::npos) << store.Warning();
		EXPECT_EQ(store.Warning().find('\n'), std::string::npos) << "one line";

		// The store that met the damage in Load also does the save; by the time Save returns, the
		// damaged bytes must be under another name and the new state under the usual one.
		store.Save(stateWithSpeed(3));
		const auto aside = keptAside(folder.Path());
		ASSERT_EQ(aside.size(), 1u);
		EXPECT_EQ(aside[0], store.KeptAside());
		EXPECT_EQ(readBytes(aside[0]), c.bytes);
		SettingsStore reread(folder.Path(), "Kiv_Tunnel");
		EXPECT_EQ(speedIn(reread.Load()), 3);
		EXPECT_TRUE(reread.Warning().empty());

		// Saving again keeps nothing more aside: the damage is gone.
		store.Save(stateWithSpeed(4));
		EXPECT_EQ(keptAside(folder.Path()).size(), 1u);
	}
}

TEST(SettingsStoreTest, AnEarlierDamagedCopyIsNeverOverwritten)
{
	TempFolder folder;
	// Each round uses a new store and ends its junk with a different byte. Had the second copy
	// taken the first one's name, one file would be left instead of two with different contents.
	for (char generation : {'1', '2'}) {
		SettingsStore store(folder.Path(), "Kiv_Tunnel");
		writeBytes(store.File(), {'j', 'u', 'n', 'k', generation});
		store.Load();
		store.Save(stateWithSpeed(2));
	}
	std::vector<std::vector<char>> contents;
	for (const auto& file : keptAside(folder.Path()))
		contents.push_back(readBytes(file));
	ASSERT_EQ(contents.size(), 2u);
	EXPECT_NE(contents[0], contents[1]);
}

TEST(SettingsStoreTest, AFolderThatCannotBeMadeIsAFailure)
{
	TempFolder folder;
	// A plain file stands where a parent folder is needed. This stops root as well, which
	// permission bits would not.
	writeBytes(folder / "not-a-folder", {'x'});
	SettingsStore blocked(folder / "not-a-folder" / "saverhost", "Kiv_Tunnel");
	try {
		blocked.Save(stateWithSpeed(6));
		FAIL() << "the state was lost without a word";
	} catch (const Failure& failure) {
		EXPECT_NE(
			std::string(failure.what()).find((folder / "not-a-folder").string()), std::string::npos)
			<< failure.what();
	}
}

// Permissions do not stop root, so as root the save is tried by a child that has become nobody.
TEST(SettingsStoreTest, AReadOnlyFolderIsAFailureAndTheOldStateStays)
{
	TempFolder folder;
	// Taking the two write bits out of 0777 leaves 0755, so the child can still pass through this
	// folder to "locked" after it has given up root.
	std::filesystem::permissions(folder.Path(),
		std::filesystem::perms::all ^ std::filesystem::perms::group_write
			^ std::filesystem::perms::others_write);
	SettingsStore store(folder / "locked", "Kiv_Tunnel");
	store.Save(stateWithSpeed(6));
	// Mode 0505: the folder can be listed and entered but nothing can be created in it. The first
	// save had to come before this.
	std::filesystem::permissions(folder / "locked",
		std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec
			| std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
	// The folder is the child's own, read-only: one of another user's is refused before this.
	if (geteuid() == 0) {
		ASSERT_EQ(::chown((folder / "locked").c_str(), 65534, 65534), 0);
	}

	// Giving up root cannot be undone within a process, so a child does it and the parent keeps
	// the rights it needs to restore the folder and check the result.
	const pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0) {
		// The group has to change first: once the user is no longer root, setgid to another group
		// would be refused. Exit code 3 marks a failure here, before the save was tried.
		if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
			_exit(3);
		// Each outcome leaves through _exit, which runs no destructors or exit handlers, so the
		// child neither cleans up the folder the parent still uses nor goes on with the remaining
		// tests.
		try {
			store.Save(stateWithSpeed(1));
		} catch (const Failure& failure) {
			const bool named
				= std::string(failure.what()).find(store.File().string()) != std::string::npos;
			_exit(named ? 0 : 2);
		}
		_exit(1);
	}
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved anyway, 2: the message names no file";
	if (geteuid() == 0) {
		// The folder goes back to root so that the load below is again made in a folder of the
		// loading user's own.
		ASSERT_EQ(::chown((folder / "locked").c_str(), 0, 0), 0);
	}
	EXPECT_EQ(speedIn(store.Load()), 6);
}

// A state the reader would call damaged every time is refused, and the old one stays.
TEST(SettingsStoreTest, AStateTooLargeToReadBackIsNotSaved)
{
	TempFolder folder;
	SettingsStore store(folder.Path(), "Kiv_Tunnel");
	store.Save(stateWithSpeed(4));
	BMessage huge = stateWithSpeed(5);
	// The bulk alone fills the largest payload allowed, so the flattened message, with its field
	// names and the speed added, is certain to exceed it. Building such a message succeeds; it is
	// Save that has to refuse it.
	const std::vector<char> bulk(kSettingsMaxPayload, 'x');
	ASSERT_EQ(huge.AddData("bulk", B_RAW_TYPE, bulk.data(), ssize_t(bulk.size())), B_OK);
	try {
		store.Save(huge);
		FAIL() << "saved a state that cannot be read back";
	} catch (const Failure& failure) {
		EXPECT_NE(std::string(failure.what()).find("more than the"), std::string::npos)
			<< failure.what();
	}
	// Speed 4 without a warning shows that the refused save left the earlier file whole.
	EXPECT_EQ(speedIn(store.Load()), 4);
	EXPECT_TRUE(store.Warning().empty()) << store.Warning();
}

TEST(SettingsStoreTest, AnUnreadableFileIsAFailureNotAnEmptyState)
{
	TempFolder folder;
	SettingsStore store(folder.Path(), "Kiv_Tunnel");
	// A folder in the file's place exists but cannot be read as a file, even by root. Load must
	// throw here, unlike for a missing file, because an empty state would look like settings that
	// were never saved.
	std::filesystem::create_directory(store.File());
	EXPECT_THROW(store.Load(), Failure);
}

} // namespace
} // namespace saverhost

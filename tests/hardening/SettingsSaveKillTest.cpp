// A settings save that dies on the way, at every byte it writes and just before the rename:
// the file under the settings' name is then the old one or the new one, whole, never a part.
#include "HardeningSupport.h"

#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"

#include <Message.h>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using hardening::ScratchFolder;

const char* const kAddOn = "Kiv_Tunnel";

BMessage
stateWithSpeed(int32 speed, const char* note)
{
	BMessage state;
	state.AddInt32("speed", speed);
	state.AddString("note", note);
	return state;
}

std::vector<char>
fileOf(const BMessage& state)
{
	std::vector<char> payload(size_t(state.FlattenedSize()));
	EXPECT_EQ(state.Flatten(payload.data(), ssize_t(payload.size())), B_OK);
	return saverhost::frameSettings(payload);
}

enum class Death { AtByteLimit, BeforeRename, None };

// Saves in a child process that dies as asked; returns how the child ended.
int
saveInChild(const std::filesystem::path& folder, const BMessage& state, Death death, rlim_t limit)
{
	const pid_t child = ::fork();
	if (child < 0)
		return -1;
	if (child == 0) {
		// The kernel kills a process that writes past its file size limit (SIGXFSZ): a death in
		// the middle of a write, with the bytes before the limit on disk.
		const rlimit noCore = {0, 0};
		::setrlimit(RLIMIT_CORE, &noCore);
		if (death == Death::AtByteLimit) {
			const rlimit size = {limit, limit};
			::setrlimit(RLIMIT_FSIZE, &size);
		}
		saverhost::SettingsStore store(folder, kAddOn);
		try {
			store.Save(state, [death](saverhost::ReplaceStep step) {
				if (death == Death::BeforeRename && step == saverhost::ReplaceStep::TemporaryOnDisk)
					::kill(::getpid(), SIGKILL);
			});
		} catch (...) {
			::_exit(3);
		}
		::_exit(0);
	}
	int status = 0;
	if (::waitpid(child, &status, 0) != child)
		return -1;
	return status;
}

int32
storedSpeed(const std::filesystem::path& folder)
{
	saverhost::SettingsStore store(folder, kAddOn);
	const BMessage state = store.Load();
	EXPECT_EQ(store.Warning(), "");
	int32 speed = 0;
	return state.FindInt32("speed", &speed) == B_OK ? speed : -1;
}

TEST(SettingsSaveKill, LeavesTheOldOrTheNewFileWhole)
{
	ScratchFolder folder;
	const std::filesystem::path target = folder / (std::string(kAddOn) + ".settings");
	const BMessage oldState = stateWithSpeed(3, "the settings from before");
	const BMessage newState = stateWithSpeed(7, "the settings being saved when it died");
	const std::vector<char> oldFile = fileOf(oldState);
	const std::vector<char> newFile = fileOf(newState);

	// Before the first byte, after each byte, and with every byte written but not renamed.
	for (rlim_t limit = 0; limit < newFile.size(); limit++) {
		hardening::writeFile(target, oldFile);
		const int status = saveInChild(folder.Path(), newState, Death::AtByteLimit, limit);
		ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ)
			<< "limit " << limit << ": the save was not stopped by its write (status " << status
			<< ")";
		ASSERT_EQ(hardening::readFile(target), oldFile) << "killed after " << limit << " bytes";
		ASSERT_EQ(storedSpeed(folder.Path()), 3) << "killed after " << limit << " bytes";
	}

	hardening::writeFile(target, oldFile);
	int status = saveInChild(folder.Path(), newState, Death::BeforeRename, 0);
	ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
	EXPECT_EQ(hardening::readFile(target), oldFile);
	EXPECT_EQ(storedSpeed(folder.Path()), 3);

	// A save that is let finish, beside whatever the dead ones left, lands whole.
	status = saveInChild(folder.Path(), newState, Death::None, 0);
	ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
	EXPECT_EQ(hardening::readFile(target), newFile);
	EXPECT_EQ(storedSpeed(folder.Path()), 7);
}

} // namespace

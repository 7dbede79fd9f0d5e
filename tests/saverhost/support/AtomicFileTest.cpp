// Atomic replacement under kills, rival processes, links, odd files, long names and signals.
#include "support/AtomicFile.h"

#include "support/Failure.h"
#include "run/QuitRequest.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <climits>
#include <cstdlib>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace saverhost {
namespace {

std::vector<char>
bytesOf(const std::string& text)
{
	return std::vector<char>(text.begin(), text.end());
}

mode_t
currentUmask()
{
	const mode_t mask = ::umask(0);
	::umask(mask);
	return mask;
}

size_t
entriesIn(const std::filesystem::path& folder)
{
	size_t count = 0;
	for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
		count++;
	return count;
}

TEST(AtomicFileTest, ReplacesTheContentsAndLeavesNothingElse)
{
	TempFolder folder;
	const auto target = folder / "state";
	writeBytes(target, bytesOf("old contents, longer than the new"));

	replaceFileAtomically(target, bytesOf("new"));

	EXPECT_EQ(readBytes(target), bytesOf("new"));
	EXPECT_EQ(entriesIn(folder.Path()), 1u);
}

// Written piece by piece: the old file stays whole until Commit, bytes written over land in place,
// and a writer gone without Commit leaves the old file and no temporary one.
TEST(AtomicFileTest, AWriterReplacesOnlyOnCommit)
{
	TempFolder folder;
	const auto target = folder / "recording";
	writeBytes(target, bytesOf("old"));
	{
		AtomicWriter abandoned(target);
		abandoned.Write(bytesOf("never seen"));
	}
	EXPECT_EQ(readBytes(target), bytesOf("old"));
	EXPECT_EQ(entriesIn(folder.Path()), 1u);

	AtomicWriter writer(target);
	writer.Write(bytesOf("size=?? "));
	writer.Write(bytesOf("frames"));
	EXPECT_EQ(readBytes(target), bytesOf("old"));
	writer.WriteAt(5, bytesOf("14"));
	writer.Commit();
	EXPECT_EQ(readBytes(target), bytesOf("size=14 frames"));
	EXPECT_EQ(entriesIn(folder.Path()), 1u);
}

TEST(AtomicFileTest, CreatesAMissingFile)
{
	TempFolder folder;
	replaceFileAtomically(folder / "state", bytesOf("first"));
	EXPECT_EQ(readBytes(folder / "state"), bytesOf("first"));
}

// The process dies after the new contents are on disk but before the rename: the old file must
// be there, whole, exactly as it was.
TEST(AtomicFileTest, ProcessKilledBeforeTheRenameLeavesTheOldFileIntact)
{
	TempFolder folder;
	const auto target = folder / "state";
	writeBytes(target, bytesOf("the old state"));

	const pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0) {
		replaceFileAtomically(
			target, bytesOf("the new state that never lands"), [](ReplaceStep step) {
				if (step == ReplaceStep::TemporaryOnDisk)
					_exit(7);
			});
		_exit(0);
	}
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	ASSERT_TRUE(WIFEXITED(status));
	ASSERT_EQ(WEXITSTATUS(status), 7) << "the save went past the point where it was stopped";

	EXPECT_EQ(readBytes(target), bytesOf("the old state"));
	ASSERT_EQ(entriesIn(folder.Path()), 2u);
	for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
		EXPECT_TRUE(entry.path() == target || namesTemporaryFile(entry.path())) << entry.path();
	// The next save removes the killed one's temporary file and leaves nothing beside.
	replaceFileAtomically(target, bytesOf("saved again"));
	EXPECT_EQ(readBytes(target), bytesOf("saved again"));
	EXPECT_EQ(entriesIn(folder.Path()), 1u);
}

// A save while another process holds the temporary file waits for it instead of writing into
// it, and the last one to rename wins whole.
TEST(AtomicFileTest, TwoProcessesSavingTheSameFileNeverMixTheirBytes)
{
	TempFolder folder;
	const auto target = folder / "state";
	const std::string first(200000, 'a');
	const std::string second(100000, 'b');
	const pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0) {
		for (int i = 0; i < 20; i++)
			replaceFileAtomically(target, bytesOf(first));
		_exit(0);
	}
	for (int i = 0; i < 20; i++) {
		replaceFileAtomically(target, bytesOf(second));
		const std::vector<char> seen = readBytes(target);
		ASSERT_TRUE(seen == bytesOf(first) || seen == bytesOf(second)) << seen.size() << " bytes";
	}
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
	EXPECT_EQ(entriesIn(folder.Path()), 1u);
}

// A link is followed: the file it names gets the new contents, the link stays a link, and a
// link to a name not there yet makes that file.
TEST(AtomicFileTest, ALinkIsKeptAndTheFileItNamesReplaced)
{
	TempFolder folder;
	std::filesystem::create_directory(folder / "real");
	writeBytes(folder / "real" / "state", bytesOf("old"));
	std::filesystem::permissions(folder / "real" / "state", std::filesystem::perms(0640));
	std::filesystem::create_symlink("real/state", folder / "link");
	std::filesystem::create_symlink("real/new", folder / "dangling");

	replaceFileAtomically(folder / "link", bytesOf("through the link"));
	replaceFileAtomically(folder / "dangling", bytesOf("made through the link"));

	EXPECT_TRUE(std::filesystem::is_symlink(folder / "link"));
	EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling"));
	EXPECT_EQ(readBytes(folder / "real" / "state"), bytesOf("through the link"));
	EXPECT_EQ(readBytes(folder / "real" / "new"), bytesOf("made through the link"));
	EXPECT_EQ(std::filesystem::status(folder / "real" / "state").permissions(),
		std::filesystem::perms(0640));
	EXPECT_EQ(entriesIn(folder / "real"), 2u);
}

TEST(AtomicFileTest, WhatIsNoRegularFileIsNeverReplaced)
{
	TempFolder folder;
	std::filesystem::create_directory(folder / "folder");
	ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
	for (const char* name : {"folder", "fifo"}) {
		SCOPED_TRACE(name);
		EXPECT_THROW(replaceFileAtomically(folder / name, bytesOf("x")), Failure);
	}
	EXPECT_TRUE(std::filesystem::is_directory(folder / "folder"));
	EXPECT_TRUE(std::filesystem::is_fifo(folder / "fifo"));
	EXPECT_EQ(entriesIn(folder.Path()), 2u);
}

// What anyone put under a temporary file's name, fixed or random, is never opened, followed or
// removed: the save makes a new file of its own. Only this user's own regular files under such
// names, which no live run holds, are taken for a killed run's and removed.
TEST(AtomicFileTest, WhatIsPutUnderATemporaryNameIsNeverUsed)
{
	TempFolder folder;
	writeBytes(folder / "elsewhere", bytesOf("kept"));
	const std::vector<std::string> planted
		= {"state.tmp-saverhost", "state.tmp-saverhost-aaaaaaaa", "state.tmp-saverhost-bbbbbbbb"};
	std::filesystem::create_symlink(folder / "elsewhere", folder / planted[0]);
	ASSERT_EQ(::mkfifo((folder / planted[1]).c_str(), 0666), 0);
	writeBytes(folder / planted[2], bytesOf("another run's, still being written"));
	const int held = ::open((folder / planted[2]).c_str(), O_RDONLY);
	ASSERT_GE(held, 0);
	ASSERT_EQ(::flock(held, LOCK_EX), 0);

	replaceFileAtomically(folder / "state", bytesOf("new"));
	::close(held);

	EXPECT_EQ(readBytes(folder / "state"), bytesOf("new"));
	EXPECT_EQ(std::filesystem::status(folder / "state").permissions(),
		std::filesystem::perms(0666 & ~currentUmask()));
	EXPECT_EQ(readBytes(folder / "elsewhere"), bytesOf("kept"));
	EXPECT_TRUE(std::filesystem::is_symlink(folder / planted[0]));
	EXPECT_TRUE(std::filesystem::is_fifo(folder / planted[1]));
	EXPECT_EQ(readBytes(folder / planted[2]), bytesOf("another run's, still being written"));
	EXPECT_EQ(entriesIn(folder.Path()), 5u);
}

// A name as long as a folder entry can be still has a temporary file beside it.
TEST(AtomicFileTest, TheLongestNamesAreReplacedToo)
{
	TempFolder folder;
	for (size_t length : {size_t(240), size_t(242), size_t(255)}) {
		SCOPED_TRACE(length);
		const auto target = folder / std::string(length, 'n');
		writeBytes(target, bytesOf("old"));
		replaceFileAtomically(target, bytesOf("new"));
		EXPECT_EQ(readBytes(target), bytesOf("new"));
	}
	// Cut short on a character, not inside one: 81 euro signs of three bytes each.
	std::string euros;
	for (int i = 0; i < 81; i++)
		euros += "\xe2\x82\xac";
	std::string temporary;
	replaceFileAtomically(folder / euros, bytesOf("new"), [&](ReplaceStep) {
		for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
			if (namesTemporaryFile(entry.path()))
				temporary = entry.path().filename().string();
	});
	EXPECT_LE(temporary.size(), size_t(NAME_MAX));
	const size_t mark = temporary.find(".tmp-saverhost-");
	ASSERT_NE(mark, std::string::npos) << temporary;
	EXPECT_EQ(mark % 3, 0u) << temporary;
	EXPECT_EQ(temporary.compare(0, mark, euros, 0, mark), 0) << temporary;
	EXPECT_EQ(entriesIn(folder.Path()), 4u);
}

TEST(AtomicFileTest, FailureBeforeTheRenameRemovesTheTemporaryFile)
{
	TempFolder folder;
	const auto target = folder / "state";
	writeBytes(target, bytesOf("kept"));
	EXPECT_THROW(replaceFileAtomically(
					 target, bytesOf("dropped"), [](ReplaceStep) { throw Failure("stopped"); }),
		Failure);
	EXPECT_EQ(readBytes(target), bytesOf("kept"));
	EXPECT_EQ(entriesIn(folder.Path()), 1u);
}

TEST(AtomicFileTest, AFolderThatCannotHoldTheFileIsAFailureNamingTheFile)
{
	TempFolder folder;
	writeBytes(folder / "plain-file", bytesOf("x"));
	const auto target = folder / "plain-file" / "state";
	try {
		replaceFileAtomically(target, bytesOf("lost?"));
		FAIL() << "no failure reported";
	} catch (const Failure& failure) {
		EXPECT_NE(std::string(failure.what()).find(target.string()), std::string::npos)
			<< failure.what();
		EXPECT_NE(std::string(failure.what()).find("Not a directory"), std::string::npos)
			<< failure.what();
	}
}

// Signals that arrive while a file is being saved, in a child with the program's handlers: one or
// two let the save finish whole; the third within moments ends the child at once and takes the
// temporary file with it, leaving the old file as it was; so does an abort (0 here).
TEST(AtomicFileTest, SignalsDuringASaveFinishItOrRemoveTheTemporaryFile)
{
	for (int signals : {2, 3, 0}) {
		SCOPED_TRACE(std::to_string(signals) + " signals");
		TempFolder folder;
		const auto target = folder / "state";
		writeBytes(target, bytesOf("the old state"));
		const pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			quitOnSignals();
			replaceFileAtomically(target, bytesOf("the new state"), [signals](ReplaceStep) {
				if (signals == 0)
					std::abort();
				for (int i = 0; i < signals; i++)
					::raise(SIGINT);
			});
			_exit(quitSignal());
		}
		int status = 0;
		ASSERT_EQ(waitpid(child, &status, 0), child);
		if (signals == 0) {
			EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
			EXPECT_EQ(readBytes(target), bytesOf("the old state"));
			EXPECT_EQ(entriesIn(folder.Path()), 1u);
			continue;
		}
		ASSERT_TRUE(WIFEXITED(status));
		if (signals == 2) {
			EXPECT_EQ(WEXITSTATUS(status), SIGINT) << "the request was not noted";
			EXPECT_EQ(readBytes(target), bytesOf("the new state"));
		} else {
			EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
			EXPECT_EQ(readBytes(target), bytesOf("the old state"));
		}
		EXPECT_EQ(entriesIn(folder.Path()), 1u);
	}
}

} // namespace
} // namespace saverhost

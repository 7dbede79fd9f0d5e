/*
 * Holds replaceFileAtomically to its rule that a reader of the target finds either the old
 * contents or the new ones, whole, whether the save succeeds, throws or dies midway. Each test
 * works in its own TempFolder and reads the result back with plain file reads. The optional
 * callback, handed a ReplaceStep, is how a test stops a save partway, and a count of the folder's
 * entries shows whether a temporary file stayed behind.
 */
#include "AtomicFile.h"

#include "Failure.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace saverhost {
namespace {

std::vector<char>
bytesOf(const std::string& text)
{
	return std::vector<char>(text.begin(), text.end());
}

// Hidden files count too, since directory_iterator skips only the dot and dot-dot entries, so a
// temporary file with a leading dot would be noticed.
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

	// The new contents are shorter on purpose: a save that wrote over the file without truncating
	// it would leave a tail of the old text.
	replaceFileAtomically(target, bytesOf("new"));

	EXPECT_EQ(readBytes(target), bytesOf("new"));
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

	// The save runs in a child so that _exit can end it as a kill would, with no unwinding and no
	// destructors. The TempFolder therefore also survives the child, and the parent can still look
	// into it.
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
	// 7 proves that the callback was reached with TemporaryOnDisk; 0 would mean that the save ran
	// to its end.
	ASSERT_EQ(WEXITSTATUS(status), 7) << "the save went past the point where it was stopped";

	EXPECT_EQ(readBytes(target), bytesOf("the old state"));
	// The next save still works beside the leftover temporary file.
	replaceFileAtomically(target, bytesOf("saved again"));
	EXPECT_EQ(readBytes(target), bytesOf("saved again"));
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
	// Only the target is left: an exception unwinds the stack, unlike _exit, so the save gets its
	// chance to clean up.
	EXPECT_EQ(entriesIn(folder.Path()), 1u);
}

TEST(AtomicFileTest, AFolderThatCannotHoldTheFileIsAFailureNamingTheFile)
{
	TempFolder folder;
	writeBytes(folder / "plain-file", bytesOf("x"));
	// A path below a plain file cannot be created even by root, so the outcome does not depend on
	// the account that runs the test.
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

} // namespace
} // namespace saverhost

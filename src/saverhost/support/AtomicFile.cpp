#include "support/AtomicFile.h"

#include "support/Failure.h"
#include "support/PartialFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace saverhost {

namespace {

[[noreturn]] void
fail(const std::filesystem::path& target, const char* doing, int error)
{
	throw Failure(target.string() + ": " + doing + ": " + systemError(error));
}

// The temporary file of one replacement, locked for as long as it is written. Its name is the
// same for every run, so that one a killed run left behind is found and reused.
class TemporaryFile {
public:
	TemporaryFile(const std::filesystem::path& target, const std::filesystem::path& file) :
		fTarget(target),
		fPath(temporaryFileFor(file)),
		fSlot(PartialFiles::List(fPath.string()))
	{
		try {
			openLocked();
		} catch (...) {
			Discard();
			throw;
		}
	}
	~TemporaryFile() { Discard(); }
	TemporaryFile(const TemporaryFile&) = delete;
	TemporaryFile& operator=(const TemporaryFile&) = delete;

	// A new file takes the mode of the one it replaces.
	void KeepModeOf(const struct stat& replaced)
	{
		if (::fchmod(fDescriptor, replaced.st_mode & 07777) != 0)
			fail(fTarget, "cannot give the new file the mode of the old one", errno);
	}

	void Write(std::span<const char> bytes)
	{
		size_t done = 0;
		while (done < bytes.size()) {
			const ssize_t written = ::write(fDescriptor, bytes.data() + done, bytes.size() - done);
			if (written < 0 && errno == EINTR)
				continue;
			if (written <= 0)
				fail(fTarget, "cannot write", written < 0 ? errno : ENOSPC);
			done += size_t(written);
		}
		if (::fsync(fDescriptor) != 0)
			fail(fTarget, "cannot flush to disk", errno);
	}

	void RenameOver(const std::filesystem::path& file)
	{
		if (::rename(fPath.c_str(), file.c_str()) != 0)
			fail(fTarget, "cannot replace it", errno);
		fRenamed = true;
		// Closing drops the lock, which now belongs to the file under its final name.
		closeDescriptor();
		PartialFiles::Unlist(fSlot);
		fSlot = -1;
	}

	void Discard() noexcept
	{
		if (fSlot >= 0 && fLocked && !fRenamed)
			::unlink(fPath.c_str());
		closeDescriptor();
		PartialFiles::Unlist(fSlot);
		fSlot = -1;
	}

private:
	// Opened without truncating: until the lock is held, the file may be another program's
	// that is writing it. A lock on a file that was renamed or removed meanwhile is no lock on
	// this name, so it is taken again.
	void openLocked()
	{
		for (;;) {
			// A link or a FIFO planted under the name is refused, not followed or waited on.
			fDescriptor = ::open(
				fPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
			if (fDescriptor < 0)
				fail(fTarget, "cannot create a temporary file beside it", errno);
			while (::flock(fDescriptor, LOCK_EX) != 0)
				if (errno != EINTR)
					fail(fTarget, "cannot lock the temporary file beside it", errno);
			struct stat opened {};
			struct stat named {};
			if (::fstat(fDescriptor, &opened) != 0)
				fail(fTarget, "cannot look at the temporary file beside it", errno);
			if (!S_ISREG(opened.st_mode))
				fail(fTarget, "the temporary file beside it is not a regular file", EEXIST);
			if (::lstat(fPath.c_str(), &named) == 0 && named.st_dev == opened.st_dev
				&& named.st_ino == opened.st_ino)
				break;
			closeDescriptor();
		}
		// From here on the file under the name is this one's, to remove should it fail.
		fLocked = true;
		if (::ftruncate(fDescriptor, 0) != 0)
			fail(fTarget, "cannot empty the temporary file beside it", errno);
	}

	void closeDescriptor() noexcept
	{
		if (fDescriptor >= 0)
			::close(fDescriptor);
		fDescriptor = -1;
	}

	std::filesystem::path fTarget;
	std::filesystem::path fPath;
	int fSlot = -1;
	int fDescriptor = -1;
	bool fLocked = false;
	bool fRenamed = false;
};

// The rename is durable only once the folder's entry is on disk as well.
void
syncFolder(const std::filesystem::path& file)
{
	std::filesystem::path folder = file.parent_path();
	if (folder.empty())
		folder = ".";
	const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (descriptor < 0)
		throw Failure(
			folder.string() + ": cannot open the folder to flush it: " + systemError(errno));
	const int result = ::fsync(descriptor);
	const int error = errno;
	::close(descriptor);
	// Some file systems cannot flush a folder; the rename itself has happened then.
	if (result != 0 && error != EINVAL && error != EROFS)
		throw Failure(folder.string() + ": cannot flush the folder to disk: " + systemError(error));
}

} // namespace

std::filesystem::path
replacedFile(const std::filesystem::path& target)
{
	// Followed one link at a time: a link to a name that is not there yet names the file to make.
	std::filesystem::path file = target;
	for (int hops = 0; hops < 40; hops++) {
		std::error_code error;
		if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, error)))
			return file;
		const std::filesystem::path link = std::filesystem::read_symlink(file, error);
		if (error)
			throw Failure(target.string() + ": cannot follow the link: " + error.message());
		file = (link.is_absolute() ? link : file.parent_path() / link).lexically_normal();
	}
	throw Failure(target.string() + ": cannot follow the link: " + systemError(ELOOP));
}

std::filesystem::path
temporaryFileFor(const std::filesystem::path& target)
{
	return target.string() + ".tmp-saverhost";
}

void
replaceFileAtomically(const std::filesystem::path& target, std::span<const char> bytes,
	const ReplaceObserver& observer)
{
	const std::filesystem::path file = replacedFile(target);
	struct stat existing {};
	const bool exists = ::stat(file.c_str(), &existing) == 0;
	if (!exists && errno != ENOENT)
		fail(target, "cannot look at it", errno);
	if (exists && S_ISDIR(existing.st_mode))
		throw Failure(target.string() + ": is a folder, not a file");
	if (exists && !S_ISREG(existing.st_mode))
		throw Failure(target.string() + ": is not a regular file, so it is not replaced");

	TemporaryFile temporary(target, file);
	if (exists)
		temporary.KeepModeOf(existing);
	temporary.Write(bytes);
	if (observer)
		observer(ReplaceStep::TemporaryOnDisk);
	temporary.RenameOver(file);
	syncFolder(file);
}

} // namespace saverhost

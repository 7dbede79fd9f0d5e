/*
 * Writes the new contents to a temporary file in the target's own folder, then renames it into
 * place. A TemporaryFile owns both the descriptor and the name on disk, so a throw from any step,
 * the observer's included, closes and unlinks what was made. Write comes before RenameOverTarget,
 * and the folder is flushed last.
 */
#include "AtomicFile.h"

#include "Failure.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace saverhost {

namespace {

class TemporaryFile {
public:
	explicit TemporaryFile(const std::filesystem::path& target) :
		fTarget(target),
		fPath(target.string() + ".tmp-XXXXXX")
	{
		// mkostemp puts the real name into fPath in place of the six X characters; the later
		// rename and unlink depend on that.
		fDescriptor = ::mkostemp(fPath.data(), O_CLOEXEC);
		if (fDescriptor < 0)
			fail("cannot create a temporary file beside it");
	}

	~TemporaryFile()
	{
		if (fDescriptor >= 0)
			::close(fDescriptor);
		if (!fRenamed)
			::unlink(fPath.c_str());
	}

	void Write(std::span<const char> bytes)
	{
		size_t done = 0;
		while (done < bytes.size()) {
			const ssize_t written = ::write(fDescriptor, bytes.data() + done, bytes.size() - done);
			if (written < 0 && errno == EINTR)
				continue;
			if (written <= 0)
				fail("cannot write");
			done += size_t(written);
		}
		if (::fsync(fDescriptor) != 0)
			fail("cannot flush to disk");
		// The member is cleared before the close, so that the destructor does not close the same
		// number again when close reports an error.
		const int descriptor = fDescriptor;
		fDescriptor = -1;
		if (::close(descriptor) != 0)
			fail("cannot write");
	}

	void RenameOverTarget()
	{
		if (::rename(fPath.c_str(), fTarget.c_str()) != 0)
			fail("cannot replace it");
		fRenamed = true;
	}

	[[noreturn]] void fail(const char* doing) const
	{
		throw Failure(fTarget.string() + ": " + doing + ": " + systemError(errno));
	}

private:
	std::filesystem::path fTarget;
	std::string fPath;
	int fDescriptor = -1;
	bool fRenamed = false;
};

// The rename is durable only once the folder's entry is on disk as well.
void
syncFolder(const std::filesystem::path& target)
{
	std::filesystem::path folder = target.parent_path();
	if (folder.empty())
		folder = ".";
	const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (descriptor < 0)
		throw Failure(
			folder.string() + ": cannot open the folder to flush it: " + systemError(errno));
	const int result = ::fsync(descriptor);
	// Kept now because the close below may overwrite errno.
	const int error = errno;
	::close(descriptor);
	// Some file systems cannot flush a folder; the rename itself has happened then.
	if (result != 0 && error != EINVAL && error != EROFS)
		throw Failure(folder.string() + ": cannot flush the folder to disk: " + systemError(error));
}

} // namespace

void
replaceFileAtomically(const std::filesystem::path& target, std::span<const char> bytes,
	const ReplaceObserver& observer)
{
	TemporaryFile temporary(target);
	temporary.Write(bytes);
	if (observer)
		observer(ReplaceStep::TemporaryOnDisk);
	temporary.RenameOverTarget();
	syncFolder(target);
}

} // namespace saverhost

// Outputs told apart by stat, streams written whole, a FIFO given ten seconds to find a reader.
#include "support/OutputFile.h"

#include "support/AtomicFile.h"
#include "support/Failure.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace saverhost {

namespace {

bool
sameFile(const struct stat& a, const struct stat& b)
{
	return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool
isStandardOutput(const struct stat& file)
{
	struct stat out {};
	return ::fstat(STDOUT_FILENO, &out) == 0 && sameFile(file, out);
}

void
writeAll(int descriptor, std::span<const char> bytes, const std::filesystem::path& path,
	const char* what)
{
	size_t done = 0;
	while (done < bytes.size()) {
		const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
		if (written < 0 && errno == EINTR)
			continue;
		// A descriptor handed over without blocking waits like a blocking one would.
		if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
			pollfd ready = {descriptor, POLLOUT, 0};
			::poll(&ready, 1, -1);
			continue;
		}
		if (written <= 0)
			throw Failure(path.string() + ": cannot write " + what + ": "
				+ systemError(written < 0 ? errno : ENOSPC));
		done += size_t(written);
	}
}

// A FIFO opened for writing blocks until a program reads it: given ten seconds to start one,
// then it is a failure, not a run that hangs.
constexpr int kReaderWaitMs = 10000;

int
openStream(const std::filesystem::path& path, const char* what)
{
	for (int waited = 0;; waited += 20) {
		const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
		if (descriptor >= 0)
			return descriptor; // writeAll waits on a full pipe as a blocking write would
		if (errno != ENXIO)
			throw Failure(
				path.string() + ": cannot open it to write " + what + ": " + systemError(errno));
		if (waited >= kReaderWaitMs)
			throw Failure(path.string() + ": no program reads from the FIFO, so " + what
				+ " is not written (waited " + std::to_string(kReaderWaitMs / 1000) + " s)");
		::poll(nullptr, 0, 20);
	}
}

} // namespace

OutputFile::OutputFile(std::filesystem::path path) :
	fPath(std::move(path))
{
	if (fPath == "-") {
		fStream = fStandardOutput = true;
		fDescriptor = STDOUT_FILENO;
		refuseTerminal();
		return;
	}
	struct stat file {};
	if (::stat(fPath.c_str(), &file) != 0) {
		if (errno != ENOENT)
			throw Failure(fPath.string() + ": cannot look at it: " + systemError(errno));
		// A new name, or a link to one: its folder must be there to hold the file.
		std::filesystem::path folder = replacedFile(fPath).parent_path();
		if (folder.empty())
			folder = ".";
		struct stat holder {};
		const int error = ::stat(folder.c_str(), &holder) != 0 ? errno
			: S_ISDIR(holder.st_mode)                          ? 0
															   : ENOTDIR;
		if (error != 0)
			throw Failure(fPath.string() + ": cannot write there: " + folder.string() + ": "
				+ systemError(error));
		// A folder that takes no new file is found now, not after the whole run.
		checkReplaceable(fPath);
		return;
	}
	if (isStandardOutput(file)) {
		fStream = fStandardOutput = true;
		fDescriptor = STDOUT_FILENO;
		refuseTerminal();
		return;
	}
	if (S_ISREG(file.st_mode)) {
		checkReplaceable(fPath);
		return;
	}
	if (S_ISCHR(file.st_mode) || S_ISFIFO(file.st_mode)) {
		fStream = true;
		return;
	}
	if (S_ISDIR(file.st_mode))
		throw Failure(fPath.string() + ": is a folder; give the name of a file in it");
	if (S_ISBLK(file.st_mode))
		throw Failure(fPath.string() + ": is a block device; nothing is written over a disk");
	throw Failure(fPath.string() + ": is neither a file, a device nor a FIFO; nothing is written");
}

bool
namesStream(const std::filesystem::path& path) noexcept
{
	struct stat file {};
	return namesStandardOutput(path)
		|| (!path.empty() && ::stat(path.c_str(), &file) == 0
			&& (S_ISCHR(file.st_mode) || S_ISFIFO(file.st_mode)));
}

bool
namesStandardOutput(const std::filesystem::path& path) noexcept
{
	struct stat file {};
	return path == "-"
		|| (!path.empty() && ::stat(path.c_str(), &file) == 0 && isStandardOutput(file));
}

// A picture's bytes on a terminal are noise that can upset it; as compressors do, the program
// writes them only into a pipe or a file.
void
OutputFile::refuseTerminal() const
{
	if (::isatty(fDescriptor))
		throw Failure(Name()
			+ ": is a terminal; send standard output to a pipe or a file, or "
			  "give --out a file name");
}

std::string
OutputFile::Name() const
{
	return fPath == "-" ? "standard output" : fPath.string();
}

void
OutputFile::Write(std::span<const char> bytes, const char* what) const
{
	if (!fStream) {
		replaceFileAtomically(fPath, bytes);
		return;
	}
	if (fDescriptor >= 0) {
		writeAll(fDescriptor, bytes, Name(), what);
		return;
	}
	const int descriptor = openStream(fPath, what);
	struct Closer {
		int descriptor;
		~Closer() { ::close(descriptor); }
	} closer{descriptor};
	// Should the path have become a regular file since it was looked at, it is replaced as one.
	struct stat opened {};
	if (::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode)) {
		replaceFileAtomically(fPath, bytes);
		return;
	}
	writeAll(descriptor, bytes, fPath, what);
}

} // namespace saverhost

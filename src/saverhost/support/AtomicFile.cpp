// Random, locked temporaries flushed and renamed over the target; those of killed runs removed.
#include "support/AtomicFile.h"

#include "support/Failure.h"
#include "support/PartialFiles.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace saverhost {

namespace {

[[noreturn]] void
fail(const std::filesystem::path& target, const char* doing, int error)
{
	throw Failure(target.string() + ": " + doing + ": " + systemError(error));
}

constexpr std::string_view kTemporaryMark = ".tmp-saverhost";
constexpr size_t kRandomLength = 8;
constexpr std::string_view kRandomLetters = "abcdefghijklmnopqrstuvwxyz0123456789";

// A name no one else can have guessed: the file's own name cut short enough that the whole
// stays within a folder entry's limit, the mark and random letters.
std::filesystem::path
randomTemporaryFor(const std::filesystem::path& file)
{
	std::string base = file.filename().string();
	const size_t room = NAME_MAX - kTemporaryMark.size() - 1 - kRandomLength;
	if (base.size() > room) {
		base.resize(room);
		// Not in the middle of a UTF-8 character, for the messages that name it.
		while (!base.empty() && (uint8_t(base.back()) & 0xc0) == 0x80)
			base.pop_back();
		if (!base.empty() && (uint8_t(base.back()) & 0xc0) == 0xc0)
			base.pop_back();
	}
	unsigned char random[kRandomLength];
	size_t got = 0;
	while (got < sizeof random) {
		const ssize_t n = ::getrandom(random + got, sizeof random - got, 0);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			fail(file, "cannot draw a name for a temporary file", n < 0 ? errno : EIO);
		got += size_t(n);
	}
	base += kTemporaryMark;
	base += '-';
	for (unsigned char byte : random)
		base += kRandomLetters[byte % kRandomLetters.size()];
	return file.parent_path() / base;
}

// A temporary name this program makes, or made before its names were random.
bool
isTemporaryName(std::string_view name)
{
	const size_t mark = name.rfind(kTemporaryMark);
	if (mark == std::string_view::npos || mark == 0)
		return false;
	const std::string_view after = name.substr(mark + kTemporaryMark.size());
	if (after.empty())
		return true;
	return after.size() == 1 + kRandomLength && after[0] == '-'
		&& after.find_first_not_of(kRandomLetters, 1) == std::string_view::npos;
}

// Removes the temporary files of this user's runs that were killed before they could: a live
// run holds a lock on its own for as long as it writes it. Another user's, or what is not a
// regular file, is left alone. Once for each folder in a run: a run writes many frames into one.
void
removeStaleTemporaries(const std::filesystem::path& folder)
{
	static std::mutex lock;
	static std::set<std::string> cleaned;
	{
		const std::lock_guard<std::mutex> guard(lock);
		if (!cleaned.insert(folder.string()).second)
			return;
	}
	const std::filesystem::path where = folder.empty() ? "." : folder;
	std::error_code error;
	for (std::filesystem::directory_iterator entry(where, error), end; !error && entry != end;
		 entry.increment(error)) {
		const std::filesystem::path path = entry->path();
		if (!isTemporaryName(path.filename().string()))
			continue;
		const int descriptor
			= ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
		if (descriptor < 0)
			continue;
		struct stat opened {};
		struct stat named {};
		if (::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode)
			&& opened.st_uid == ::geteuid() && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0
			&& ::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev
			&& named.st_ino == opened.st_ino)
			::unlink(path.c_str());
		::close(descriptor);
	}
}

// The mode a new file gets: what the umask leaves of 0666, as open would give it.
mode_t
newFileMode()
{
	// Read, not set and put back: another thread may be creating a file meanwhile.
	std::ifstream status("/proc/self/status");
	std::string line;
	while (std::getline(status, line))
		if (line.rfind("Umask:", 0) == 0)
			return 0666 & ~mode_t(std::stoul(line.substr(6), nullptr, 8));
	const mode_t mask = ::umask(022);
	::umask(mask);
	return 0666 & ~mask;
}

// The temporary file of one replacement: made new under a random name, mode 0600 until it is
// whole, so that nothing someone put beside the target is ever opened, and locked for as long as
// it is written so that no other run takes it for a killed one's.
class TemporaryFile {
public:
	TemporaryFile(const std::filesystem::path& target, const std::filesystem::path& file) :
		fTarget(target)
	{
		removeStaleTemporaries(file.parent_path());
		try {
			create(file);
		} catch (...) {
			Discard();
			throw;
		}
	}
	~TemporaryFile() { Discard(); }
	TemporaryFile(const TemporaryFile&) = delete;
	TemporaryFile& operator=(const TemporaryFile&) = delete;

	const std::filesystem::path& Path() const { return fPath; }

	// The mode of the file it replaces, or a new file's.
	void GiveMode(mode_t mode)
	{
		if (::fchmod(fDescriptor, mode & 07777) != 0)
			fail(fTarget, "cannot give the new file its mode", errno);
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
	}

	void WriteAt(uint64_t offset, std::span<const char> bytes)
	{
		size_t done = 0;
		while (done < bytes.size()) {
			const ssize_t written = ::pwrite(
				fDescriptor, bytes.data() + done, bytes.size() - done, off_t(offset + done));
			if (written < 0 && errno == EINTR)
				continue;
			if (written <= 0)
				fail(fTarget, "cannot write", written < 0 ? errno : ENOSPC);
			done += size_t(written);
		}
	}

	void Sync()
	{
		if (::fsync(fDescriptor) != 0)
			fail(fTarget, "cannot flush to disk", errno);
	}

	void RenameOver(const std::filesystem::path& file)
	{
		if (::rename(fPath.c_str(), file.c_str()) != 0)
			fail(fTarget, "cannot replace it", errno);
		fCreated = false;
		closeDescriptor();
		PartialFiles::Unlist(fSlot);
		fSlot = -1;
	}

	void Discard() noexcept
	{
		if (fCreated)
			::unlink(fPath.c_str());
		fCreated = false;
		closeDescriptor();
		PartialFiles::Unlist(fSlot);
		fSlot = -1;
	}

private:
	void create(const std::filesystem::path& file)
	{
		for (int attempt = 0; attempt < 100; attempt++) {
			fPath = randomTemporaryFor(file);
			// Listed before it is made, so that a signal never leaves it behind; a name this
			// random is no one else's file.
			fSlot = PartialFiles::List(fPath.string());
			// O_EXCL with O_NOFOLLOW: a file, a link or a FIFO already under the name is never
			// opened, only a new file made here.
			fDescriptor = ::open(fPath.c_str(),
				O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
			if (fDescriptor < 0) {
				const int error = errno;
				PartialFiles::Unlist(fSlot);
				fSlot = -1;
				if (error == EEXIST)
					continue;
				fail(fTarget, "cannot create a temporary file beside it", error);
			}
			fCreated = true;
			while (::flock(fDescriptor, LOCK_EX) != 0)
				if (errno != EINTR)
					fail(fTarget, "cannot lock the temporary file beside it", errno);
			// Another run may have taken the new file for a stale one before it was locked.
			struct stat opened {};
			struct stat named {};
			if (::fstat(fDescriptor, &opened) == 0 && ::lstat(fPath.c_str(), &named) == 0
				&& named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
				return;
			fCreated = false;
			Discard();
		}
		fail(fTarget, "cannot create a temporary file beside it", EEXIST);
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
	bool fCreated = false;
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

bool
namesTemporaryFile(const std::filesystem::path& path)
{
	return isTemporaryName(path.filename().string());
}

namespace {

// Whether the file a replacement of target writes is there, refusing what it must not replace.
bool
replaceableExists(
	const std::filesystem::path& target, const std::filesystem::path& file, struct stat& existing)
{
	const bool exists = ::stat(file.c_str(), &existing) == 0;
	if (!exists && errno != ENOENT)
		fail(target, "cannot look at it", errno);
	if (exists && S_ISDIR(existing.st_mode))
		throw Failure(target.string() + ": is a folder, not a file");
	if (exists && !S_ISREG(existing.st_mode))
		throw Failure(target.string() + ": is not a regular file, so it is not replaced");
	return exists;
}

} // namespace

void
checkReplaceable(const std::filesystem::path& target)
{
	const std::filesystem::path file = replacedFile(target);
	struct stat existing {};
	replaceableExists(target, file, existing);
	TemporaryFile probe(target, file);
}

void
replaceFileAtomically(const std::filesystem::path& target, std::span<const char> bytes,
	const ReplaceObserver& observer)
{
	const std::filesystem::path file = replacedFile(target);
	struct stat existing {};
	const bool exists = replaceableExists(target, file, existing);

	TemporaryFile temporary(target, file);
	temporary.Write(bytes);
	temporary.Sync();
	temporary.GiveMode(exists ? existing.st_mode : newFileMode());
	if (observer)
		observer(ReplaceStep::TemporaryOnDisk);
	temporary.RenameOver(file);
	syncFolder(file);
}

struct AtomicWriter::State {
	State(const std::filesystem::path& target, const std::filesystem::path& replaced) :
		file(replaced),
		temporary(target, replaced)
	{
	}
	std::filesystem::path file;
	struct stat existing {};
	bool exists = false;
	TemporaryFile temporary;
};

AtomicWriter::AtomicWriter(const std::filesystem::path& target)
{
	const std::filesystem::path file = replacedFile(target);
	struct stat existing {};
	const bool exists = replaceableExists(target, file, existing);
	fState = std::make_unique<State>(target, file);
	fState->existing = existing;
	fState->exists = exists;
}

AtomicWriter::~AtomicWriter() = default;

void
AtomicWriter::Write(std::span<const char> bytes)
{
	fState->temporary.Write(bytes);
}

void
AtomicWriter::WriteAt(uint64_t offset, std::span<const char> bytes)
{
	fState->temporary.WriteAt(offset, bytes);
}

void
AtomicWriter::Commit()
{
	State& state = *fState;
	state.temporary.Sync();
	state.temporary.GiveMode(state.exists ? state.existing.st_mode : newFileMode());
	state.temporary.RenameOver(state.file);
	syncFolder(state.file);
}

} // namespace saverhost

// Files replaced so that a reader sees the old or the new one whole, even after a crash.
#ifndef SAVERHOST_ATOMIC_FILE_H
#define SAVERHOST_ATOMIC_FILE_H

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>

namespace saverhost {

// The point a replacement has reached, for whoever needs to act there (a test that stops a
// save before the rename).
enum class ReplaceStep {
	TemporaryOnDisk, // the new contents are written and flushed, the old file is untouched
};
using ReplaceObserver = std::function<void(ReplaceStep)>;

// Replaces target with bytes so that a reader sees either the old or the new file whole, even
// after a crash: write a new temporary file beside it under a random name
// (NAME.tmp-saverhost-XXXXXXXX, NAME cut short when the whole would be too long), flush it to
// disk, give it the old file's mode (a new file's: 0666 less the umask), rename it over the
// target, then flush the folder. A symbolic link is followed and the file it names replaced;
// anything but a regular file or a new name is refused. The temporary file is locked while it
// is written; the unlocked ones of this user that killed runs left in the folder are removed.
// Throws Failure naming the target; no temporary file is left then, and none if a signal ends
// the program (see PartialFiles.h).
void replaceFileAtomically(const std::filesystem::path& target, std::span<const char> bytes,
	const ReplaceObserver& observer = {});

// The same replacement written piece by piece, for what is too long to hold whole (a recording):
// the temporary file is made at once, takes the bytes as they come and is renamed over the target
// by Commit. A writer gone without Commit, or a signal (PartialFiles.h), removes it and leaves the
// target as it was. Every call throws Failure naming the target.
class AtomicWriter {
public:
	explicit AtomicWriter(const std::filesystem::path& target);
	~AtomicWriter();
	AtomicWriter(const AtomicWriter&) = delete;
	AtomicWriter& operator=(const AtomicWriter&) = delete;

	// Appends bytes.
	void Write(std::span<const char> bytes);
	// Writes over bytes already written, from offset on (a size known only at the end).
	void WriteAt(uint64_t offset, std::span<const char> bytes);
	// Flushes the file to disk, gives it the old file's mode and renames it over the target.
	void Commit();

private:
	struct State;
	std::unique_ptr<State> fState;
};

// Throws the Failure a replacement of target would, for what can be known before the bytes are
// there: a target that is no regular file, a folder that cannot take a new file (read-only,
// full of names, on a read-only file system). Makes a temporary file and removes it.
void checkReplaceable(const std::filesystem::path& target);

// The file a replacement of target writes: the target itself, or what its link names.
std::filesystem::path replacedFile(const std::filesystem::path& target);

// Whether path has the name of a temporary file of a replacement.
bool namesTemporaryFile(const std::filesystem::path& path);

} // namespace saverhost

#endif

#ifndef SAVERHOST_ATOMIC_FILE_H
#define SAVERHOST_ATOMIC_FILE_H

#include <filesystem>
#include <functional>
#include <span>

namespace saverhost {

// The point a replacement has reached, for whoever needs to act there (a test that stops a
// save before the rename).
enum class ReplaceStep {
	TemporaryOnDisk, // the new contents are written and flushed, the old file is untouched
};
using ReplaceObserver = std::function<void(ReplaceStep)>;

// Replaces target with bytes so that a reader sees either the old or the new file whole, even
// after a crash: write TARGET.tmp-saverhost beside it, flush it to disk, rename it over the
// target, then flush the folder. A symbolic link is followed and the file it names replaced;
// anything but a regular file or a new name is refused. The temporary file is locked while it is
// written: one left by a program that was killed is taken over and replaced, another program's
// save to the same target is waited for. Throws Failure naming the target; no temporary file is
// left then, and none if a signal ends the program (see PartialFiles.h).
void replaceFileAtomically(const std::filesystem::path& target, std::span<const char> bytes,
	const ReplaceObserver& observer = {});

// The file a replacement of target writes: the target itself, or what its link names.
std::filesystem::path replacedFile(const std::filesystem::path& target);

// The name of the temporary file beside target.
std::filesystem::path temporaryFileFor(const std::filesystem::path& target);

} // namespace saverhost

#endif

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
// after a crash: write a temporary file beside it, flush it to disk, rename it over the target,
// then flush the folder. Throws Failure naming the target; the temporary file is removed then.
void replaceFileAtomically(const std::filesystem::path& target, std::span<const char> bytes,
	const ReplaceObserver& observer = {});

} // namespace saverhost

#endif

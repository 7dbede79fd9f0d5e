// The temporary files being written now, listed so that a program ended by a signal removes them.
#ifndef SAVERHOST_PARTIAL_FILES_H
#define SAVERHOST_PARTIAL_FILES_H

#include <string>

namespace saverhost {

// The temporary files being written at this moment, so that a program ended by a signal can
// remove them before it exits. A path is listed before its file is created and unlisted once
// the file is renamed into place or removed; the signal handler only reads what is listed.
class PartialFiles {
public:
	// Lists path; returns the slot to unlist it with. Throws Failure when all slots are taken.
	static int List(const std::string& path);
	static void Unlist(int slot) noexcept;

	// Async-signal-safe: unlinks every listed file.
	static void RemoveAll() noexcept;
};

} // namespace saverhost

#endif

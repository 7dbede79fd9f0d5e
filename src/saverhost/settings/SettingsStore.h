#ifndef SAVERHOST_SETTINGS_STORE_H
#define SAVERHOST_SETTINGS_STORE_H

#include "support/AtomicFile.h"

#include <Message.h>

#include <filesystem>
#include <string>

namespace saverhost {

// Where one add-on's state message lives between runs: <folder>/<add-on name>.settings, in the
// framing of SettingsFile.h. A missing file is an empty state; a damaged or foreign one is an
// empty state with a warning, and it is kept aside (renamed, never overwritten) the first time
// a new state is saved over it.
class SettingsStore {
public:
	SettingsStore(std::filesystem::path folder, const std::string& addOnName);

	// $XDG_CONFIG_HOME/saverhost, else ~/.config/saverhost. Throws Failure without a home.
	static std::filesystem::path DefaultFolder();

	const std::filesystem::path& File() const { return fFile; }

	// Throws Failure when the file exists but cannot be read: treating it as empty would let the
	// next save destroy it.
	BMessage Load();
	// Set by Load when the file was damaged or foreign: one line for the person.
	const std::string& Warning() const { return fWarning; }
	// Where Save put the damaged file, once it has.
	const std::filesystem::path& KeptAside() const { return fKeptAside; }

	// Throws Failure naming the file or folder when the state cannot be stored.
	void Save(const BMessage& state, const ReplaceObserver& observer = {});

	// Removes the stored state, or keeps a damaged file aside (KeptAside() says where); false
	// when none was stored. Anything but a regular file under the name is left alone and a
	// Failure, as is a file that cannot be read.
	bool Remove();

private:
	void keepDamagedFileAside();

	std::filesystem::path fFolder;
	std::filesystem::path fFile;
	std::string fWarning;
	bool fDamaged = false;
	std::filesystem::path fKeptAside;
};

} // namespace saverhost

#endif

// Where an add-on's state lives between runs: loaded, saved, removed, in a folder this user owns.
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
// a new state is saved over it. The place is checked each time it is used: a link on the way is
// followed only when it is root's or this user's and points into such a folder, and the
// settings folder must be this user's own, in a folder of this user or root (so root, run with
// another person's HOME, neither reads nor makes anything there).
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
	// Treats the file Load read as not this add-on's (another add-on's settings put in its place):
	// like a damaged one, it is kept aside the first time a new state is saved over it.
	void KeepAsideAtNextSave() { fDamaged = true; }
	// Where Save put the damaged file, once it has.
	const std::filesystem::path& KeptAside() const { return fKeptAside; }

	// Throws Failure when Save would refuse the place: a link of someone else's on the way, a
	// settings folder of another user, or (for root) one that would be made in another user's
	// folder. Nothing is made or changed.
	void CheckSave() const;

	// Throws Failure naming the file or folder when the state cannot be stored.
	void Save(const BMessage& state, const ReplaceObserver& observer = {});

	// Removes the stored state, or keeps a damaged file aside (KeptAside() says where); false
	// when none was stored. Anything but a regular file under the name is left alone and a
	// Failure, as is a file that cannot be read.
	bool Remove();

private:
	// The settings folder with links followed, empty when it is not there; throws Failure for a
	// place this user must not read or write (CheckSave), or, creating, make the folder in.
	std::filesystem::path checkedFolder(bool creating) const;
	// Throws Failure for a link under the file's name to someone else's file.
	void checkFile() const;
	void keepDamagedFileAside();

	std::filesystem::path fFolder;
	std::filesystem::path fFile;
	std::string fWarning;
	bool fDamaged = false;
	std::filesystem::path fKeptAside;
};

} // namespace saverhost

#endif

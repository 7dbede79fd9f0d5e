// The xscreensaver-install command: the add-on's XScreenSaver program put into the person's
// ~/.xscreensaver, so that XScreenSaver offers it.
#ifndef SAVERHOST_XSCREENSAVER_INSTALL_H
#define SAVERHOST_XSCREENSAVER_INSTALL_H

#include "cli/CommandLine.h"

#include <filesystem>

namespace saverhost {

// The copy of ~/.xscreensaver kept aside before it is changed: HOME/.xscreensaver.saverhost-backup.
inline constexpr const char* kXScreenSaverBackupSuffix = ".saverhost-backup";

// Adds "LABEL"  PROGRAM --root \n to the programs: list of ~/.xscreensaver, the old file kept
// aside, and says so in one line; says so and changes nothing when the list runs the program
// already. Throws Failure, changing nothing, when there is no ~/.xscreensaver yet (the
// daemon's own list would be lost), when it has no programs: list, and while XScreenSaver's
// settings dialog writes it (its temporary file, ~/.xscreensaver.XXXXXXXX, is there, or the
// file changes while it is read).
int installInXScreenSaver(const Options& options);

} // namespace saverhost

#endif

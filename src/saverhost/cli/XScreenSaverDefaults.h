// The defaults an add-on's option file gives, run as XScreenSaver's settings dialog means them.
#ifndef SAVERHOST_XSCREENSAVER_DEFAULTS_H
#define SAVERHOST_XSCREENSAVER_DEFAULTS_H

#include "cli/CommandLine.h"
#include "addon/OptionFile.h"

#include <vector>

namespace saverhost {

// An add-on's XScreenSaver program (saverhost under the program's name) runs every option that
// its option file gives a default, and that the line does not set, at that default: the
// settings dialog leaves an option at its default off the command line, so each position of a
// slider, the default included, is what runs, whatever the add-on's stored settings hold.
void addOptionDefaults(const OptionFile& file, std::vector<Setting>& settings);

} // namespace saverhost

#endif

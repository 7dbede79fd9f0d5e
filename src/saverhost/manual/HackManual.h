// The generated parts of an add-on's XScreenSaver program page, such as kiv-tunnel(6).
#ifndef SAVERHOST_HACK_MANUAL_H
#define SAVERHOST_HACK_MANUAL_H

#include "manual/ManualTemplate.h"

namespace CLI {
class App;
}

namespace saverhost {

struct OptionFile;

// SYNOPSIS and OPTIONS: the XScreenSaver options that run takes, then those the add-on's option
// file declares (but the ones the host takes itself, as its help leaves them out), each with one
// dash as XScreenSaver gives them. Throws Failure when run lacks one of XScreenSaver's options.
ManualParts hackManualParts(const CLI::App& app, const OptionFile& file);

} // namespace saverhost

#endif

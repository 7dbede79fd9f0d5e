#ifndef SAVERHOST_UNUSED_OPTIONS_H
#define SAVERHOST_UNUSED_OPTIONS_H

#include "cli/CommandLine.h"

#include <string>

namespace saverhost {

// Why an option given would have no effect in this command, or why the command would do
// nothing at all, in one line; empty when every option given does something. onDisplay says
// whether the command shows on a display (X or Wayland) rather than writing files.
std::string optionWithoutEffect(const Options& options, bool onDisplay);

} // namespace saverhost

#endif

// The one entry that carries out a parsed command and gives its exit code.
#ifndef SAVERHOST_COMMANDS_H
#define SAVERHOST_COMMANDS_H

#include "cli/CommandLine.h"

namespace saverhost {

// Carries out the parsed command; returns the exit code. Throws Failure for what main reports.
int runCommand(const Options& options);

} // namespace saverhost

#endif

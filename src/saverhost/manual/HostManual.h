// The generated parts of saverhost(1): every option and command as --help lists them, and the
// exit statuses.
#ifndef SAVERHOST_HOST_MANUAL_H
#define SAVERHOST_HOST_MANUAL_H

#include "manual/ManualTemplate.h"

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace saverhost {

// OPTIONS (the program's own), COMMANDS (each with its options) and EXIT_STATUS, from the
// command line that describeCommandLine() declared.
ManualParts hostManualParts(const CLI::App& app);

// An option's entry as --help shows it: its names, its value and its help as a sentence.
std::string optionEntry(const CLI::Option& option);

} // namespace saverhost

#endif

// The checks of a parsed command line as a whole, past each option's own value: options that
// contradict one another, and options that would do nothing.
#ifndef SAVERHOST_USAGE_CHECKS_H
#define SAVERHOST_USAGE_CHECKS_H

#include "addon/OptionFile.h"
#include "cli/CommandLine.h"

#include <string>

namespace saverhost {

// Why options given together contradict one another, in one line; empty when none do. The
// parser says it.
std::string conflictingOptions(const Options& options);

// Why a --set of run or preview gives a number outside the range that the add-on's option file
// gives that entry's option, as its own option would be refused; empty when none does. A value
// that is not a number, and a name the file does not describe, are handed over as typed.
std::string settingOutsideRange(const Options& options, const OptionFile& file);

// Why an option given would have no effect in this command, or why the command would do
// nothing at all, in one line; empty when every option given does something. onDisplay says
// whether the command shows on a display (X or Wayland) rather than writing files.
std::string optionWithoutEffect(const Options& options, bool onDisplay);

} // namespace saverhost

#endif

// XScreenSaver's command lines as saverhost's: single dashes, the add-on's options as --set.
#ifndef SAVERHOST_XSCREENSAVER_ARGS_H
#define SAVERHOST_XSCREENSAVER_ARGS_H

#include <string>
#include <vector>

namespace saverhost {

struct OptionFile;

// A command line as the host's parser takes it, or the mistake that stopped its translation.
struct XScreenSaverArgs {
	std::vector<std::string> args;
	std::string mistake;
};

// The line as the host's parser takes it: XScreenSaver's single-dash forms made double-dash, the
// add-on's own options (for run and preview) made the --set NAME=VALUE they stand for, and run
// put in when XScreenSaver's options come without a command.
XScreenSaverArgs translateXScreenSaverArgs(
	int argc, const char* const* argv, const OptionFile* addOnOptions);

// What the add-on's option file adds to a command's help.
std::string addOnOptionsHelp(const OptionFile& file);

} // namespace saverhost

#endif

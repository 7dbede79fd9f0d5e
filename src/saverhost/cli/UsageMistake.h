// Usage mistakes said in the person's words.
#ifndef SAVERHOST_USAGE_MISTAKE_H
#define SAVERHOST_USAGE_MISTAKE_H

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace saverhost {

// What went wrong in the person's words: the first word on the line that no command or option
// takes, with the name that was likely meant (among the host's options and, for run and
// preview, the add-on's, by their names without dashes), else the option library's finding
// reworded.
std::string explainMistake(const CLI::ParseError& error, const std::vector<std::string>& args,
	const std::vector<std::string>& addOnOptions = {});

} // namespace saverhost

#endif

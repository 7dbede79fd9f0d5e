// The programs: list of an ~/.xscreensaver file, read and added to as text, every other byte of
// the file left as it is.
#ifndef SAVERHOST_PROGRAMS_LIST_H
#define SAVERHOST_PROGRAMS_LIST_H

#include <optional>
#include <string>
#include <string_view>

namespace saverhost {

// Where the programs: resource lies: from the start of its first line to the end of its last,
// the lines that end in a backslash going on to the next. Its value is one entry after another,
// each ended by a literal \n: [-] [VISUAL:] ["LABEL"] COMMAND.
struct ProgramsList {
	size_t begin = 0;
	size_t end = 0; // before the last line's newline, if any
};

// The resource in the file's text; nothing when the file has none.
std::optional<ProgramsList> findProgramsList(std::string_view text);

// Whether an entry's command (enabled or not) runs the program: its first word, or the file
// name of a path.
bool listsProgram(std::string_view text, const ProgramsList& list, const std::string& program);

// The text with entry (such as "Kiv Tunnel"  kiv-tunnel --root \n) as the list's last: a value
// that ends on a blank continued line takes it before that line; else the last line is
// continued onto it.
std::string withEntryAdded(
	std::string_view text, const ProgramsList& list, const std::string& entry);

} // namespace saverhost

#endif

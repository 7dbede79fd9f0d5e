// Plain text set as roff for the manual pages: escapes, sentences and option entries.
#ifndef SAVERHOST_ROFF_H
#define SAVERHOST_ROFF_H

#include <string>
#include <string_view>
#include <vector>

namespace saverhost {

// Running text as roff shows it literally: backslashes and hyphens escaped (a hyphen as the
// minus that man keeps typed as '-'), a line that would start with a control character guarded.
std::string roffText(std::string_view plain);

// The text as a sentence: its first letter capital, a full stop at the end unless it has one.
std::string sentence(std::string_view plain);

// An indented entry: the head line in bold, each value name after it in italics, then the text
// (already roff) below.
std::string roffEntry(
	const std::vector<std::string>& names, std::string_view valueName, std::string_view roffBody);

} // namespace saverhost

#endif

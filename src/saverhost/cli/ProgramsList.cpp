// The programs: list of an ~/.xscreensaver file, as text.
#include "cli/ProgramsList.h"

#include <filesystem>
#include <vector>

namespace saverhost {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kResource = "programs:";

// A line that ends in an odd number of backslashes goes on to the next; an even number is
// escaped backslashes.
bool
continues(std::string_view line)
{
	size_t backslashes = 0;
	while (backslashes < line.size() && line[line.size() - 1 - backslashes] == '\\')
		backslashes++;
	return backslashes % 2 == 1;
}

std::string_view
trimmed(std::string_view text)
{
	const size_t first = text.find_first_not_of(kBlanks);
	if (first == std::string_view::npos)
		return {};
	return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The list's value, its lines joined without their continuing backslashes.
std::string
valueOf(std::string_view text, const ProgramsList& list)
{
	std::string value;
	std::string_view rest = text.substr(list.begin, list.end - list.begin);
	rest.remove_prefix(rest.find(kResource) + kResource.size());
	while (!rest.empty()) {
		const size_t newline = rest.find('\n');
		std::string_view line = rest.substr(0, newline);
		if (continues(line))
			line.remove_suffix(1);
		value += line;
		rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
	}
	return value;
}

// The command's first word of one entry: past a leading '-' (turned off), a visual such as GL:
// and a label in quotes.
std::string_view
programOf(std::string_view entry)
{
	entry = trimmed(entry);
	if (!entry.empty() && entry[0] == '-')
		entry = trimmed(entry.substr(1));
	const std::string_view first = entry.substr(0, entry.find_first_of(kBlanks));
	if (!first.empty() && first[0] != '"' && first.back() == ':')
		entry = trimmed(entry.substr(first.size()));
	if (!entry.empty() && entry[0] == '"') {
		const size_t closing = entry.find('"', 1);
		entry = closing == std::string_view::npos ? std::string_view()
												  : trimmed(entry.substr(closing + 1));
	}
	return entry.substr(0, entry.find_first_of(kBlanks));
}

} // namespace

std::optional<ProgramsList>
findProgramsList(std::string_view text)
{
	bool continued = false;
	size_t start = 0;
	std::optional<ProgramsList> found;
	while (start < text.size()) {
		const size_t newline = text.find('\n', start);
		const size_t lineEnd = newline == std::string_view::npos ? text.size() : newline;
		const std::string_view line = text.substr(start, lineEnd - start);
		if (!found && !continued) {
			const size_t first = line.find_first_not_of(kBlanks);
			if (first != std::string_view::npos && line.substr(first).starts_with(kResource))
				found = ProgramsList{start, lineEnd};
		}
		continued = continues(line);
		if (found) {
			found->end = lineEnd;
			if (!continued)
				return found;
		}
		start = lineEnd + 1;
	}
	return found;
}

bool
listsProgram(std::string_view text, const ProgramsList& list, const std::string& program)
{
	const std::string value = valueOf(text, list);
	std::string_view rest = value;
	while (!rest.empty()) {
		const size_t end = rest.find("\\n");
		const std::string_view word = programOf(rest.substr(0, end));
		if (!word.empty() && std::filesystem::path(word).filename() == program)
			return true;
		rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
	}
	return false;
}

std::string
withEntryAdded(std::string_view text, const ProgramsList& list, const std::string& entry)
{
	const size_t lastNewline = text.rfind('\n', list.end == 0 ? 0 : list.end - 1);
	const size_t lastStart = lastNewline == std::string_view::npos || lastNewline < list.begin
		? list.begin
		: lastNewline + 1;
	const std::string_view lastLine = text.substr(lastStart, list.end - lastStart);
	std::string result(text);
	if (lastStart > list.begin && trimmed(lastLine).empty()) {
		// The value ends on a blank line after its last entry's \n\, as XScreenSaver writes it.
		result.insert(lastStart, "  " + entry + "\\\n");
		return result;
	}
	std::string insert;
	if (continues(lastLine)) {
		insert = "\n";
	} else {
		const std::string value(trimmed(valueOf(text, list)));
		if (value.empty())
			insert = " ";
		else if (!value.ends_with("\\n"))
			insert = " \\n";
		insert += "\\\n";
	}
	result.insert(list.end, insert + "  " + entry);
	return result;
}

} // namespace saverhost

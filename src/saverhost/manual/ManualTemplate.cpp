// A manual page's template filled with its generated parts.
#include "manual/ManualTemplate.h"

#include "support/Failure.h"

#include <set>

namespace saverhost {

// Copies the template line by line, puts a part in place of each marker line, and notes the names
// used so that a second pass finds the parts no line asked for.
std::string
fillTemplate(std::string_view text, const ManualParts& parts, std::string_view name)
{
	std::string page;
	std::set<std::string> used;
	size_t lineNumber = 0;
	for (size_t start = 0; start < text.size();) {
		// A last line without a newline ends at the text's size, since find then gives npos.
		const size_t end = std::min(text.find('\n', start), text.size());
		const std::string_view line = text.substr(start, end - start);
		start = end + 1;
		lineNumber++;
		// "@@" is too short for a marker and stays ordinary text.
		if (line.size() < 3 || line.front() != '@' || line.back() != '@') {
			page.append(line).append("\n");
			continue;
		}
		const std::string marker(line.substr(1, line.size() - 2));
		const auto part = parts.find(marker);
		if (part == parts.end())
			throw Failure(std::string(name) + ": line " + std::to_string(lineNumber)
				+ ": no generated part " + std::string(line));
		// No newline is added here: a part ends its own last line.
		page += part->second;
		used.insert(marker);
	}
	for (const auto& [marker, part] : parts)
		if (!used.contains(marker))
			throw Failure(std::string(name) + ": no line @" + marker + "@ for its generated part");
	return page;
}

} // namespace saverhost

// Plain text set as roff for the manual pages.
#include "manual/Roff.h"

#include <cctype>

namespace saverhost {

std::string
roffText(std::string_view plain)
{
	std::string roff;
	bool lineStart = true;
	for (const char c : plain) {
		// A '.' or '\'' that opens a line would be read as a request.
		if (lineStart && (c == '.' || c == '\''))
			roff += "\\&";
		if (c == '\\')
			roff += "\\e";
		else if (c == '-')
			roff += "\\-";
		else
			roff += c;
		lineStart = c == '\n';
	}
	return roff;
}

std::string
sentence(std::string_view plain)
{
	std::string text(plain);
	if (text.empty())
		return text;
	text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
	const char last = text.back();
	if (last != '.' && last != '!' && last != '?')
		text += '.';
	return text;
}

std::string
roffEntry(
	const std::vector<std::string>& names, std::string_view valueName, std::string_view roffBody)
{
	std::string head;
	for (const std::string& name : names)
		head += (head.empty() ? "" : ", ") + std::string("\\fB") + roffText(name) + "\\fR";
	if (!valueName.empty())
		head += " \\fI" + roffText(valueName) + "\\fR";
	return ".TP\n" + head + "\n" + std::string(roffBody) + "\n";
}

} // namespace saverhost

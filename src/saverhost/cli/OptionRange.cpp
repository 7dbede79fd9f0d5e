// Number options kept within the range their option file gives.
#include "cli/OptionRange.h"

#include "support/TextNumbers.h"

#include <optional>

namespace saverhost {

namespace {

// The bounds the file gives, as numbers; a bound that is not a number bounds nothing.
std::optional<double>
boundOf(const std::string& text)
{
	return text.empty() ? std::nullopt : numberIn<double>(text);
}

} // namespace

std::string
outsideRange(const AddOnOption& option, double given, const std::string& value)
{
	// The settings dialog offers only the file's range; the command line takes no more.
	const std::optional<double> low = boundOf(option.low);
	const std::optional<double> high = boundOf(option.high);
	if ((!low || given >= *low) && (!high || given <= *high))
		return "";
	const std::string kind = option.wholeNumber ? "a whole number" : "a number";
	const std::string range = low && high ? " from " + option.low + " to " + option.high
		: low                             ? " of at least " + option.low
										  : " of at most " + option.high;
	return "expected " + kind + range + ", not '" + value + "'";
}

} // namespace saverhost

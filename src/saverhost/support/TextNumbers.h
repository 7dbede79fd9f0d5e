// A number read from a whole text with from_chars, or nothing when the text is anything more.
#ifndef SAVERHOST_TEXT_NUMBERS_H
#define SAVERHOST_TEXT_NUMBERS_H

#include <charconv>
#include <optional>
#include <string_view>

namespace saverhost {

// The number the whole text spells, in the type's range; nothing for an empty text, a text with
// anything before or after the number, or a number the type cannot hold.
template <class Number>
std::optional<Number>
numberIn(std::string_view text)
{
	Number value{};
	const char* end = text.data() + text.size();
	const auto parsed = std::from_chars(text.data(), end, value);
	if (text.empty() || parsed.ec != std::errc() || parsed.ptr != end)
		return std::nullopt;
	return value;
}

} // namespace saverhost

#endif

// The name a mistyped word most likely meant, among the ones the program knows.
#ifndef SAVERHOST_SUGGESTION_H
#define SAVERHOST_SUGGESTION_H

#include <optional>
#include <string>
#include <vector>

namespace saverhost {

// The candidate a mistyped word most likely meant: the nearest by edit distance (a letter left
// out, added, changed or two swapped), when few enough letters differ, or the one it begins.
std::optional<std::string> closestName(
	const std::string& word, const std::vector<std::string>& candidates);

} // namespace saverhost

#endif

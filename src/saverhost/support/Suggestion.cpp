// The likeliest intended name by edit distance, adjacent swaps counted as one.
#include "support/Suggestion.h"

#include <algorithm>

namespace saverhost {

namespace {

// Optimal string alignment: Levenshtein with adjacent transpositions.
size_t
editDistance(const std::string& a, const std::string& b)
{
	std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
	for (size_t i = 0; i <= a.size(); i++)
		d[i][0] = i;
	for (size_t j = 0; j <= b.size(); j++)
		d[0][j] = j;
	for (size_t i = 1; i <= a.size(); i++) {
		for (size_t j = 1; j <= b.size(); j++) {
			const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
			d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
			if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
				d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
		}
	}
	return d[a.size()][b.size()];
}

} // namespace

std::optional<std::string>
closestName(const std::string& word, const std::vector<std::string>& candidates)
{
	// One slip in a short word, two in a longer one; more is another word.
	const size_t allowed = word.size() <= 4 ? 1 : 2;
	std::optional<std::string> best;
	size_t bestDistance = allowed + 1;
	for (const std::string& candidate : candidates) {
		size_t distance = editDistance(word, candidate);
		if (word.size() >= 3 && candidate.rfind(word, 0) == 0)
			distance = std::min<size_t>(distance, 1);
		if (distance < bestDistance) {
			best = candidate;
			bestDistance = distance;
		}
	}
	return best;
}

} // namespace saverhost

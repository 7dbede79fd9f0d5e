// The tunnel read straight from its definitions, slow and plain, for the tests and the
// benchmark to hold the effect against. It uses nothing of the effect's own code.
#ifndef TUNNEL_TESTS_TUNNEL_ORACLE_H
#define TUNNEL_TESTS_TUNNEL_ORACLE_H

#include "Geometry.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace tunnel::test {

struct LiteralTables {
	std::vector<int32_t> angle;
	std::vector<int32_t> depth;
};

// The tables pixel by pixel, one atan2 and one square root each, in the order the definition
// states them, into R * H entries each.
void fillLiteralTables(Geometry g, int32_t* angle, int32_t* depth);
LiteralTables literalTables(Geometry g);

// (R * (depth + frames * speed) + angle + frames * turnStep) mod N, in exact arithmetic.
int64_t exactSourceIndex(
	Geometry g, int32_t angle, int32_t depth, int64_t frames, int32_t turnStep, int32_t speed);

// Per pixel, the source index it shows after `frames` frames, from the literal tables.
std::vector<int64_t> literalSources(Geometry g, int64_t frames, int32_t turnStep, int32_t speed);

// One frame as the loop reads at first sight: a 64-bit index and remainder per pixel, both
// tables advanced in place (wrapping as unsigned sums do), the speed loaded for every pixel.
template <typename Pixel>
void
literalFrame(Geometry g, const Pixel* src, Pixel* dst, int32_t* angle, int32_t* depth,
	int32_t turnStep, const std::atomic<int32_t>& speed)
{
	const int64_t count = int64_t(g.rowPixels) * g.height;
	for (int64_t k = 0; k < count; k++) {
		int64_t source = int64_t(g.rowPixels) * depth[k] + angle[k];
		source %= count;
		if (source < 0)
			source += count;
		dst[k] = src[source];
		angle[k] = int32_t(uint32_t(angle[k]) + uint32_t(turnStep));
		depth[k] = int32_t(uint32_t(depth[k]) + uint32_t(speed.load(std::memory_order_relaxed)));
	}
}

} // namespace tunnel::test

#endif

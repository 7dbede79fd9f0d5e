#ifndef TUNNEL_TESTS_TUNNEL_ORACLE_H
#define TUNNEL_TESTS_TUNNEL_ORACLE_H

// Independent readings of the effect's definitions, for the tests to compare against.
#include "Geometry.h"

#include <cstdint>
#include <vector>

namespace tunnel::test {

struct LiteralTables {
	std::vector<int32_t> angle;
	std::vector<int32_t> depth;
};

// The tables pixel by pixel, one atan2 and one square root each, in the order the definition
// states them.
LiteralTables literalTables(Geometry g);

// (R * (depth + frames * speed) + angle + frames * turnStep) mod N, in exact arithmetic.
int64_t exactSourceIndex(
	Geometry g, int32_t angle, int32_t depth, int64_t frames, int32_t turnStep, int32_t speed);

} // namespace tunnel::test

#endif

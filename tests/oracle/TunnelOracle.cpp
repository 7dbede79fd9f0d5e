// The literal tables by atan2 and sqrt per pixel, and each pixel's source in exact arithmetic.
#include "TunnelOracle.h"

#include <cmath>

namespace tunnel::test {

void
fillLiteralTables(Geometry g, int32_t* angleTable, int32_t* depthTable)
{
	const int32_t R = g.rowPixels;
	const int32_t H = g.height;
	const int32_t cx = R >> 1;
	const int32_t cy = H >> 1;
	for (int32_t i = 0; i < H; i++) {
		for (int32_t j = 0; j < R; j++) {
			const int32_t x = j - cx;
			const int32_t y = i - cy;
			// The centre pixel has no direction, so it gets a fixed angle of 1 radian instead of
			// whatever atan2(0, 0) gives.
			const double angle = (x == 0 && y == 0) ? 1.0 : std::atan2(double(y), double(x));
			double distance = std::sqrt(double(x * x + y * y));
			// Keeps the division below finite; the centre then gets the same depth as a pixel one
			// step away.
			if (distance == 0.0)
				distance = 1.0;
			double depth = H / distance;
			depth = depth * 16.0;
			// The test follows the scaling by 16: with R = 64, H = 48 and distance 1, 768 exceeds
			// 64 and becomes 153.6, stored as 24 + 153 = 177.
			if (depth > R)
				depth = depth / 5.0;
			const size_t k = size_t(i) * size_t(R) + size_t(j);
			depthTable[k] = cy + int32_t(depth);
			// The cast truncates towards zero. Entries can be negative or reach cx + R, so readers
			// must wrap them.
			angleTable[k] = cx + int32_t(angle / 3.141592653589793 * R);
		}
	}
}

LiteralTables
literalTables(Geometry g)
{
	LiteralTables tables;
	tables.angle.resize(size_t(g.rowPixels) * size_t(g.height));
	tables.depth.resize(tables.angle.size());
	fillLiteralTables(g, tables.angle.data(), tables.depth.data());
	return tables;
}

namespace {

// The % operator keeps the dividend's sign, so -3 mod 8 comes out as -3 and is lifted to 5. The
// modulus must be positive.
int64_t
nonNegativeMod(int64_t value, int64_t modulus)
{
	const int64_t remainder = value % modulus;
	return remainder < 0 ? remainder + modulus : remainder;
}

} // namespace

int64_t
exactSourceIndex(
	Geometry g, int32_t angle, int32_t depth, int64_t frames, int32_t turnStep, int32_t speed)
{
	// Every product below stays under 2^62: R, H and N are below 2^31, frames is reduced first.
	const int64_t count = int64_t(g.rowPixels) * g.height;
	const int64_t start
		= nonNegativeMod(int64_t(g.rowPixels) * depth, count) + nonNegativeMod(angle, count);
	// One frame's move as a single index step. With R = 4, H = 2, speed 1 and turnStep -1 it is 3;
	// from depth 3 and angle -1, start is 4 + 7 = 11, five frames travel 15 mod 8 = 7, and the
	// result is 18 mod 8 = 2.
	const int64_t step = nonNegativeMod(int64_t(g.rowPixels) * speed + turnStep, count);
	const int64_t travel = nonNegativeMod(nonNegativeMod(frames, count) * step, count);
	return (start + travel) % count;
}

std::vector<int64_t>
literalSources(Geometry g, int64_t frames, int32_t turnStep, int32_t speed)
{
	const LiteralTables tables = literalTables(g);
	std::vector<int64_t> sources(tables.angle.size());
	for (size_t k = 0; k < sources.size(); k++)
		sources[k] = exactSourceIndex(g, tables.angle[k], tables.depth[k], frames, turnStep, speed);
	return sources;
}

} // namespace tunnel::test

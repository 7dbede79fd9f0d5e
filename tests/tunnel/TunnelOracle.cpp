/*
 * Works out the values the tests compare with: the two tables pixel by pixel in double precision,
 * and the source index of one pixel in a given frame directly from the frame number. Nothing is
 * carried over between calls, so an error cannot build up over a long run.
 */
#include "TunnelOracle.h"

#include <cmath>

namespace tunnel::test {

LiteralTables
literalTables(Geometry g)
{
	const int32_t R = g.rowPixels;
	const int32_t H = g.height;
	const int32_t cx = R >> 1;
	const int32_t cy = H >> 1;
	LiteralTables tables;
	tables.angle.resize(size_t(R) * size_t(H));
	tables.depth.resize(tables.angle.size());
	for (int32_t i = 0; i < H; i++) {
		for (int32_t j = 0; j < R; j++) {
			const int32_t x = j - cx;
			const int32_t y = i - cy;
			const double angle = (x == 0 && y == 0) ? 1.0 : std::atan2(double(y), double(x));
			// The squares are summed in 32 bits before the conversion, so g must be a size that
			// fits.
			double distance = std::sqrt(double(x * x + y * y));
			if (distance == 0.0)
				distance = 1.0;
			double depth = H / distance;
			depth = depth * 16.0;
			if (depth > R)
				depth = depth / 5.0;
			const size_t k = size_t(i) * size_t(R) + size_t(j);
			tables.depth[k] = cy + int32_t(depth);
			tables.angle[k] = cx + int32_t(angle / 3.141592653589793 * R);
		}
	}
	return tables;
}

namespace {

int64_t
nonNegativeMod(int64_t value, int64_t modulus)
{
	// % keeps the sign of the value: -2 mod 32 leaves -2, which becomes 30.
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
	const int64_t step = nonNegativeMod(int64_t(g.rowPixels) * speed + turnStep, count);
	const int64_t travel = nonNegativeMod(nonNegativeMod(frames, count) * step, count);
	// Both parts are non-negative by now, so a plain % is enough; count must not be 0.
	return (start + travel) % count;
}

} // namespace tunnel::test

// The start tables: worked examples, 45-degree directions, the literal loop matched, refusals.
#include "Tables.h"
#include "TunnelExamples.h"
#include "TunnelOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tunnel {
namespace {

struct Tables {
	std::vector<int32_t> angle;
	std::vector<int32_t> depth;
};

Tables
makeAll(Geometry g)
{
	// The vectors are sized before makeTables can refuse anything, so g must be a size that fits.
	Tables tables{
		std::vector<int32_t>(size_t(pixelCount(g))), std::vector<int32_t>(size_t(pixelCount(g)))};
	// EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that
	// returns void.
	EXPECT_TRUE(makeTables(g, tables.angle.data(), tables.depth.data()));
	return tables;
}

// The first entry where two tables part, so that a failure names one pixel, not millions.
::testing::AssertionResult
sameTable(const char* what, Geometry g, const std::vector<int32_t>& actual,
	const std::vector<int32_t>& expected)
{
	// This form of mismatch reads as many expected entries as there are actual ones, so expected
	// must not be shorter.
	const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin());
	if (a == actual.end())
		return ::testing::AssertionSuccess();
	// An empty table has already returned as equal, so the divisions by rowPixels below do not
	// meet a zero width.
	const auto k = a - actual.begin();
	return ::testing::AssertionFailure()
		<< what << " of " << g.rowPixels << " x " << g.height << " at row " << k / g.rowPixels
		<< ", column " << k % g.rowPixels << ": " << *a << ", literal loop " << *e;
}

TEST(tunnelTables, EightByFourExample)
{
	const Tables tables = makeAll({8, 4});
	EXPECT_EQ(tables.angle, test::kEightByFourAngle);
	EXPECT_EQ(tables.depth, test::kEightByFourDepth);
}

TEST(tunnelTables, TellingPixelsOf640x480)
{
	const Tables tables = makeAll({640, 480});
	for (const test::TellingPixel& p : test::kTellingPixels640x480) {
		const size_t k = size_t(p.row) * 640 + size_t(p.column);
		EXPECT_EQ(tables.angle[k], p.angle) << p.what;
		EXPECT_EQ(tables.depth[k], p.depth) << p.what;
	}
	const auto [minAngle, maxAngle] = std::minmax_element(tables.angle.begin(), tables.angle.end());
	const auto [minDepth, maxDepth] = std::minmax_element(tables.depth.begin(), tables.depth.end());
	// An angle of exactly pi gives 320 + 640 = 960, but -pi itself does not occur: the nearest
	// direction, x = -320 and y = -1, gives -639.36, cut to -639, and 320 - 639 = -319.
	EXPECT_EQ(*minAngle, -319);
	EXPECT_EQ(*maxAngle, 960);
	// The corner is 400 pixels from the centre: 480 / 400 x 16 = 19.2, so 240 + 19. At distance 1
	// the depth 7680 is divided to 1536, so 240 + 1536.
	EXPECT_EQ(*minDepth, 259);
	EXPECT_EQ(*maxDepth, 1776);
}

TEST(tunnelTables, FortyFiveDegreeDirectionsGiveExactFractionsOfR)
{
	// Along the eight directions angle / pi is exactly 0, +-1/4, +-1/2, +-3/4 or 1, so the term is
	// that fraction of R truncated toward zero; R = 30 and 33 make the truncation show.
	for (const Geometry g : {Geometry{64, 48}, Geometry{30, 20}, Geometry{33, 21}}) {
		const Tables tables = makeAll(g);
		const int32_t R = g.rowPixels;
		const int32_t cx = R >> 1;
		const int32_t cy = g.height >> 1;
		// One less than cy keeps all eight points inside the picture: on 33 x 21 they span columns
		// 7 to 25 and rows 1 to 19.
		const int32_t d = cy - 1;
		const struct {
			int32_t x, y, term;
		} directions[] = {
			{d, 0, 0},
			{d, d, R / 4},
			{0, d, R / 2},
			{-d, d, 3 * R / 4},
			{-d, 0, R},
			{-d, -d, -(3 * R / 4)},
			{0, -d, -(R / 2)},
			{d, -d, -(R / 4)},
		};
		for (const auto& dir : directions) {
			const size_t k = size_t(cy + dir.y) * size_t(R) + size_t(cx + dir.x);
			// The term is cut before cx is added: for R = 30, up and to the right gives 15 - 7 =
			// 8, whereas cutting 15 - 7.5 would give 7.
			EXPECT_EQ(tables.angle[k], cx + dir.term)
				<< R << " x " << g.height << " at x = " << dir.x << ", y = " << dir.y;
		}
	}
}

TEST(tunnelTables, EqualTheLiteralLoopEntryForEntry)
{
	// Odd and even sizes, one row, one column, a picture without the divided disc (16 H <= R),
	// tall and wide strips, and the screens the effect meets.
	const Geometry sizes[] = {
		{1, 1},
		{2, 1},
		{1, 2},
		{2, 2},
		{3, 3},
		{1, 9},
		{9, 1},
		{300, 1},
		{1, 300},
		{8, 4},
		{5, 7},
		{31, 17},
		{64, 48},
		{97, 3},
		{2000, 100},
		{4000, 20},
		{333, 2001},
		{640, 480},
		{641, 479},
		{1023, 767},
		{1366, 768},
		{1920, 1080},
		{2561, 1441},
		{3840, 2160},
	};
	// Depth is divided only at distances below 16 H / R: under 12 pixels on 640 x 480, but under
	// 0.08 on 4000 x 20, which even the centre's distance of 1 exceeds.
	for (const Geometry g : sizes) {
		const Tables tables = makeAll(g);
		const test::LiteralTables literal = test::literalTables(g);
		EXPECT_TRUE(sameTable("angle", g, tables.angle, literal.angle));
		EXPECT_TRUE(sameTable("depth", g, tables.depth, literal.depth));
	}
}

TEST(tunnelTables, EmptyGeometryWritesNothing)
{
	for (const Geometry g : {Geometry{0, 0}, Geometry{0, 4}, Geometry{8, 0}}) {
		std::vector<int32_t> angle(8, 77);
		std::vector<int32_t> depth(8, 77);
		EXPECT_TRUE(makeTables(g, angle.data(), depth.data()));
		EXPECT_EQ(angle, std::vector<int32_t>(8, 77));
		EXPECT_EQ(depth, std::vector<int32_t>(8, 77));
		// With no pixels to write, null tables are accepted, unlike in the 8 x 4 case further
		// down.
		EXPECT_TRUE(makeTables(g, nullptr, nullptr));
	}
}

TEST(tunnelTables, GeometryThatDoesNotFitIsRefusedUntouched)
{
	// R * H passes 2^31 - 1; R * H fits but the corner's x * x does not; negative sizes.
	for (const Geometry g :
		{Geometry{65536, 32768}, Geometry{100000, 1}, Geometry{-8, 4}, Geometry{8, -4}}) {
		// Eight entries are far fewer than 65536 x 32768 would need, so the refusal has to come
		// before the first write.
		std::vector<int32_t> angle(8, 77);
		std::vector<int32_t> depth(8, 77);
		EXPECT_FALSE(makeTables(g, angle.data(), depth.data()));
		EXPECT_EQ(angle, std::vector<int32_t>(8, 77));
		EXPECT_EQ(depth, std::vector<int32_t>(8, 77));
	}
}

TEST(tunnelTables, MissingTableIsRefused)
{
	// 32 entries are just what 8 x 4 needs, which leaves the null pointer as the only ground for
	// refusal. The table that is present must not be filled either.
	std::vector<int32_t> table(32, 77);
	EXPECT_FALSE(makeTables({8, 4}, table.data(), nullptr));
	EXPECT_FALSE(makeTables({8, 4}, nullptr, table.data()));
	EXPECT_EQ(table, std::vector<int32_t>(32, 77));
}

} // namespace
} // namespace tunnel

// The fold: the worked examples' first-frame indices, remainders of any entries, empty geometry.
#include "Fold.h"
#include "Tables.h"
#include "TunnelExamples.h"
#include "TunnelOracle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace tunnel {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// foldTables writes the source indices over the angles, so the returned vector holds indices, not
// angles. The depths are only input to the fold and are dropped here.
std::vector<int32_t>
foldedTable(Geometry g)
{
	std::vector<int32_t> angle(size_t(pixelCount(g)));
	std::vector<int32_t> depth(angle.size());
	makeTables(g, angle.data(), depth.data());
	foldTables(g, angle.data(), depth.data());
	return angle;
}

TEST(tunnelFold, EightByFourFirstFrameIndexes)
{
	EXPECT_EQ(foldedTable({8, 4}), test::kEightByFourFirstFrame);
}

TEST(tunnelFold, TellingPixelsOf640x480)
{
	const std::vector<int32_t> index = foldedTable({640, 480});
	for (const test::TellingPixel& p : test::kTellingPixels640x480)
		EXPECT_EQ(index[size_t(p.row) * 640 + size_t(p.column)], p.firstFrame) << p.what;
}

TEST(tunnelFold, AnyEntriesGiveTheNonNegativeRemainder)
{
	// Entries far outside what makeTables writes: negative, beyond 32 N, and the int32 extremes,
	// where R * depth alone needs 62 bits.
	const Geometry g{7, 5};
	std::vector<int32_t> angle = {0, -1, 34, 35, 36, kMin, kMax, kMin, kMax, 1000, -1000, 0, 5};
	std::vector<int32_t> depth = {0, 0, 0, 0, 0, kMin, kMax, kMax, kMin, -3, 3, 160, 159};
	// foldTables is given no length and goes by the geometry, so both vectors must hold 7 x 5 = 35
	// entries. The 13 listed pairs are filled up with 22 of angle 2, depth 1.
	depth.resize(35, 1);
	angle.resize(35, 2);
	// The fold overwrites angle, and the check below still needs the entries it started from. With
	// N = 35 and depth 0, for instance, -1 must become 34 and 35 must become 0.
	const std::vector<int32_t> original = angle;
	const std::vector<int32_t> depthBefore = depth;
	foldTables(g, angle.data(), depth.data());
	for (size_t k = 0; k < angle.size(); k++)
		EXPECT_EQ(angle[k], test::exactSourceIndex(g, original[k], depth[k], 0, 0, 0))
			<< "angle " << original[k] << ", depth " << depth[k];
	EXPECT_EQ(depth, depthBefore);
}

TEST(tunnelFold, EmptyOrUnfittingGeometryLeavesTablesAlone)
{
	// The last size has 100000 pixels but the vectors hold 8 entries, so the fold has to turn it
	// down before it touches an entry.
	for (const Geometry g : {Geometry{0, 4}, Geometry{8, 0}, Geometry{100000, 1}}) {
		std::vector<int32_t> angle(8, -5);
		const std::vector<int32_t> depth(8, 3);
		foldTables(g, angle.data(), depth.data());
		EXPECT_EQ(angle, std::vector<int32_t>(8, -5));
	}
	// Here the geometry is good and the vector has its full 32 entries, so the null depth table
	// alone must stop the fold.
	std::vector<int32_t> angle(32, -5);
	foldTables({8, 4}, angle.data(), nullptr);
	EXPECT_EQ(angle, std::vector<int32_t>(32, -5));
}

} // namespace
} // namespace tunnel

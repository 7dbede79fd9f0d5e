// Which sizes fit int32, the pixel count of those that do, and the centre's rounding.
#include "Geometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tunnel {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

struct FitCase {
	Geometry g;
	bool fits;
	const char* why;
};

TEST(tunnelGeometry, FitsOnlyWhereEveryTableQuantityFitsInt32)
{
	// A size with pixels must keep both R * H and the corner's cx * cx + cy * cy within 2^31 - 1,
	// where cx and cy are half the size rounded down. The cases sit close to each limit: 92680
	// gives cx = 46340 and fits, 92682 gives 46341 and does not. A size with a zero side fits
	// however long the other side is.
	const FitCase cases[] = {
		{{640, 480}, true, "a small screen"},
		{{3840, 2160}, true, "a 4K screen"},
		{{1, 1}, true, "a single pixel"},
		{{0, 0}, true, "no pixels"},
		{{0, 480}, true, "no columns"},
		{{640, 0}, true, "no rows"},
		{{kMax, 0}, true, "no rows, so no pixel offsets to square"},
		{{-1, 480}, false, "negative row pixels"},
		{{640, -1}, false, "negative height"},
		{{65536, 32768}, false, "R * H is exactly 2^31"},
		{{46341, 46341}, false, "R * H passes 2^31 - 1"},
		{{100000, 1}, false, "R * H fits, but cx * cx = 2.5e9 does not"},
		{{92682, 2}, false, "cx = 46341, whose square passes 2^31 - 1"},
		{{92680, 3}, true, "cx * cx + cy * cy = 46340^2 + 1 still fits"},
		{{2, 92682}, false, "cy = 46341, whose square passes 2^31 - 1"},
		{{200, 10000000}, false, "a tall strip: R * H fits, cy * cy does not"},
	};
	for (const FitCase& c : cases)
		EXPECT_EQ(fits(c.g), c.fits) << c.g.rowPixels << " x " << c.g.height << ": " << c.why;
}

TEST(tunnelGeometry, PixelCountIsRTimesHForFittingSizes)
{
	EXPECT_EQ(pixelCount({8, 4}), 32);
	EXPECT_EQ(pixelCount({640, 480}), 307200);
	EXPECT_EQ(pixelCount({3840, 2160}), 8294400);
	EXPECT_EQ(pixelCount({0, 480}), 0);
	EXPECT_EQ(pixelCount({92680, 3}), 278040);
}

TEST(tunnelGeometry, CentreRoundsHalvesDown)
{
	// An even size has no middle pixel: of 8 columns, column 4 is the centre, with four to its
	// left and three to its right. An odd 7 gives 3, with three on each side.
	EXPECT_EQ(centreColumn({8, 4}), 4);
	EXPECT_EQ(centreRow({8, 4}), 2);
	EXPECT_EQ(centreColumn({7, 5}), 3);
	EXPECT_EQ(centreRow({7, 5}), 2);
	EXPECT_EQ(centreColumn({1, 1}), 0);
}

} // namespace
} // namespace tunnel

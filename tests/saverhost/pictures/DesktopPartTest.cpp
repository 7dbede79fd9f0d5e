// A monitor's part of the desktop: copied exactly at its size, scaled keeping colours and edges.
#include "pictures/DesktopPart.h"

#include <gtest/gtest.h>

namespace saverhost {
namespace {

constexpr uint32_t kRed = 0xff0000;
constexpr uint32_t kBlue = 0x0000ff;

// 8 x 4: the left half red, the right half blue.
host::PixelBuffer
halves()
{
	host::PixelBuffer picture = makePicture(8, 4, kBlue);
	fillRect(picture, 0, 0, 4, 4, kRed);
	return picture;
}

bool
allOf(const host::PixelBuffer& picture, int32_t left, int32_t right, uint32_t color)
{
	for (int32_t y = 0; y < picture.Height(); y++)
		for (int32_t x = left; x < right; x++)
			if ((picture.Pixel32(x, y) & 0xffffff) != color)
				return false;
	return true;
}

TEST(DesktopPartTest, AnAreaAtItsOwnSizeIsCopiedExactly)
{
	host::PixelBuffer desktop = makePicture(4, 3);
	for (int32_t y = 0; y < 3; y++)
		for (int32_t x = 0; x < 4; x++)
			desktop.Row32(y)[x] = rgb32(uint8_t(x * 60), uint8_t(y * 90), 7);
	const host::PixelBuffer part = desktopPart(desktop, {1, 1, 2, 2}, 4, 3, 2, 2);
	ASSERT_EQ(part.Width(), 2);
	ASSERT_EQ(part.Height(), 2);
	for (int32_t y = 0; y < 2; y++)
		for (int32_t x = 0; x < 2; x++)
			EXPECT_EQ(part.Pixel32(x, y), desktop.Pixel32(x + 1, y + 1)) << x << "," << y;
}

// Scaled either way, each half keeps its own colour out to the edges: nothing is blended with
// what lies beyond the picture, and the halves meet where they should.
TEST(DesktopPartTest, ScalingKeepsColoursAndEdges)
{
	const host::PixelBuffer desktop = halves();
	const host::PixelBuffer down = desktopPart(desktop, {0, 0, 8, 4}, 8, 4, 4, 2);
	EXPECT_TRUE(allOf(down, 0, 2, kRed));
	EXPECT_TRUE(allOf(down, 2, 4, kBlue));

	const host::PixelBuffer up = desktopPart(desktop, {0, 0, 8, 4}, 8, 4, 32, 8);
	EXPECT_TRUE(allOf(up, 0, 14, kRed));
	EXPECT_TRUE(allOf(up, 18, 32, kBlue));

	const host::PixelBuffer flat
		= desktopPart(makePicture(5, 3, 0x336699), {0, 0, 5, 3}, 5, 3, 2, 7);
	EXPECT_TRUE(allOf(flat, 0, 2, 0x336699));
}

// The desktop was taken on a screen of 8 x 4 that has shrunk to 4 x 2 since: the right half of
// the new screen shows the right half of the desktop.
TEST(DesktopPartTest, AreasOfAScreenThatChangedSizeMapOntoTheStretchedDesktop)
{
	const host::PixelBuffer desktop = halves();
	EXPECT_TRUE(allOf(desktopPart(desktop, {2, 0, 2, 2}, 4, 2, 2, 2), 0, 2, kBlue));
	EXPECT_TRUE(allOf(desktopPart(desktop, {0, 0, 2, 2}, 4, 2, 3, 3), 0, 3, kRed));
	// Wholly outside the screen: the whole desktop.
	const host::PixelBuffer outside = desktopPart(desktop, {50, 50, 8, 4}, 8, 4, 8, 4);
	for (int32_t y = 0; y < 4; y++)
		for (int32_t x = 0; x < 8; x++)
			EXPECT_EQ(outside.Pixel32(x, y), desktop.Pixel32(x, y));
}

} // namespace
} // namespace saverhost

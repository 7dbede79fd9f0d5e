// The 8-bit palette and the row conversions every 8-, 15-, 16- and 32-bit path goes through.
#include <Screen.h>

#include "Palette.h"
#include "PixelConvert.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Squared distance over red, green and blue; alpha takes no part. Squaring keeps the order of
// distances, so no root is needed to compare two entries. The largest result, 3 * 255 * 255 =
// 195075, fits an int32.
int32
distance2(rgb_color a, rgb_color b)
{
	int32 dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
	return dr * dr + dg * dg + db * db;
}

TEST(Palette, HoldsTheCubeTheGreysAndTheTransparentIndex)
{
	const color_map& map = host::systemColorMap();
	EXPECT_EQ(map.color_list[0], (rgb_color{0, 0, 0, 255}));
	EXPECT_EQ(map.color_list[215], (rgb_color{255, 255, 255, 255}));
	// In the cube an index is 36 * red + 6 * green + blue, with steps of 51 per channel. 36 * 5 =
	// 180 is full red, and 6 * 2 + 3 = 15 is green 102 with blue 153.
	EXPECT_EQ(map.color_list[36 * 5], (rgb_color{255, 0, 0, 255}));
	EXPECT_EQ(map.color_list[6 * 2 + 3], (rgb_color{0, 102, 153, 255}));
	EXPECT_EQ(map.color_list[216], (rgb_color{3, 3, 3, 255}));
	EXPECT_EQ(map.color_list[254], (rgb_color{252, 252, 252, 255}));
	EXPECT_EQ(map.color_list[B_TRANSPARENT_MAGIC_CMAP8], B_TRANSPARENT_COLOR);

	// No entry is wasted on a colour another entry already has.
	std::set<std::tuple<int, int, int>> colors;
	// Stops before 255, the transparent index, whose colour has no full alpha.
	for (int32 index = 0; index < 255; index++) {
		rgb_color color = map.color_list[index];
		EXPECT_EQ(color.alpha, 255);
		colors.insert({color.red, color.green, color.blue});
	}
	EXPECT_EQ(colors.size(), 255u);
}

TEST(Palette, EveryColourFindsItsOwnIndex)
{
	BScreen screen;
	for (int32 index = 0; index < 255; index++) {
		rgb_color color = screen.ColorForIndex(uint8(index));
		// Works only while the entries differ: if two shared a colour, a search could return just
		// one of their indices.
		ASSERT_EQ(screen.IndexForColor(color), index);
		ASSERT_EQ(screen.IndexForColor(color.red, color.green, color.blue), index);
	}
	EXPECT_EQ(screen.IndexForColor(B_TRANSPARENT_COLOR), B_TRANSPARENT_MAGIC_CMAP8);
	// Near colours go to the nearest entry: a dark red to the cube's (51, 0, 0).
	EXPECT_EQ(screen.IndexForColor(60, 2, 1), 36);
}

TEST(Palette, FifteenBitMapGivesANearestEntry)
{
	BScreen screen;
	const color_map* map = screen.ColorMap();
	// Steps of 7 sample 4682 of the 32768 values and still reach both ends, since 32767 = 7 *
	// 4681.
	for (uint32 value = 0; value < 32768; value += 7) {
		// Repeats the top bits below the five given ones, so 31 becomes 255 and 16 becomes 132.
		auto widen = [](uint32 v) { return uint8(v << 3 | v >> 2); };
		rgb_color wanted = {widen(value >> 10), widen(value >> 5 & 31), widen(value & 31), 255};
		uint8 chosen = map->index_map[value];
		ASSERT_NE(chosen, B_TRANSPARENT_MAGIC_CMAP8);
		// Distances are compared, not indices, so either of two equally near entries passes.
		int32 best = distance2(map->color_list[chosen], wanted);
		for (int32 index = 0; index < 255; index++)
			ASSERT_LE(best, distance2(map->color_list[index], wanted)) << value;
	}
	// The inversion of white is black.
	EXPECT_EQ(map->inversion_map[215], 0);
}

// One pixel's bytes in a space and the BGRA value it stands for.
struct OnePixel {
	const char* what;
	color_space space;
	std::vector<uint8> bytes;
	// Alpha is the top byte, then red, green and blue: the B_RGB24 bytes 0x10, 0x20, 0x30 give
	// 0xff302010.
	uint32 bgra;
};

class PixelConversion : public testing::TestWithParam<OnePixel> {};

TEST_P(PixelConversion, ReadsThePixelAndWritesItBack)
{
	const OnePixel& one = GetParam();
	uint32 bgra = 0;
	ASSERT_TRUE(host::rowToBGRA(one.space, one.bytes.data(), &bgra, 1));
	EXPECT_EQ(bgra, one.bgra);

	// Filled with a byte no case uses, so one left unwritten shows as a difference.
	std::vector<uint8> back(one.bytes.size(), 0xcc);
	ASSERT_TRUE(host::rowFromBGRA(one.space, &bgra, back.data(), 1, true));
	EXPECT_EQ(back, one.bytes);
}

INSTANTIATE_TEST_SUITE_P(Spaces, PixelConversion,
	testing::Values(OnePixel{"cmap8_red", B_CMAP8, {180}, 0xffff0000u},
		OnePixel{"cmap8_transparent", B_CMAP8, {255}, 0x00777477u},
		OnePixel{"gray8", B_GRAY8, {128}, 0xff808080u},
		OnePixel{"rgb15_red", B_RGB15, {0x00, 0x7c}, 0xffff0000u},
		OnePixel{"rgba15_clear_blue", B_RGBA15, {0x1f, 0x00}, 0x000000ffu},
		OnePixel{"rgba15_blue", B_RGBA15, {0x1f, 0x80}, 0xff0000ffu},
		OnePixel{"rgb16_green", B_RGB16, {0xe0, 0x07}, 0xff00ff00u},
		OnePixel{"rgb16_big_green", B_RGB16_BIG, {0x07, 0xe0}, 0xff00ff00u},
		OnePixel{"rgb24", B_RGB24, {0x10, 0x20, 0x30}, 0xff302010u},
		OnePixel{"rgb24_big", B_RGB24_BIG, {0x30, 0x20, 0x10}, 0xff302010u},
		OnePixel{"rgb32", B_RGB32, {0x10, 0x20, 0x30, 0xff}, 0xff302010u},
		OnePixel{"rgba32_clear", B_RGBA32, {0x10, 0x20, 0x30, 0x00}, 0x00302010u},
		OnePixel{"rgb32_big", B_RGB32_BIG, {0xff, 0x30, 0x20, 0x10}, 0xff302010u}),
	[](const testing::TestParamInfo<OnePixel>& param) { return std::string(param.param.what); });

TEST(PixelConversion, SixteenAndFifteenBitPixelsSurviveTheRoundTrip)
{
	std::vector<uint16> all(65536);
	for (uint32 value = 0; value < 65536; value++)
		all[value] = uint16(value);
	std::vector<uint32> bgra(all.size());
	std::vector<uint16> back(all.size());

	ASSERT_TRUE(host::rowToBGRA(B_RGB16, all.data(), bgra.data(), 65536));
	ASSERT_TRUE(host::rowFromBGRA(B_RGB16, bgra.data(), back.data(), 65536));
	EXPECT_EQ(back, all);

	// Only 15 bits carry colour here, so the values with bit 15 set are left out.
	ASSERT_TRUE(host::rowToBGRA(B_RGB15, all.data(), bgra.data(), 32768));
	ASSERT_TRUE(host::rowFromBGRA(B_RGB15, bgra.data(), back.data(), 32768));
	EXPECT_TRUE(std::equal(all.begin(), all.begin() + 32768, back.begin()));
}

TEST(PixelConversion, UnsupportedSpacesAreRefusedUntouched)
{
	uint8 bytes[4] = {1, 2, 3, 4};
	uint32 bgra = 0x12345678u;
	// bgra is the output of this call and the input of the next, so one check after both shows
	// that neither changed it.
	EXPECT_FALSE(host::rowToBGRA(B_GRAY1, bytes, &bgra, 1));
	EXPECT_FALSE(host::rowFromBGRA(B_NO_COLOR_SPACE, &bgra, bytes, 1));
	EXPECT_EQ(bgra, 0x12345678u);
	EXPECT_EQ(bytes[0], 1);
}

} // namespace

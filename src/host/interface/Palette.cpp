// The palette and its inverse maps.
#include "Palette.h"

#include <mutex>

namespace host {

namespace {

// Builds the 256-colour palette once, on first use, together with tables that map 15-bit colours
// and inverted entries back to indices. Lookups go through systemColorMap, which makes sure the
// table is complete before anyone reads it. The transparent entry lies outside the nearest-colour
// search, so only an exact request for it yields its index.
color_map gColorMap;
std::once_flag gColorMapBuilt;

int32
distance2(rgb_color a, uint8 red, uint8 green, uint8 blue)
{
	int32 dr = int32(a.red) - red;
	int32 dg = int32(a.green) - green;
	int32 db = int32(a.blue) - blue;
	return dr * dr + dg * dg + db * db;
}

uint8
searchNearest(const rgb_color* colors, uint8 red, uint8 green, uint8 blue)
{
	uint8 best = 0;
	int32 bestDistance = INT32_MAX;
	for (int32 index = 0; index < B_TRANSPARENT_MAGIC_CMAP8; index++) {
		int32 distance = distance2(colors[index], red, green, blue);
		// Strictly less, so among equally near entries the lowest index wins.
		if (distance < bestDistance) {
			bestDistance = distance;
			best = uint8(index);
		}
	}
	return best;
}

// A 5-bit channel widened to 8 bits, the way the 15-bit spaces widen it.
uint8
widen5(uint32 value)
{
	// The top bits are repeated at the bottom so that the full range is reached: 31 becomes 255,
	// 16 becomes 132.
	return uint8(value << 3 | value >> 2);
}

void
buildColorMap()
{
	color_map& map = gColorMap;
	map.id = 0;
	const int32 cubeStep = 255 / (kPaletteCubeLevels - 1);
	for (int32 r = 0; r < kPaletteCubeLevels; r++) {
		for (int32 g = 0; g < kPaletteCubeLevels; g++) {
			for (int32 b = 0; b < kPaletteCubeLevels; b++) {
				int32 index = (r * kPaletteCubeLevels + g) * kPaletteCubeLevels + b;
				map.color_list[index]
					= rgb_color{uint8(r * cubeStep), uint8(g * cubeStep), uint8(b * cubeStep), 255};
			}
		}
	}
	// With 39 greys the levels run from 3 to 252, leaving out pure black and white.
	for (int32 k = 0; k < kPaletteGreyCount; k++) {
		// round((k + 0.5) * 255 / 39) in integers
		uint8 level = uint8(((2 * k + 1) * 255 + kPaletteGreyCount) / (2 * kPaletteGreyCount));
		map.color_list[kPaletteGreyBase + k] = rgb_color{level, level, level, 255};
	}
	map.color_list[B_TRANSPARENT_MAGIC_CMAP8] = B_TRANSPARENT_COLOR;

	// The searches below read color_list, so all its colours must be in place by now.
	for (uint32 value = 0; value < 32768; value++) {
		map.index_map[value] = searchNearest(
			map.color_list, widen5(value >> 10), widen5((value >> 5) & 31), widen5(value & 31));
	}
	for (int32 index = 0; index < 256; index++) {
		rgb_color color = map.color_list[index];
		// Transparent stays transparent when inverted.
		map.inversion_map[index] = index == B_TRANSPARENT_MAGIC_CMAP8
			? uint8(B_TRANSPARENT_MAGIC_CMAP8)
			: searchNearest(map.color_list, uint8(255 - color.red), uint8(255 - color.green),
				uint8(255 - color.blue));
	}
}

} // namespace

const color_map&
systemColorMap()
{
	std::call_once(gColorMapBuilt, buildColorMap);
	return gColorMap;
}

rgb_color
paletteColor(uint8 index)
{
	return systemColorMap().color_list[index];
}

uint8
nearestPaletteIndex(uint8 red, uint8 green, uint8 blue)
{
	return searchNearest(systemColorMap().color_list, red, green, blue);
}

uint8
paletteIndex(rgb_color color)
{
	// Tested first, because the search ignores alpha and would return an opaque grey.
	if (color == B_TRANSPARENT_COLOR)
		return B_TRANSPARENT_MAGIC_CMAP8;
	return nearestPaletteIndex(color.red, color.green, color.blue);
}

} // namespace host

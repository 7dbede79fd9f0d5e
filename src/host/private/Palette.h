// The 8-bit colour space's 256 colours, defined once for the kits and the host program.
//
//   0 to 215    a 6 x 6 x 6 colour cube: index = 36 r + 6 g + b, each level 0..5 standing for
//               51 times the level (0, 51, 102, 153, 204, 255)
//   216 to 254  39 greys between the cube's greys: grey k (0..38) is round((k + 0.5) * 255 / 39)
//   255         B_TRANSPARENT_MAGIC_CMAP8: no pixel; its colour is B_TRANSPARENT_COLOR
//
// Colours go back to indexes through the nearest opaque entry (squared distance in RGB, the
// lowest index on a tie). Single colours are searched for exactly, so every entry maps back to
// itself; rows of pixels go through the 15-bit map (index_map), the nearest entry to each 15-bit
// colour widened back to 8 bits per channel.
#ifndef KIV_HOST_PALETTE_H
#define KIV_HOST_PALETTE_H

#include <GraphicsDefs.h>

namespace host {

const int32 kPaletteCubeLevels = 6;
const int32 kPaletteGreyBase = 216;
const int32 kPaletteGreyCount = 39;

// The palette with its inverse maps, built on first use.
const color_map& systemColorMap();

rgb_color paletteColor(uint8 index);

// The nearest opaque entry.
uint8 nearestPaletteIndex(uint8 red, uint8 green, uint8 blue);

// The same, except that B_TRANSPARENT_COLOR itself is B_TRANSPARENT_MAGIC_CMAP8.
uint8 paletteIndex(rgb_color color);

inline uint32
rgb15Of(uint8 red, uint8 green, uint8 blue)
{
	return uint32(red >> 3) << 10 | uint32(green >> 3) << 5 | uint32(blue >> 3);
}

} // namespace host

#endif // KIV_HOST_PALETTE_H

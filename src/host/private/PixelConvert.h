// Rows of pixels between any colour space the kits support and 32-bit BGRA: B_RGB32 pixels as
// the uint32 0xAARRGGBB, which little-endian memory holds as the bytes B, G, R, A. Every 8-, 15-,
// 16-, 24- and 32-bit conversion in the kits and the host program goes through here.
//
// To BGRA, spaces without alpha give alpha 255, and B_CMAP8 gives the palette's colour (alpha 0
// for B_TRANSPARENT_MAGIC_CMAP8). From BGRA, B_CMAP8 takes the nearest palette entry and alpha 0
// only in B_RGBA32 sources becomes the transparent index; the _BIG spaces hold the same values
// with their bytes in big-endian order.
#ifndef KIV_HOST_PIXEL_CONVERT_H
#define KIV_HOST_PIXEL_CONVERT_H

#include <GraphicsDefs.h>

// Bytes one pixel takes in the colour space; 0 for spaces without whole-byte pixels.
size_t bytes_per_pixel_of(color_space space);

namespace host {

inline uint32
packBGRA(rgb_color color)
{
	return uint32(color.alpha) << 24 | uint32(color.red) << 16 | uint32(color.green) << 8
		| uint32(color.blue);
}

inline rgb_color
unpackBGRA(uint32 pixel)
{
	return rgb_color{uint8(pixel >> 16), uint8(pixel >> 8), uint8(pixel), uint8(pixel >> 24)};
}

// The spaces that rows can be converted from and to.
bool canConvert(color_space space);
// Whether the space's pixels carry alpha (B_OP_OVER skips the fully transparent ones), counting
// B_CMAP8's transparent index.
bool hasTransparency(color_space space);

// Both convert count pixels and return false, touching nothing, for a space they cannot convert.
bool rowToBGRA(color_space space, const void* source, uint32* destination, int32 count);
bool rowFromBGRA(color_space space, const uint32* source, void* destination, int32 count,
	bool sourceHasAlpha = false);
// A row from one space into another, through BGRA unless the spaces are the same.
bool convertRow(
	color_space from, const void* source, color_space to, void* destination, int32 count);

} // namespace host

#endif // KIV_HOST_PIXEL_CONVERT_H

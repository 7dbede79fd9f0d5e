// Row conversions. Pixels are loaded and stored through memcpy, so rows need no alignment.
#include "PixelConvert.h"

#include "Palette.h"

#include <string.h>

#include <vector>

namespace host {

namespace {

// Converts rows of pixels between a set of colour spaces by way of one 32-bit form: alpha in the
// top byte, then red, green and blue. convertRow checks both spaces, copies the row straight when
// they are equal, and otherwise has rowToBGRA fill a temporary row that rowFromBGRA packs into the
// target space. A false result means an unsupported space; buffer sizes are not checked, so both
// rows must hold count pixels.
uint8
widen5(uint32 value)
{
	// Repeating the top bits at the bottom stretches the range fully: 31 gives 248 | 7 = 255 and
	// 16 gives 128 | 4 = 132. The value must already be cut to five bits.
	return uint8(value << 3 | value >> 2);
}

uint8
widen6(uint32 value)
{
	return uint8(value << 2 | value >> 4);
}

uint16
load16(const uint8* bytes, bool big)
{
	return big ? uint16(bytes[0] << 8 | bytes[1]) : uint16(bytes[1] << 8 | bytes[0]);
}

void
store16(uint8* bytes, uint16 value, bool big)
{
	bytes[big ? 0 : 1] = uint8(value >> 8);
	bytes[big ? 1 : 0] = uint8(value);
}

uint32
load32(const uint8* bytes, bool big)
{
	uint32 value;
	memcpy(&value, bytes, 4);
	// A native load on a little-endian machine already puts alpha in the top byte, so only the big
	// spaces are swapped.
	return big ? __builtin_bswap32(value) : value;
}

void
store32(uint8* bytes, uint32 value, bool big)
{
	if (big)
		value = __builtin_bswap32(value);
	memcpy(bytes, &value, 4);
}

bool
isBig(color_space space)
{
	return (uint32(space) & 0x1000) != 0;
}

uint32
opaque(uint32 red, uint32 green, uint32 blue)
{
	return 0xff000000u | red << 16 | green << 8 | blue;
}

} // namespace

bool
canConvert(color_space space)
{
	// Must stay in step with the cases of rowToBGRA and rowFromBGRA: convertRow ignores their
	// first result, relying on this check.
	switch (space) {
		case B_CMAP8:
		case B_GRAY8:
		case B_RGB15:
		case B_RGBA15:
		case B_RGB16:
		case B_RGB24:
		case B_RGB32:
		case B_RGBA32:
		case B_RGB15_BIG:
		case B_RGBA15_BIG:
		case B_RGB16_BIG:
		case B_RGB24_BIG:
		case B_RGB32_BIG:
		case B_RGBA32_BIG:
			return true;
		default:
			return false;
	}
}

bool
hasTransparency(color_space space)
{
	switch (space) {
		case B_CMAP8:
		case B_RGBA15:
		case B_RGBA15_BIG:
		case B_RGBA32:
		case B_RGBA32_BIG:
			return true;
		default:
			return false;
	}
}

bool
rowToBGRA(color_space space, const void* source, uint32* destination, int32 count)
{
	const uint8* in = static_cast<const uint8*>(source);
	bool big = isBig(space);
	switch (space) {
		case B_CMAP8: {
			const rgb_color* colors = systemColorMap().color_list;
			for (int32 i = 0; i < count; i++)
				destination[i] = packBGRA(colors[in[i]]);
			return true;
		}
		case B_GRAY8:
			for (int32 i = 0; i < count; i++)
				destination[i] = opaque(in[i], in[i], in[i]);
			return true;
		case B_RGB15:
		case B_RGB15_BIG:
		case B_RGBA15:
		case B_RGBA15_BIG: {
			bool withAlpha = space == B_RGBA15 || space == B_RGBA15_BIG;
			for (int32 i = 0; i < count; i++) {
				uint16 value = load16(in + 2 * i, big);
				uint32 pixel = opaque(widen5(uint32(value >> 10) & 31),
					widen5(uint32(value >> 5) & 31), widen5(uint32(value) & 31));
				// Only the spaces with alpha read the top bit: 0x7c00 becomes 0x00ff0000 in
				// B_RGBA15, but 0xffff0000 in B_RGB15.
				if (withAlpha && (value & 0x8000) == 0)
					pixel &= 0x00ffffff;
				destination[i] = pixel;
			}
			return true;
		}
		case B_RGB16:
		case B_RGB16_BIG:
			for (int32 i = 0; i < count; i++) {
				uint16 value = load16(in + 2 * i, big);
				// Red needs no mask, since shifting a 16-bit value by 11 leaves just five bits.
				destination[i] = opaque(widen5(uint32(value >> 11)),
					widen6(uint32(value >> 5) & 63), widen5(uint32(value) & 31));
			}
			return true;
		case B_RGB24:
			for (int32 i = 0; i < count; i++) {
				const uint8* pixel = in + 3 * i;
				destination[i] = opaque(pixel[2], pixel[1], pixel[0]);
			}
			return true;
		case B_RGB24_BIG:
			for (int32 i = 0; i < count; i++) {
				const uint8* pixel = in + 3 * i;
				destination[i] = opaque(pixel[0], pixel[1], pixel[2]);
			}
			return true;
		case B_RGB32:
		case B_RGB32_BIG:
			// The top byte of these spaces carries no alpha, so whatever it holds is overwritten
			// with 255.
			for (int32 i = 0; i < count; i++)
				destination[i] = load32(in + 4 * i, big) | 0xff000000u;
			return true;
		case B_RGBA32:
		case B_RGBA32_BIG:
			for (int32 i = 0; i < count; i++)
				destination[i] = load32(in + 4 * i, big);
			return true;
		default:
			return false;
	}
}

bool
rowFromBGRA(
	color_space space, const uint32* source, void* destination, int32 count, bool sourceHasAlpha)
{
	uint8* out = static_cast<uint8*>(destination);
	bool big = isBig(space);
	switch (space) {
		case B_CMAP8: {
			const uint8* indexes = systemColorMap().index_map;
			for (int32 i = 0; i < count; i++) {
				uint32 pixel = source[i];
				// Only alpha 0 maps to the transparent index; alpha 1 is already looked up as a
				// full colour, by five bits per channel.
				if (sourceHasAlpha && (pixel >> 24) == 0)
					out[i] = B_TRANSPARENT_MAGIC_CMAP8;
				else
					out[i] = indexes[(pixel >> 9 & 0x7c00) | (pixel >> 6 & 0x3e0)
						| (pixel >> 3 & 0x1f)];
			}
			return true;
		}
		case B_GRAY8:
			for (int32 i = 0; i < count; i++) {
				uint32 pixel = source[i];
				// The weights add up to 1000 and the 500 rounds to nearest: white stays 255, pure
				// red gives 76745 / 1000 = 76.
				uint32 luma = (299 * (pixel >> 16 & 0xff) + 587 * (pixel >> 8 & 0xff)
								  + 114 * (pixel & 0xff) + 500)
					/ 1000;
				out[i] = uint8(luma);
			}
			return true;
		case B_RGB15:
		case B_RGB15_BIG:
		case B_RGBA15:
		case B_RGBA15_BIG: {
			bool withAlpha = space == B_RGBA15 || space == B_RGBA15_BIG;
			for (int32 i = 0; i < count; i++) {
				uint32 pixel = source[i];
				uint16 value
					= uint16((pixel >> 9 & 0x7c00) | (pixel >> 6 & 0x3e0) | (pixel >> 3 & 0x1f));
				// One bit of alpha splits at the middle: 128 sets it, 127 does not. A source
				// without alpha counts as opaque.
				if (!withAlpha || !sourceHasAlpha || (pixel >> 24) >= 0x80)
					value |= 0x8000;
				if (!withAlpha)
					value &= 0x7fff;
				store16(out + 2 * i, value, big);
			}
			return true;
		}
		case B_RGB16:
		case B_RGB16_BIG:
			for (int32 i = 0; i < count; i++) {
				uint32 pixel = source[i];
				uint16 value
					= uint16((pixel >> 8 & 0xf800) | (pixel >> 5 & 0x7e0) | (pixel >> 3 & 0x1f));
				store16(out + 2 * i, value, big);
			}
			return true;
		case B_RGB24:
		case B_RGB24_BIG:
			for (int32 i = 0; i < count; i++) {
				uint32 pixel = source[i];
				uint8* bytes = out + 3 * i;
				bytes[big ? 2 : 0] = uint8(pixel);
				bytes[1] = uint8(pixel >> 8);
				bytes[big ? 0 : 2] = uint8(pixel >> 16);
			}
			return true;
		case B_RGB32:
		case B_RGB32_BIG:
		case B_RGBA32:
		case B_RGBA32_BIG: {
			// Alpha survives only if both sides have it; otherwise 255 is stored.
			bool keepAlpha = sourceHasAlpha && (space == B_RGBA32 || space == B_RGBA32_BIG);
			for (int32 i = 0; i < count; i++)
				store32(out + 4 * i, keepAlpha ? source[i] : source[i] | 0xff000000u, big);
			return true;
		}
		default:
			return false;
	}
}

bool
convertRow(color_space from, const void* source, color_space to, void* destination, int32 count)
{
	if (!canConvert(from) || !canConvert(to))
		return false;
	// Has to precede the casts to size_t, which would turn a negative count into a huge one.
	if (count <= 0)
		return true;
	if (from == to) {
		memcpy(destination, source, size_t(count) * bytes_per_pixel_of(from));
		return true;
	}
	std::vector<uint32> bgra{};
	bgra.resize(size_t(count));
	rowToBGRA(from, source, bgra.data(), count);
	// The temporary row always has an alpha byte, so the source space decides whether it means
	// anything.
	return rowFromBGRA(to, bgra.data(), destination, count, hasTransparency(from));
}

} // namespace host

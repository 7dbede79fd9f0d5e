// The kit's constant patterns, colours and ids, and pixel sizes by colour space.
#include <GraphicsDefs.h>
#include <InterfaceDefs.h>

#include "PixelConvert.h"

const pattern B_SOLID_HIGH = {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
const pattern B_MIXED_COLORS = {{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};
const pattern B_SOLID_LOW = {{0, 0, 0, 0, 0, 0, 0, 0}};

// An unlikely colour, so that no picture shows it by accident.
const rgb_color B_TRANSPARENT_COLOR = {0x77, 0x74, 0x77, 0x00};
// The same colour in each colour space's pixels.
const uint8 B_TRANSPARENT_MAGIC_CMAP8 = 0xff;
const uint16 B_TRANSPARENT_MAGIC_RGBA15 = 0x39ce;
const uint32 B_TRANSPARENT_MAGIC_RGBA32 = 0x00777477;
const uint8 B_TRANSPARENT_8_BIT = 0xff;
const rgb_color B_TRANSPARENT_32_BIT = {0x77, 0x74, 0x77, 0x00};

const screen_id B_MAIN_SCREEN_ID = {0};

size_t
bytes_per_pixel_of(color_space space)
{
	switch (space) {
		case B_CMAP8:
		case B_GRAY8:
			return 1;
		case B_RGB15:
		case B_RGBA15:
		case B_RGB16:
		case B_RGB15_BIG:
		case B_RGBA15_BIG:
		case B_RGB16_BIG:
			return 2;
		case B_RGB24:
		case B_RGB24_BIG:
			return 3;
		case B_RGB32:
		case B_RGBA32:
		case B_RGB32_BIG:
		case B_RGBA32_BIG:
			return 4;
		default:
			return 0;
	}
}

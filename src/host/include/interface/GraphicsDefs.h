// Colours, colour spaces, patterns and drawing modes.
#ifndef _GRAPHICS_DEFS_H
#define _GRAPHICS_DEFS_H

#include <SupportDefs.h>

typedef struct pattern {
	uint8 data[8];
} pattern;

extern const pattern B_SOLID_HIGH;
extern const pattern B_MIXED_COLORS;
extern const pattern B_SOLID_LOW;

typedef struct rgb_color {
	uint8 red;
	uint8 green;
	uint8 blue;
	uint8 alpha;
} rgb_color;

inline bool
operator==(const rgb_color& a, const rgb_color& b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

inline bool
operator!=(const rgb_color& a, const rgb_color& b)
{
	return !(a == b);
}

// The 256 colours of the 8-bit colour space and the inverse lookup, as the screen uses them.
typedef struct color_map {
	int32 id;
	rgb_color color_list[256];
	uint8 inversion_map[256];
	uint8 index_map[32768]; // by 15-bit colour: (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)
} color_map;

// The pixel values that mean "no pixel here": B_OP_OVER leaves the view alone there.
extern const rgb_color B_TRANSPARENT_COLOR;
extern const uint8 B_TRANSPARENT_MAGIC_CMAP8;
extern const uint16 B_TRANSPARENT_MAGIC_RGBA15;
extern const uint32 B_TRANSPARENT_MAGIC_RGBA32;
extern const uint8 B_TRANSPARENT_8_BIT;
extern const rgb_color B_TRANSPARENT_32_BIT;

typedef enum {
	B_NO_COLOR_SPACE = 0x0000,
	B_RGB32 = 0x0008,  // B G R - in memory, little-endian
	B_RGBA32 = 0x2008, // B G R A
	B_RGB24 = 0x0003,  // B G R
	B_RGB16 = 0x0005,  // 5-6-5
	B_RGB15 = 0x0010,  // x-5-5-5
	B_RGBA15 = 0x2010, // 1-5-5-5
	B_CMAP8 = 0x0004,  // indexes into the screen's colour map
	B_GRAY8 = 0x0002,
	B_GRAY1 = 0x0001,
	B_RGB32_BIG = 0x1008,
	B_RGBA32_BIG = 0x3008,
	B_RGB24_BIG = 0x1003,
	B_RGB16_BIG = 0x1005,
	B_RGB15_BIG = 0x1010,
	B_RGBA15_BIG = 0x3010
} color_space;

typedef enum {
	B_OP_COPY,
	B_OP_OVER,
	B_OP_ERASE,
	B_OP_INVERT,
	B_OP_ADD,
	B_OP_SUBTRACT,
	B_OP_BLEND,
	B_OP_MIN,
	B_OP_MAX,
	B_OP_SELECT,
	B_OP_ALPHA
} drawing_mode;

#endif // _GRAPHICS_DEFS_H

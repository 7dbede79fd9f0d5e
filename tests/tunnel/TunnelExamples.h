// The worked examples of the effect, shared by the table, fold and render tests.
#ifndef TUNNEL_TESTS_TUNNEL_EXAMPLES_H
#define TUNNEL_TESTS_TUNNEL_EXAMPLES_H

#include <cstdint>
#include <vector>

namespace tunnel::test {

// R = 8, H = 4 (cx = 4, cy = 2, N = 32): every depth exceeds 8 and is divided by 5.
inline const std::vector<int32_t> kEightByFourAngle = {
	-2,
	-2,
	-2,
	-1,
	0,
	2,
	2,
	3,
	-3,
	-3,
	-2,
	-2,
	0,
	2,
	3,
	4,
	12,
	12,
	12,
	12,
	6,
	4,
	4,
	4,
	11,
	11,
	10,
	10,
	8,
	6,
	5,
	4,
};
inline const std::vector<int32_t> kEightByFourDepth = {
	4,
	5,
	6,
	7,
	8,
	7,
	6,
	5,
	5,
	6,
	7,
	11,
	14,
	11,
	7,
	6,
	5,
	6,
	8,
	14,
	14,
	14,
	8,
	6,
	5,
	6,
	7,
	11,
	14,
	11,
	7,
	6,
};
inline const std::vector<int32_t> kEightByFourFirstFrame = {
	30,
	6,
	14,
	23,
	0,
	26,
	18,
	11,
	5,
	13,
	22,
	22,
	16,
	26,
	27,
	20,
	20,
	28,
	12,
	28,
	22,
	20,
	4,
	20,
	19,
	27,
	2,
	2,
	24,
	30,
	29,
	20,
};

// Pixels of a 640 x 480 screen (R = 640, N = 307200, cx = 320, cy = 240).
struct TellingPixel {
	int32_t row;
	int32_t column;
	int32_t angle;
	int32_t depth;
	int32_t firstFrame;
	const char* what;
};

inline const TellingPixel kTellingPixels640x480[] = {
	{240, 320, 523, 1776, 215563, "centre: angle 1.0, distance 1.0"},
	{240, 321, 320, 1776, 215360, "right of the centre"},
	{240, 319, 960, 1776, 216000, "left of the centre: angle pi"},
	{239, 320, 0, 1776, 215040, "above the centre: angle -pi/2"},
	{241, 320, 640, 1776, 215680, "below the centre: angle pi/2"},
	{240, 331, 320, 379, 242880, "x = 11: depth 698.18 > R, divided"},
	{240, 332, 320, 880, 256320, "x = 12: depth exactly R, not divided"},
	{240, 333, 320, 830, 224320, "x = 13: depth 590.77, not divided"},
	{0, 0, -188, 259, 165572, "top-left corner"},
	{479, 639, 450, 259, 166210, "bottom-right corner"},
};

} // namespace tunnel::test

#endif

// Small PNG, JPEG, GIF and WebP files for the tests, written without the code under test.
#ifndef SAVERHOST_TESTS_PICTURE_FIXTURES_H
#define SAVERHOST_TESTS_PICTURE_FIXTURES_H

#include <cstdint>
#include <filesystem>
#include <vector>

// Small picture files written with the libraries directly, independent of the code under test.

// An RGBA PNG; pixels as 0xAARRGGBB, row by row.
void writeRgbaPng(
	const std::filesystem::path& path, int width, int height, const std::vector<uint32_t>& argb);
// A JPEG at quality 100, RGB (0x00RRGGBB) or, with gray, one channel taken from blue.
void writeJpeg(const std::filesystem::path& path, int width, int height,
	const std::vector<uint32_t>& rgb, bool gray = false);

// A GIF of one palette index per pixel, the palette as 0x00RRGGBB; more frames follow the first
// when given, and transparent names the transparent index (-1: none).
void writeGif(const std::filesystem::path& path, int width, int height,
	const std::vector<uint32_t>& palette, const std::vector<std::vector<uint8_t>>& frames,
	bool interlaced = false, int transparent = -1);
// A lossless WebP of 0xAARRGGBB pixels; with several frames an animation.
void writeWebP(const std::filesystem::path& path, int width, int height,
	const std::vector<std::vector<uint32_t>>& frames);

#endif

// The GIF and WebP readers the picture loader calls, and the size check every reader makes.
#ifndef SAVERHOST_PICTURE_READERS_H
#define SAVERHOST_PICTURE_READERS_H

#include "pictures/Rgb32.h"

#include "support/PixelSize.h"

#include <cstdio>
#include <filesystem>
#include <functional>

namespace saverhost {

// Told a picture's size before its pixels are decoded; throws to refuse it (a run it would not
// fit in memory).
using PictureSizeCheck = std::function<void(PixelSize)>;

// The readers of each format readPicture tells apart; file is open at its start. Each throws
// Failure naming path when the file cannot be read or decoded.
host::PixelBuffer readGif(
	const std::filesystem::path& path, FILE* file, const PictureSizeCheck& check);
host::PixelBuffer readWebP(
	const std::filesystem::path& path, FILE* file, const PictureSizeCheck& check);

// Refuses a picture no screen could be, then asks check, before any pixel memory is taken.
void checkPictureSize(const std::filesystem::path& path, uint64_t width, uint64_t height,
	const PictureSizeCheck& check);

} // namespace saverhost

#endif

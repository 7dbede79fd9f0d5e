#ifndef SAVERHOST_PICTURE_READERS_H
#define SAVERHOST_PICTURE_READERS_H

#include "pictures/Rgb32.h"

#include <cstdio>
#include <filesystem>

namespace saverhost {

// The readers of each format readPicture tells apart; file is open at its start. Each throws
// Failure naming path when the file cannot be read or decoded.
host::PixelBuffer readGif(const std::filesystem::path& path, FILE* file);
host::PixelBuffer readWebP(const std::filesystem::path& path, FILE* file);

// Refuses a picture no screen could be, before any pixel memory is taken.
void checkPictureSize(const std::filesystem::path& path, uint64_t width, uint64_t height);

} // namespace saverhost

#endif

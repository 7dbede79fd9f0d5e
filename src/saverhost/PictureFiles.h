#ifndef SAVERHOST_PICTURE_FILES_H
#define SAVERHOST_PICTURE_FILES_H

#include "Picture.h"
#include "RgbFrame.h"

#include <filesystem>

namespace saverhost {

// Reads a PNG or JPEG file (told apart by its first bytes) into B_RGB32; transparent pixels are
// composed over black. Throws Failure naming the file when it cannot be read or decoded.
Picture readPicture(const std::filesystem::path& path);

// Writes the frame as an 8-bit RGB PNG with exactly its pixels. Throws Failure on error.
void writePng(const std::filesystem::path& path, const RgbFrame& frame);

} // namespace saverhost

#endif

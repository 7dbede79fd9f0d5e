// Picture files in and out: PNG, JPEG, GIF and WebP read into B_RGB32, frames written as PNG.
#ifndef SAVERHOST_PICTURE_FILES_H
#define SAVERHOST_PICTURE_FILES_H

#include "pictures/PictureReaders.h"
#include "pictures/Rgb32.h"
#include "support/OutputFile.h"

#include <filesystem>
#include <vector>

namespace saverhost {

// Reads a PNG, JPEG, GIF (its first frame) or WebP (the first frame of an animation) file, told
// apart by its first bytes, into B_RGB32; transparent pixels are composed over black. Throws Failure naming the file when it cannot be read or decoded.
// check sees the picture's size once its header is read, before its pixels take any memory.
host::PixelBuffer readPicture(
	const std::filesystem::path& path, const PictureSizeCheck& check = {});

// The frame as an 8-bit RGB PNG with exactly its pixels.
std::vector<char> encodePng(const host::PixelBuffer& frame);

// Writes the frame's PNG to the target (see OutputFile.h). Throws Failure naming it.
void writePng(const OutputFile& target, const host::PixelBuffer& frame);
void writePng(const std::filesystem::path& path, const host::PixelBuffer& frame);

} // namespace saverhost

#endif

// What a preview shows when the saver refused one: "No preview available" on black.
#ifndef SAVERHOST_NO_PREVIEW_H
#define SAVERHOST_NO_PREVIEW_H

#include "pictures/Rgb32.h"

namespace saverhost {

// What a preferences window shows in place of a preview the saver refused: the words
// "No preview available" centred on a black field.
host::PixelBuffer paintNoPreview(int32_t width, int32_t height);

} // namespace saverhost

#endif

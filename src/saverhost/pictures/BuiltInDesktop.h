// The screen shown when no picture is given: a made-up desktop that names the add-on being run.
#ifndef SAVERHOST_BUILT_IN_DESKTOP_H
#define SAVERHOST_BUILT_IN_DESKTOP_H

#include "pictures/Rgb32.h"

#include <string>

namespace saverhost {

// The screen the host shows when no picture is given: a desktop colour, a column of desktop
// icons and a few windows with title tabs, text and colour swatches, laid out for 800 x 600 and
// scaled to any size, so that a saver's copy of it is easy to follow. The windows speak of the
// add-on being run.
host::PixelBuffer paintBuiltInDesktop(int32_t width, int32_t height, const std::string& addOnName);

} // namespace saverhost

#endif

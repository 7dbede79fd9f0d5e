#ifndef SAVERHOST_BUILT_IN_DESKTOP_H
#define SAVERHOST_BUILT_IN_DESKTOP_H

#include "Picture.h"

namespace saverhost {

// The screen the host shows when no picture is given: a desktop colour, a column of desktop
// icons and a few windows with title tabs, text and colour swatches, laid out for 800 x 600 and
// scaled to any size, so that the tunnel's turning and streaming are easy to follow.
Picture paintBuiltInDesktop(int32_t width, int32_t height);

} // namespace saverhost

#endif

// A picture made the kits' main screen at a depth, with the pointer's arrow if asked.
#ifndef SAVERHOST_MAIN_SCREEN_H
#define SAVERHOST_MAIN_SCREEN_H

#include "pictures/Rgb32.h"

#include <GraphicsDefs.h>
#include <Point.h>

#include <memory>
#include <optional>

namespace host {
class ScreenDevice;
}

namespace saverhost {

// The colour space of a screen of the given depth: 8 (B_CMAP8), 15, 16 or 32 bits.
color_space colorSpaceForDepth(int32_t depth);

// The picture as a screen of the kits, in the given colour space, with the pointer's arrow at
// cursor if there is one. The picture is converted once, here (8-bit through the palette).
std::shared_ptr<host::ScreenDevice> screenOf(const host::PixelBuffer& picture, color_space space,
	std::optional<BPoint> cursor = std::nullopt);

// The picture's pixels, wrapped: for a screen that reads them while the picture lasts.
host::PixelBuffer wrapped(const host::PixelBuffer& picture);

// The picture as a screen of the kits without a copy where it is in the screen's colour space:
// the screen then wraps it, or owns it when it owned its memory.
std::shared_ptr<host::ScreenDevice> screenShowing(host::PixelBuffer picture, color_space space);

// Makes the picture what BScreen reads from now on: the kits' main screen, of the picture's
// size, in the given colour space, with the pointer's arrow at cursor if there is one. The
// picture is converted once, here (8-bit through the palette).
void showOnMainScreen(const host::PixelBuffer& picture, color_space space,
	std::optional<BPoint> cursor = std::nullopt);
// The same for a picture no one needs after: a B_RGB32 screen takes its pixels over, any other is
// converted from it and the picture freed, so that a run holds the picture once.
void showOnMainScreen(
	host::PixelBuffer&& picture, color_space space, std::optional<BPoint> cursor = std::nullopt);

} // namespace saverhost

#endif

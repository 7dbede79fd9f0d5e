// A rectangle of the screen, and the part of the desktop picture a monitor's saver sees.
#ifndef SAVERHOST_DESKTOP_PART_H
#define SAVERHOST_DESKTOP_PART_H

#include "pictures/Rgb32.h"

namespace saverhost {

// A rectangle of the screen: a monitor's part of it, or all of it.
struct DesktopArea {
	int32_t x = 0;
	int32_t y = 0;
	int32_t width = 0;
	int32_t height = 0;

	bool operator==(const DesktopArea&) const = default;
};

// What the saver of a monitor or window of width x height sees as its screen: the area of a
// screen of screenWidth x screenHeight, taken from the desktop picture stretched over that screen
// (it was taken at the screen's size, which may have changed since), scaled to width x height in
// one smooth pass with the edges kept. Where no scaling is needed the pixels are copied as they
// are. The area is clipped to the screen first; one wholly outside it stands for all of it.
host::PixelBuffer desktopPart(const host::PixelBuffer& desktop, DesktopArea area,
	int32_t screenWidth, int32_t screenHeight, int32_t width, int32_t height);

} // namespace saverhost

#endif

#ifndef SAVERHOST_WAYLAND_OVERLAY_TEXT_H
#define SAVERHOST_WAYLAND_OVERLAY_TEXT_H

#include "pictures/TextPainter.h"

#include <PixelBuffer.h>

#include <string>
#include <vector>

namespace saverhost {

// Lines of text over the lower left corner of a picture, white on black, as XScreenSaver
// programs show their frame rate.
class OverlayText {
public:
	void Draw(host::PixelBuffer& picture, const std::vector<std::string>& lines);

private:
	TextPainter fPainter;
};

} // namespace saverhost

#endif

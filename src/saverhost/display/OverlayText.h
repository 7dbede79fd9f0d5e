// The frame-rate lines over the lower left corner of a frame, alike on every display.
#ifndef SAVERHOST_OVERLAY_TEXT_H
#define SAVERHOST_OVERLAY_TEXT_H

#include "pictures/TextPainter.h"
#include "support/PixelSize.h"

#include <PixelBuffer.h>

#include <string>
#include <vector>

namespace saverhost {

// Lines of text in a black box over the lower left corner of a picture, white, as XScreenSaver
// programs show their frame rate; through the kits' font engine.
class OverlayText {
public:
	// The box the lines take, from the picture's lower left corner.
	PixelSize Size(const std::vector<std::string>& lines) const;
	void Draw(host::PixelBuffer& picture, const std::vector<std::string>& lines) const;

private:
	TextPainter fPainter;
};

} // namespace saverhost

#endif

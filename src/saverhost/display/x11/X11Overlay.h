// The frame-rate lines over the lower left corner of a window, drawn as on Wayland.
#ifndef SAVERHOST_X11_OVERLAY_H
#define SAVERHOST_X11_OVERLAY_H

#include "display/OverlayText.h"
#include "display/x11/XPixels.h"

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

namespace saverhost {

class SharedImage;
class X11Connection;

// The box of OverlayText drawn into a small picture of its own and put over the window with one
// image request of just that rectangle, after the frame: the frame's pixels are not touched.
class X11Overlay {
public:
	X11Overlay(X11Connection& connection, Visual* visual, int depth);
	~X11Overlay();
	X11Overlay(const X11Overlay&) = delete;
	X11Overlay& operator=(const X11Overlay&) = delete;

	// The lines, the last one at the bottom, on drawable of height with gc.
	void Draw(Drawable drawable, GC gc, int height, const std::vector<std::string>& lines);

private:
	X11Connection& fConnection;
	Visual* fVisual;
	int fDepth;
	OverlayText fText;
	host::PixelBuffer fBox;
	// The box in the window's pixels, remade when the box changes size.
	std::unique_ptr<SharedImage> fImage;
	std::unique_ptr<XPixelEncoder> fEncoder;
};

} // namespace saverhost

#endif

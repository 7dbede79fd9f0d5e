// Lines of text drawn by the X server over the lower left corner of a window (the frame rate).
#ifndef SAVERHOST_X11_OVERLAY_H
#define SAVERHOST_X11_OVERLAY_H

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace saverhost {

// Draws in the server's "fixed" font, or its default one where that is missing, white on black.
// The font is loaded at the first drawing and freed with the overlay, before the GC goes.
class X11Overlay {
public:
	X11Overlay(Display* display, int screen);
	~X11Overlay();
	X11Overlay(const X11Overlay&) = delete;
	X11Overlay& operator=(const X11Overlay&) = delete;

	// The lines, the last one at the bottom, on drawable of height with gc (whose font it sets).
	void Draw(Drawable drawable, GC gc, int height, const std::vector<std::string>& lines);

private:
	Display* fDisplay;
	int fScreen;
	XFontStruct* fFont = nullptr;
	bool fFontLoaded = false;
};

} // namespace saverhost

#endif

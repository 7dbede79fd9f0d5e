// Overlay text through the X server's core fonts.
#include "display/x11/X11Overlay.h"

namespace saverhost {

X11Overlay::X11Overlay(Display* display, int screen) :
	fDisplay(display),
	fScreen(screen)
{
}

X11Overlay::~X11Overlay()
{
	if (fFont != nullptr && fFontLoaded)
		XFreeFont(fDisplay, fFont);
	else if (fFont != nullptr)
		XFreeFontInfo(nullptr, fFont, 0);
}

void
X11Overlay::Draw(Drawable drawable, GC gc, int height, const std::vector<std::string>& lines)
{
	if (fFont == nullptr) {
		fFont = XLoadQueryFont(fDisplay, "fixed");
		fFontLoaded = fFont != nullptr;
		if (fFontLoaded)
			XSetFont(fDisplay, gc, fFont->fid);
		else
			fFont = XQueryFont(fDisplay, XGContextFromGC(gc)); // the server's default font
		if (fFont == nullptr)
			return;
	}
	const int lineHeight = fFont->ascent + fFont->descent + 2;
	const int margin = 4;
	XSetForeground(fDisplay, gc, WhitePixel(fDisplay, fScreen));
	XSetBackground(fDisplay, gc, BlackPixel(fDisplay, fScreen));
	int baseline = height - margin - fFont->descent - lineHeight * (int(lines.size()) - 1);
	for (const std::string& line : lines) {
		XDrawImageString(fDisplay, drawable, gc, margin, baseline, line.c_str(), int(line.size()));
		baseline += lineHeight;
	}
}

} // namespace saverhost

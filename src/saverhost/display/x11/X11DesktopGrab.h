// The desktop taken from the X server before we cover it: the daemon's screenshot or the root.
#ifndef SAVERHOST_X11_DESKTOP_GRAB_H
#define SAVERHOST_X11_DESKTOP_GRAB_H

#include "pictures/Rgb32.h"
#include "display/x11/X11Connection.h"

#include <optional>

namespace saverhost {

// Where the desktop's picture came from.
enum class DesktopSource {
	Screenshot,  // the daemon's screenshot of the window it handed over
	RootWindow,  // what the root window showed
	ImageHelper, // what XScreenSaver's image helper painted, as the user's settings say
	BuiltIn      // the built-in desktop, when the image helper gave nothing
};

struct GrabbedDesktop {
	host::PixelBuffer picture;
	DesktopSource source;
};

// The pixmap that a screen-saver daemon left on the window it handed over: the desktop as it
// was before blanking, in the _SCREENSAVER_SCREENSHOT property (PIXMAP, format 32, one item).
std::optional<Pixmap> screenshotPixmap(X11Connection& connection, Window handed);

// The desktop in B_RGB32, taken once, before anything of ours covers it: the daemon's
// screenshot of the handed window when there is one, otherwise what the root window shows.
// Throws Failure when neither can be read.
GrabbedDesktop grabDesktop(X11Connection& connection, Window handed = None);

// What a drawable of the screen's visual shows, in B_RGB32; nothing if it cannot be read.
std::optional<host::PixelBuffer> grabDrawable(X11Connection& connection, Drawable drawable);

} // namespace saverhost

#endif

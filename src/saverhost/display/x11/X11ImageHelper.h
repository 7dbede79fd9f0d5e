// The picture XScreenSaver's own image helper gives a hack: the desktop, a random picture from
// the user's image folder, or colour bars, as the user's ~/.xscreensaver says.
#ifndef SAVERHOST_X11_IMAGE_HELPER_H
#define SAVERHOST_X11_IMAGE_HELPER_H

#include "display/x11/X11Connection.h"
#include "pictures/Rgb32.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace saverhost {

// Where Debian's XScreenSaver keeps the helper.
inline const std::filesystem::path kXScreenSaverImageHelper
	= "/usr/libexec/xscreensaver/xscreensaver-getimage";

struct HelperImage {
	std::optional<host::PixelBuffer> picture; // window's size, in B_RGB32
	std::string whyNot;                       // when there is none: one line saying why
};

// Has helper paint a picture for window onto a pixmap of the window's size, and reads it. The
// helper reads the user's grabDesktopImages, chooseRandomImages and imageDirectory itself; for
// the desktop it takes the daemon's screenshot of the window it handed over. Nothing when the
// helper is missing, fails, or has drawn nothing within timeout (it is then killed).
HelperImage imageFromHelper(X11Connection& connection, Window window,
	const std::filesystem::path& helper = kXScreenSaverImageHelper,
	std::chrono::milliseconds timeout = std::chrono::seconds(10));

} // namespace saverhost

#endif

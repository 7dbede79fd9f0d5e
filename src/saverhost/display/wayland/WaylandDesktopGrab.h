// What an output shows now, copied by grim through the compositor's screen-copy protocol.
#ifndef SAVERHOST_WAYLAND_DESKTOP_GRAB_H
#define SAVERHOST_WAYLAND_DESKTOP_GRAB_H

#include "pictures/Rgb32.h"

#include <optional>
#include <string>

namespace saverhost {

// What an output shows now, in B_RGB32, copied by Debian's grim through the compositor's
// screen-copy protocol: as it lies on the desk (turned as the output is), its layout size at
// scale, which is its own pixels at the output's scale. Nothing, with why in *reason, when grim is missing, the compositor
// offers no copy or the output has no name to ask for.
std::optional<host::PixelBuffer> copyOutput(
	const std::string& outputName, double scale, std::string* reason);

} // namespace saverhost

#endif

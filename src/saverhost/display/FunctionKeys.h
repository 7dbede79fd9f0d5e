// The kits' byte for each function key, for the X and the Wayland display alike.
#ifndef SAVERHOST_DISPLAY_FUNCTION_KEYS_H
#define SAVERHOST_DISPLAY_FUNCTION_KEYS_H

#include <cstdint>
#include <string>

namespace saverhost {

// The kits' code of the function key (arrows, Home, Enter, ...) with this keysym, or nothing for
// a key that types text. An X KeySym and an xkbcommon keysym are the same number for a key.
std::string FunctionKeyBytes(uint32_t keysym);

} // namespace saverhost

#endif

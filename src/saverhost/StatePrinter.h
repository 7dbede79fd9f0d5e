#ifndef SAVERHOST_STATE_PRINTER_H
#define SAVERHOST_STATE_PRINTER_H

#include <Message.h>

#include <string>
#include <vector>

namespace saverhost {

// One line per field of a state message: "speed = 5 (int32)", several values comma-separated.
std::vector<std::string> describeState(const BMessage& state);

} // namespace saverhost

#endif

// A state message as lines a person reads: one per field, its values and type.
#ifndef SAVERHOST_STATE_PRINTER_H
#define SAVERHOST_STATE_PRINTER_H

#include <Message.h>

#include <string>
#include <vector>

namespace saverhost {

// One line per field of a state message: "level = 5 (int32)", several values comma-separated.
std::vector<std::string> describeState(const BMessage& state);

// A field type as the lines above name it: "int32", "string", ...
std::string stateTypeName(type_code type);

} // namespace saverhost

#endif

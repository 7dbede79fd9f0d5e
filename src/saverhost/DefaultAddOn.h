#ifndef SAVERHOST_DEFAULT_ADD_ON_H
#define SAVERHOST_DEFAULT_ADD_ON_H

#include <filesystem>

namespace saverhost {

// The add-on the program loads when none is given: the one the build names (SAVERHOST_ADD_ON),
// in the add-on folder beside the program's own (../add-ons), wherever the tree was moved.
// Throws Failure when the program cannot tell where it runs from.
std::filesystem::path defaultAddOnPath();
const char* defaultAddOnName();

// The add-on a command loads: the one given, else the default.
std::filesystem::path addOnOrDefault(const std::filesystem::path& given);

} // namespace saverhost

#endif

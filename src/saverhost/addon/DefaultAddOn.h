// Which add-on a command loads: the one given, the build's default, or the one a program names.
#ifndef SAVERHOST_DEFAULT_ADD_ON_H
#define SAVERHOST_DEFAULT_ADD_ON_H

#include <filesystem>
#include <string>

namespace saverhost {

// The add-on the program loads when none is given: the one the build names (SAVERHOST_ADD_ON),
// found along the add-on folders (AddOnSearchPath.h), wherever the tree was moved. Throws
// Failure when there is none.
std::filesystem::path defaultAddOnPath();
const char* defaultAddOnName();

// The add-on a command loads: the one given, else the default.
std::filesystem::path addOnOrDefault(const std::filesystem::path& given);

// The add-on of an XScreenSaver program that is saverhost under the program's name (a link to
// it, such as dots for an add-on Dots): the image, along the add-on folders, whose option file
// names that program (<screensaver name="dots">). Throws Failure when none does.
std::filesystem::path addOnOfProgram(const std::string& program);

} // namespace saverhost

#endif

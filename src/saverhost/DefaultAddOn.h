#ifndef SAVERHOST_DEFAULT_ADD_ON_H
#define SAVERHOST_DEFAULT_ADD_ON_H

#include <filesystem>
#include <string>

namespace saverhost {

// The add-on the program loads when none is given: the one the build names (SAVERHOST_ADD_ON),
// in the add-on folder beside the program's own (../add-ons), wherever the tree was moved.
// Throws Failure when the program cannot tell where it runs from.
std::filesystem::path defaultAddOnPath();
const char* defaultAddOnName();

// The add-on a command loads: the one given, else the default.
std::filesystem::path addOnOrDefault(const std::filesystem::path& given);

// The add-on of an XScreenSaver program that is saverhost under the program's name (a link to
// it, such as dots for an add-on Dots): the image, in the folder of the default add-on, whose
// option file names that program (<screensaver name="dots">). Throws Failure when none does.
std::filesystem::path addOnOfProgram(const std::string& program);

} // namespace saverhost

#endif

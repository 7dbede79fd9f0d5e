// The range an add-on's option file gives a number option, checked as the command line checks it.
#ifndef SAVERHOST_OPTION_RANGE_H
#define SAVERHOST_OPTION_RANGE_H

#include "addon/OptionFile.h"

#include <string>

namespace saverhost {

// Why the number given (spelled value on the line) lies outside the option's range, such as
// "expected a whole number from 1 to 8, not '60'"; empty within it, or when the file gives it
// no range.
std::string outsideRange(const AddOnOption& option, double given, const std::string& value);

} // namespace saverhost

#endif

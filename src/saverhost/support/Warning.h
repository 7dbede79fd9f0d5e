// The one way the program warns: a line on standard error, and the work goes on.
#ifndef SAVERHOST_WARNING_H
#define SAVERHOST_WARNING_H

#include <string>

namespace saverhost {

// Prints "PROGRAM: warning: LINE", PROGRAM being programName().
void warn(const std::string& line);

} // namespace saverhost

#endif

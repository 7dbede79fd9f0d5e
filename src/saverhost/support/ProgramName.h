// The name the program goes by in its messages: saverhost, or the XScreenSaver program it was
// started as.
#ifndef SAVERHOST_PROGRAM_NAME_H
#define SAVERHOST_PROGRAM_NAME_H

#include <string>

namespace saverhost {

inline constexpr const char* kHostName = "saverhost";
inline constexpr const char* kVersion = "1.0.0";

// "saverhost" until setProgramName; then the name given. Safe to read in a signal handler.
const char* programName();

// Set once, in main, before any thread or signal handler runs.
void setProgramName(const std::string& name);

// The name saverhost goes by when started as argv0: the file's name when it is another than
// saverhost's own (a link under an XScreenSaver program's name), else saverhost.
std::string programNameFrom(const char* argv0);

} // namespace saverhost

#endif

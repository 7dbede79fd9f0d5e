// Warnings on standard error.
#include "support/Warning.h"

#include "support/ProgramName.h"

#include <cstdio>

namespace saverhost {

void
warn(const std::string& line)
{
	std::fprintf(stderr, "%s: warning: %s\n", programName(), line.c_str());
}

} // namespace saverhost

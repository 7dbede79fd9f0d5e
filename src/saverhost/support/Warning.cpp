// Warnings on standard error.
#include "support/Warning.h"

#include <cstdio>

namespace saverhost {

void
warn(const std::string& line)
{
	std::fprintf(stderr, "saverhost: warning: %s\n", line.c_str());
}

} // namespace saverhost

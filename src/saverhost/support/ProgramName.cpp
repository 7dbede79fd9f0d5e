// The name the program goes by in its messages.
#include "support/ProgramName.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace saverhost {

namespace {

// A fixed buffer, not a std::string: the abort line is written from a signal handler.
char gName[64] = "saverhost";

} // namespace

const char*
programName()
{
	return gName;
}

void
setProgramName(const std::string& name)
{
	const size_t kept = std::min(name.size(), sizeof gName - 1);
	std::memcpy(gName, name.data(), kept);
	gName[kept] = '\0';
}

std::string
programNameFrom(const char* argv0)
{
	if (argv0 == nullptr)
		return kHostName;
	const std::string name = std::filesystem::path(argv0).filename().string();
	return name.empty() ? kHostName : name;
}

} // namespace saverhost

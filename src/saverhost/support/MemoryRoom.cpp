// The room left in memory: /proc/meminfo, the resource limits and the program's own use.
#include "support/MemoryRoom.h"

#include "support/Failure.h"

#include <cstdio>
#include <fstream>
#include <sys/resource.h>

namespace saverhost {

namespace {

// A "Name:   1234 kB" line of a /proc file, in bytes; nothing when it is not there.
bool
kilobytesIn(const char* file, const std::string& name, uint64_t* bytes)
{
	std::ifstream in(file);
	std::string line;
	while (std::getline(in, line)) {
		// The colon is part of the match, so a longer field name that starts the same is passed
		// over.
		if (line.rfind(name + ":", 0) != 0)
			continue;
		unsigned long long kilobytes = 0;
		if (std::sscanf(line.c_str() + name.size() + 1, "%llu", &kilobytes) != 1)
			return false;
		*bytes = uint64_t(kilobytes) * 1024;
		return true;
	}
	return false;
}

// Only ever lowers the room: with no limit set, or the use unreadable, it stays as it was. On a
// tie the earlier reason is kept.
void
takeLimit(MemoryRoom* room, int resource, const char* usedName, const char* what)
{
	rlimit limit{};
	uint64_t used = 0;
	if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY
		|| !kilobytesIn("/proc/self/status", usedName, &used))
		return;
	// Use can already exceed a limit lowered later; the unsigned subtraction would then wrap to a
	// huge room, so it counts as 0.
	const uint64_t left = limit.rlim_cur > used ? uint64_t(limit.rlim_cur) - used : 0;
	if (left < room->bytes)
		*room = {left, what};
}

} // namespace

MemoryRoom
memoryRoom()
{
	MemoryRoom room;
	uint64_t available = 0;
	if (kilobytesIn("/proc/meminfo", "MemAvailable", &available))
		room = {available, "the memory the system has available"};
	takeLimit(&room, RLIMIT_AS, "VmSize", "the address-space limit, ulimit -v");
	takeLimit(&room, RLIMIT_DATA, "VmData", "the data limit, ulimit -d");
	return room;
}

std::string
sizeInWords(uint64_t bytes)
{
	constexpr double kMiB = 1024.0 * 1024.0;
	char text[32];
	// 1610612736 bytes give "1.5 GiB"; one byte under 1 GiB still rounds to "1024 MiB", and 512
	// KiB or less to "0 MiB".
	if (bytes >= uint64_t(1) << 30)
		std::snprintf(text, sizeof text, "%.1f GiB", double(bytes) / (kMiB * 1024.0));
	else
		std::snprintf(text, sizeof text, "%.0f MiB", double(bytes) / kMiB);
	return text;
}

void
checkMemoryFor(const std::string& what, uint64_t bytes)
{
	const MemoryRoom room = memoryRoom();
	// With nothing known to limit it, the room is UINT64_MAX and every size passes, so the message
	// below always has a limit to name.
	if (bytes <= room.bytes)
		return;
	throw Failure(what + " needs about " + sizeInWords(bytes) + " of memory; "
		+ sizeInWords(room.bytes) + " are free (" + room.limit + ")");
}

} // namespace saverhost

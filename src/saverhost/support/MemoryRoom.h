// How much memory the program may still take, so that a run too large is refused before it starts.
#ifndef SAVERHOST_MEMORY_ROOM_H
#define SAVERHOST_MEMORY_ROOM_H

#include <cstdint>
#include <string>

namespace saverhost {

// The smallest of: the system's MemAvailable, and what RLIMIT_AS and RLIMIT_DATA leave above the
// program's address space and data now. limit says which of them it is, for messages.
struct MemoryRoom {
	uint64_t bytes = UINT64_MAX; // UINT64_MAX: nothing known limits it
	std::string limit;
};
MemoryRoom memoryRoom();

// Throws Failure "what needs about N MiB of memory; M MiB are free (limit)" when bytes are more
// than the room there is.
void checkMemoryFor(const std::string& what, uint64_t bytes);

// "1.5 GiB", "300 MiB": a size for a person.
std::string sizeInWords(uint64_t bytes);

} // namespace saverhost

#endif

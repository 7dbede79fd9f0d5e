// What the hardening tests share: where the build put things, scratch folders, how much memory
// the process holds, and how long the stress runs are.
#ifndef KIV_TESTS_HARDENING_SUPPORT_H
#define KIV_TESTS_HARDENING_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hardening {

std::filesystem::path buildDir();
std::filesystem::path addOnPath();
std::filesystem::path saverhostPath();

// A stress run's length: full by default, divided by $KIV_STRESS_SCALE (at least 1 left).
int64_t scaled(int64_t full);

// Bytes the heap hands out at this moment, as the allocator in use counts them. The sanitizers
// count exactly; glibc's count (mallinfo2) also moves with its own bookkeeping, so it is exact
// only between two moments that did the same work.
size_t liveHeapBytes();
bool heapCountIsExact();
// The process's resident set, in bytes.
size_t residentBytes();
// True when the build runs under AddressSanitizer, whose quarantine keeps freed memory resident.
bool underAddressSanitizer();
// Under LeakSanitizer: looks for blocks nothing points to any more, and reports each with the
// stack that allocated it. Elsewhere: false.
bool leaksFound();
// While one lives, LeakSanitizer takes no block allocated as one that can leak: for a first run
// whose libraries keep memory (fontconfig's caches) in ways it cannot follow.
class LeaksIgnored {
public:
	LeaksIgnored();
	~LeaksIgnored();
	LeaksIgnored(const LeaksIgnored&) = delete;
	LeaksIgnored& operator=(const LeaksIgnored&) = delete;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
	ScratchFolder();
	~ScratchFolder();
	ScratchFolder(const ScratchFolder&) = delete;
	ScratchFolder& operator=(const ScratchFolder&) = delete;

	const std::filesystem::path& Path() const { return fPath; }
	std::filesystem::path operator/(const std::string& name) const { return fPath / name; }

private:
	std::filesystem::path fPath;
};

std::vector<char> readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::vector<char>& bytes);

// Runs a program with the arguments and environment additions given, standard output and error
// captured; exitCode is -1 when it did not exit by itself, signal then says what ended it.
struct ChildResult {
	int exitCode = -1;
	int signal = 0;
	std::string output;
};
using ChildSetUp = void (*)(const void* context);
ChildResult runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
	const std::vector<std::string>& environment, ChildSetUp setUp = nullptr,
	const void* context = nullptr);

} // namespace hardening

#endif

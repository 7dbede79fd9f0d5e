// What the file-reading fuzz targets share: a folder of their own for the inputs they write,
// removed at exit, and one way to report a broken promise.
#ifndef KIV_FUZZ_SCRATCH_H
#define KIV_FUZZ_SCRATCH_H

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzscratch {

inline std::filesystem::path gFolder;
inline const char* gTarget = "fuzzer";

[[noreturn]] inline void
fault(const char* what)
{
	std::fprintf(stderr, "%s: %s\n", gTarget, what);
	std::abort();
}

inline void
removeFolder()
{
	std::error_code ignored;
	std::filesystem::remove_all(gFolder, ignored);
}

// Makes the target's folder under the temporary directory; call once, from LLVMFuzzerInitialize.
inline void
makeFolder(const char* target)
{
	gTarget = target;
	std::string pattern
		= std::filesystem::temp_directory_path() / (std::string(target) + "-XXXXXX");
	if (::mkdtemp(pattern.data()) == nullptr)
		fault("cannot make a temporary folder");
	gFolder = pattern;
	std::atexit(removeFolder);
}

} // namespace fuzzscratch

#endif

// The build's paths, heap counts from the sanitizers or mallinfo, resident memory, child runs.
#include "HardeningSupport.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Set when a sanitizer runtime serves malloc. liveHeapBytes and heapCountIsExact both switch on
// it, so the claim of exactness always matches the counter in use.
#define KIV_SANITIZER_ALLOCATOR 1
// The sanitizers' own count of the bytes in use (g++ ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

extern char** environ;

namespace hardening {

std::filesystem::path
buildDir()
{
	const char* build = std::getenv("KIV_BUILD_DIR");
	return build != nullptr ? build : "build";
}

std::filesystem::path
addOnPath()
{
	return buildDir() / "add-ons" / "Kiv_Tunnel";
}

std::filesystem::path
saverhostPath()
{
	return buildDir() / "bin" / "saverhost";
}

int64_t
scaled(int64_t full)
{
	const char* text = std::getenv("KIV_STRESS_SCALE");
	// atoll gives 0 for text that is no number, which then counts as no scaling.
	const int64_t scale = text != nullptr ? std::atoll(text) : 1;
	if (scale <= 1)
		return full;
	// Integer division: at scale 8, 1000 becomes 125, while 5 would become 0 and is raised to 1.
	return full / scale > 0 ? full / scale : 1;
}

size_t
liveHeapBytes()
{
#ifdef KIV_SANITIZER_ALLOCATOR
	return __sanitizer_get_current_allocated_bytes();
#else
	const struct mallinfo2 info = mallinfo2();
	// Large blocks that malloc maps on their own are counted in hblkhd, not in uordblks, so the
	// sum needs both.
	return info.uordblks + info.hblkhd;
#endif
}

bool
heapCountIsExact()
{
#ifdef KIV_SANITIZER_ALLOCATOR
	return true;
#else
	return false;
#endif
}

size_t
residentBytes()
{
	// The first two fields are total and resident size, in pages. If the file cannot be read, the
	// result is 0.
	std::ifstream statm("/proc/self/statm");
	size_t pages = 0;
	size_t resident = 0;
	statm >> pages >> resident;
	return resident * size_t(sysconf(_SC_PAGESIZE));
}

bool
underAddressSanitizer()
{
#ifdef __SANITIZE_ADDRESS__
	return true;
#else
	return false;
#endif
}

bool
leaksFound()
{
#ifdef __SANITIZE_ADDRESS__
	// The recoverable check reports without ending the process, so a test can call it after each
	// step.
	return __lsan_do_recoverable_leak_check() != 0;
#else
	return false;
#endif
}

LeaksIgnored::LeaksIgnored()
{
#ifdef __SANITIZE_ADDRESS__
	__lsan_disable();
#endif
}

LeaksIgnored::~LeaksIgnored()
{
#ifdef __SANITIZE_ADDRESS__
	__lsan_enable();
#endif
}

ScratchFolder::ScratchFolder()
{
	// mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
	// real folder name.
	std::string pattern = std::filesystem::temp_directory_path() / "kiv-hardening-XXXXXX";
	if (::mkdtemp(pattern.data()) == nullptr)
		std::abort();
	fPath = pattern;
}

ScratchFolder::~ScratchFolder()
{
	// With an error code remove_all reports failure without throwing, which a destructor must not
	// do.
	std::error_code ignored;
	std::filesystem::remove_all(fPath, ignored);
}

std::vector<char>
readFile(const std::filesystem::path& path)
{
	// A file that cannot be opened reads as empty.
	std::ifstream in(path, std::ios::binary);
	return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void
writeFile(const std::filesystem::path& path, const std::vector<char>& bytes)
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(bytes.data(), std::streamsize(bytes.size()));
}

ChildResult
runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
	const std::vector<std::string>& environment, ChildSetUp setUp, const void* context)
{
	std::vector<std::string> env;
	for (char** entry = environ; *entry != nullptr; entry++)
		env.emplace_back(*entry);
	env.insert(env.end(), environment.begin(), environment.end());
	// Both pointer arrays borrow from program, args and env, and are built before the fork so that
	// the child need not allocate for them.
	std::vector<char*> argv{const_cast<char*>(program.c_str())};
	for (const std::string& arg : args)
		argv.push_back(const_cast<char*>(arg.c_str()));
	argv.push_back(nullptr);
	std::vector<char*> envp;
	for (std::string& entry : env)
		envp.push_back(entry.data());
	envp.push_back(nullptr);

	ChildResult result;
	int pipeEnds[2];
	if (::pipe(pipeEnds) != 0)
		return result;
	const pid_t child = ::fork();
	if (child < 0)
		return result;
	if (child == 0) {
		::dup2(pipeEnds[1], STDOUT_FILENO);
		::dup2(pipeEnds[1], STDERR_FILENO);
		::close(pipeEnds[0]);
		::close(pipeEnds[1]);
		// Runs in the child only, after the redirection, so limits set here carry over into the
		// program and spare the parent. A failed execve shows as exit code 127.
		if (setUp != nullptr)
			setUp(context);
		::execve(argv[0], argv.data(), envp.data());
		::_exit(127);
	}
	::close(pipeEnds[1]);
	char chunk[4096];
	ssize_t got;
	// Reading to the end comes before waitpid: a child blocked on a full pipe would never exit.
	// The end arrives only once every write end is closed, the parent's own included.
	while ((got = ::read(pipeEnds[0], chunk, sizeof chunk)) != 0) {
		if (got < 0 && errno == EINTR)
			continue;
		if (got < 0)
			break;
		result.output.append(chunk, size_t(got));
	}
	::close(pipeEnds[0]);
	int status = 0;
	while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
	}
	if (WIFEXITED(status))
		result.exitCode = WEXITSTATUS(status);
	else if (WIFSIGNALED(status))
		result.signal = WTERMSIG(status);
	return result;
}

} // namespace hardening

// saverhost: a screen-saver host for Linux that loads a screen-saver add-on image, keeps its
// settings and drives it, showing what it draws on a display or writing it to files.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "support/Failure.h"
#include "support/ProgramName.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <iostream>
#include <malloc.h>

namespace {

using namespace saverhost;

int
runProgram(int argc, char** argv)
{
	const ParsedCommandLine parsed = parseCommandLine(argc, argv);
	if (!parsed.options)
		return parsed.exitCode;
	try {
		return runCommand(*parsed.options);
	} catch (const BadUsage& mistake) {
		std::fprintf(stderr, "%s: %s\n", programName(), mistake.what());
		return kExitUsage;
	} catch (const Failure& failure) {
		std::fprintf(stderr, "%s: %s\n", programName(), failure.what());
	} catch (const std::bad_alloc&) {
		std::fprintf(stderr, "%s: out of memory\n", programName());
	} catch (const std::exception& error) {
		std::fprintf(stderr, "%s: %s\n", programName(), error.what());
	}
	return kExitFailure;
}

// The help, the settings and the report are buffered: a full disk or a closed pipe shows only
// when they are flushed, and then the work did not reach the person.
bool
standardOutputWritten()
{
	// The first failed flush sets errno; the streams share the one buffer of stdout.
	errno = 0;
	std::cout.flush();
	const bool flushed = std::fflush(stdout) == 0 && std::cout;
	const int error = errno;
	if (flushed && !std::ferror(stdout))
		return true;
	std::fprintf(stderr, "%s: standard output: cannot write%s%s\n", programName(),
		error != 0 ? ": " : "", error != 0 ? systemError(error).c_str() : "");
	return false;
}

} // namespace

int
main(int argc, char** argv)
{
	// Every frame-sized buffer in memory of its own, given back to the system when freed. By
	// default the C library raises the size it maps memory for to that of the largest block
	// freed: after the first frame-sized block (the X server's reply with the desktop) the
	// rest came from its heaps, which keep a freed block resident. A run's index table, freed
	// first at the stop, then stayed while the window copied the last frame into its canvas.
	mallopt(M_MMAP_THRESHOLD, 1 << 20);
	// Under an XScreenSaver program's name, the messages, the help and the version say that name.
	setProgramName(programNameFrom(argc > 0 ? argv[0] : nullptr));
	const int exitCode = runProgram(argc, argv);
	if (!standardOutputWritten() && exitCode == kExitSuccess)
		return kExitFailure;
	return exitCode;
}

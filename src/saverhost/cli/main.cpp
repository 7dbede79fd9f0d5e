// saverhost: a screen-saver host for Linux that loads a screen-saver add-on image, keeps its
// settings and drives it, showing what it draws on a display or writing it to files.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "support/Failure.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <iostream>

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
		std::fprintf(stderr, "saverhost: %s\n", mistake.what());
		return kExitUsage;
	} catch (const Failure& failure) {
		std::fprintf(stderr, "saverhost: %s\n", failure.what());
	} catch (const std::bad_alloc&) {
		std::fprintf(stderr, "saverhost: out of memory\n");
	} catch (const std::exception& error) {
		std::fprintf(stderr, "saverhost: %s\n", error.what());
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
	std::fprintf(stderr, "saverhost: standard output: cannot write%s%s\n", error != 0 ? ": " : "",
		error != 0 ? systemError(error).c_str() : "");
	return false;
}

} // namespace

int
main(int argc, char** argv)
{
	const int exitCode = runProgram(argc, argv);
	if (!standardOutputWritten() && exitCode == kExitSuccess)
		return kExitFailure;
	return exitCode;
}

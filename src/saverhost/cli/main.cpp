// saverhost: a screen-saver host for Linux that loads a screen-saver add-on image, keeps its
// settings and drives it, showing what it draws on a display or writing it to files.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "support/Failure.h"

#include <cstdio>
#include <exception>

int
main(int argc, char** argv)
{
	using namespace saverhost;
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

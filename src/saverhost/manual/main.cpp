// saverhost-manual: writes a manual page from its template at build time, the generated parts
// read from the same command line and option files that the program's --help prints.
#include "addon/OptionFile.h"
#include "cli/CommandLine.h"
#include "manual/HackManual.h"
#include "manual/HostManual.h"
#include "manual/ManualTemplate.h"
#include "support/AtomicFile.h"
#include "support/Failure.h"
#include "support/ProgramName.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using namespace saverhost;

// Turns a template and the program's option declarations into one finished page: the subcommand
// picks the generator, its parts fill the template, and the result goes to the output file. The
// page is complete in memory before the output is touched, so a Failure in reading or filling
// leaves the output alone.
std::string
readText(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	// Tests in, not text: an empty file sets only the failbit of text and comes back as an empty
	// string, while a file that did not open fails here.
	if (!in)
		throw Failure(path.string() + ": cannot read");
	return text.str();
}

} // namespace

int
main(int argc, char** argv)
{
	CLI::App tool("Writes a manual page from its template, filling in the parts generated from "
				  "saverhost's command line.",
		"saverhost-manual");
	// Exactly one subcommand, so that below, host not parsed means hack.
	tool.require_subcommand(1, 1);
	std::filesystem::path templateFile, output, optionFile;
	CLI::App* host = tool.add_subcommand("host", "saverhost(1)");
	CLI::App* hack
		= tool.add_subcommand("hack", "An add-on's XScreenSaver program, from its option file");
	hack->add_option("OPTION_FILE", optionFile, "The add-on's option file")->required();
	// Positionals fill in the order they were added, so hack takes OPTION_FILE, TEMPLATE, OUTPUT.
	for (CLI::App* page : {host, hack}) {
		page->add_option("TEMPLATE", templateFile, "The page's template")->required();
		page->add_option("OUTPUT", output, "The page to write")->required();
	}
	CLI11_PARSE(tool, argc, argv);

	try {
		// main never parses program; it is declared only for the generators to read.
		Options options;
		CLI::App program("", kHostName);
		describeCommandLine(program, options, nullptr);
		const ManualParts parts = host->parsed()
			? hostManualParts(program)
			: hackManualParts(program, readOptionFile(optionFile));
		const std::string page = fillTemplate(readText(templateFile), parts, templateFile.string());
		replaceFileAtomically(output, page);
	} catch (const Failure& failure) {
		std::fprintf(stderr, "saverhost-manual: %s\n", failure.what());
		return kExitFailure;
	}
	return kExitSuccess;
}

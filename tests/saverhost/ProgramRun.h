#ifndef SAVERHOST_TESTS_PROGRAM_RUN_H
#define SAVERHOST_TESTS_PROGRAM_RUN_H

#include <filesystem>
#include <string>
#include <vector>

// The real saverhost program, run as a person would: in a folder of its own, with its settings
// under a configuration folder of the test's, its output captured.
struct ProgramResult {
	int exitCode = -1; // -1 when it did not exit normally (a crash)
	std::string out;
	std::string err;
	std::string Describe() const;
};

struct ProgramSetup {
	std::filesystem::path workingFolder;
	std::filesystem::path configHome; // XDG_CONFIG_HOME
	bool terminal = false;            // standard error (and output) on a pseudo-terminal
};

std::filesystem::path saverhostProgram();
std::filesystem::path buildFolder();

ProgramResult runSaverhost(const ProgramSetup& setup, const std::vector<std::string>& arguments);

#endif

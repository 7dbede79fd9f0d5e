// The real saverhost run as a person would, in a folder of its own, its output captured.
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
	// A program that starts saverhost, given its path and arguments after these words, such as
	// {"timeout", "-s", "INT", "1"}; found on PATH.
	std::vector<std::string> wrapper = {};
	// Run bound by file permissions as any user is, even as root: without the capabilities that
	// override them.
	bool boundByPermissions = false;
	// The program to start, such as a link to saverhost under another name; empty: saverhost.
	std::filesystem::path program = {};
	// NAME=VALUE set for the program; DISPLAY among them makes it believe a display is there.
	std::vector<std::string> environment = {};
	// The account to run as, when the test runs as root (such as kiv-test); empty: the test's own.
	std::string account = {};
};

std::filesystem::path saverhostProgram();
std::filesystem::path buildFolder();

ProgramResult runSaverhost(const ProgramSetup& setup, const std::vector<std::string>& arguments);

#endif

// saverhost forked headless or under a pseudo-terminal, root's powers shed if asked, output kept.
#include "ProgramRun.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <linux/capability.h>
#include <pty.h>
#include <pwd.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string
slurp(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs in the forked child and must not return, or a second copy of the test would go on. Each
// failed step has its own exit code: 123 account, 124 capabilities, 126 folder, 127 exec;
// runSaverhost adds 125 for the redirections.
[[noreturn]] void
execProgram(const ProgramSetup& setup, const std::vector<std::string>& arguments)
{
	if (chdir(setup.workingFolder.c_str()) != 0)
		_exit(126);
	setenv("XDG_CONFIG_HOME", setup.configHome.c_str(), 1);
	// Headless: with a display the program would show its runs there instead of measuring.
	unsetenv("DISPLAY");
	unsetenv("WAYLAND_DISPLAY");
	// Comes after the display variables are cleared, so a DISPLAY given by the test survives.
	// putenv keeps the pointer itself, and setup lives until exec.
	for (const std::string& entry : setup.environment)
		putenv(const_cast<char*>(entry.c_str()));
	// Dropped from the bounding set, they stay dropped across exec, even for root.
	if (setup.boundByPermissions && geteuid() == 0)
		for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
			if (prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0)
				_exit(124);
	// Groups and group id go first, since after setuid the process no longer has the right to
	// change them. For the same reason the capabilities are dropped before this block.
	if (!setup.account.empty() && geteuid() == 0) {
		const passwd* account = getpwnam(setup.account.c_str());
		if (account == nullptr || setgroups(0, nullptr) != 0 || setgid(account->pw_gid) != 0
			|| setuid(account->pw_uid) != 0)
			_exit(123);
	}
	// A named string, because argv points into it until execvp.
	const std::string program
		= (setup.program.empty() ? saverhostProgram() : setup.program).string();
	std::vector<char*> argv;
	for (const std::string& word : setup.wrapper)
		argv.push_back(const_cast<char*>(word.c_str()));
	argv.push_back(const_cast<char*>(program.c_str()));
	for (const std::string& argument : arguments)
		argv.push_back(const_cast<char*>(argument.c_str()));
	argv.push_back(nullptr);
	execvp(argv[0], argv.data());
	_exit(127);
}

int
exitCodeOf(int status)
{
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

std::string
ProgramResult::Describe() const
{
	return "exit " + std::to_string(exitCode) + "\n--- stdout:\n" + out + "--- stderr:\n" + err;
}

std::filesystem::path
buildFolder()
{
	const char* build = std::getenv("KIV_BUILD_DIR");
	return build != nullptr ? build : "build";
}

std::filesystem::path
saverhostProgram()
{
	return buildFolder() / "bin" / "saverhost";
}

ProgramResult
runSaverhost(const ProgramSetup& setup, const std::vector<std::string>& arguments)
{
	ProgramResult result;
	if (setup.terminal) {
		int terminal = -1;
		const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
		if (child < 0)
			return result;
		if (child == 0)
			execProgram(setup, arguments);
		// The child's three standard streams all lead to the terminal, so everything lands in err
		// and out stays empty. The reading comes before waitpid: a child that filled the
		// terminal's buffer would block, and both would wait forever.
		char buffer[4096];
		ssize_t got = 0;
		// Reading fails with EIO once the program has closed its side.
		while ((got = read(terminal, buffer, sizeof buffer)) > 0)
			result.err.append(buffer, size_t(got));
		close(terminal);
		int status = 0;
		waitpid(child, &status, 0);
		result.exitCode = exitCodeOf(status);
		return result;
	}

	// Files, unlike pipes, cannot fill up and block the child while the parent waits. Their names
	// are fixed, so two runs must not share a working folder at the same time.
	const auto outFile = setup.workingFolder / ".stdout";
	const auto errFile = setup.workingFolder / ".stderr";
	const pid_t child = fork();
	if (child < 0)
		return result;
	if (child == 0) {
		const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		const int none = open("/dev/null", O_RDONLY);
		if (out < 0 || err < 0 || none < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0
			|| dup2(none, 0) < 0)
			_exit(125);
		execProgram(setup, arguments);
	}
	int status = 0;
	waitpid(child, &status, 0);
	result.exitCode = exitCodeOf(status);
	result.out = slurp(outFile);
	result.err = slurp(errFile);
	// Leaves the working folder with only what was there before and what the program wrote.
	std::filesystem::remove(outFile);
	std::filesystem::remove(errFile);
	return result;
}

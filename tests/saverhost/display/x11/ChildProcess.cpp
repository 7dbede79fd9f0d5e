// A program forked into a group of its own with the environment asked for; waits, signals, kills.
#include "ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// Forks a program into its own process group and caches its wait status in fStatus. A status can
// be collected only once, so Running and the destructor both reap through Wait. Failures after the
// fork reach the caller as exit codes, not exceptions.
extern char** environ;

namespace {

std::vector<std::string>
environmentWith(const ChildProcess::Options& options)
{
	std::vector<std::string> result;
	// Compares whole names: unsetting DISPLAY drops "DISPLAY=:0" but keeps "DISPLAYS=1".
	auto replaced = [&](const std::string& entry) {
		const std::string name = entry.substr(0, entry.find('='));
		for (const std::string& unset : options.unset)
			if (unset == name)
				return true;
		for (const std::string& added : options.environment)
			if (added.substr(0, added.find('=')) == name)
				return true;
		return false;
	};
	for (char** entry = environ; *entry != nullptr; entry++)
		if (!replaced(*entry))
			result.emplace_back(*entry);
	// Appended last, so a name that is both unset and added ends up set.
	for (const std::string& added : options.environment)
		result.push_back(added);
	return result;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options)
{
	// Everything the child needs is made before fork: after it only async-signal-safe calls.
	std::vector<std::string> environment = environmentWith(options);
	// These pointers borrow from argv and environment, whose strings must stay untouched until
	// exec.
	std::vector<char*> args;
	for (const std::string& arg : argv)
		args.push_back(const_cast<char*>(arg.c_str()));
	args.push_back(nullptr);
	std::vector<char*> env;
	for (std::string& entry : environment)
		env.push_back(entry.data());
	env.push_back(nullptr);
	const std::string output = options.output.empty() ? "/dev/null" : options.output.string();

	fPid = fork();
	if (fPid < 0)
		throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
	if (fPid == 0) {
		setpgid(0, 0);
		const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
		const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
		if (out < 0 || in < 0)
			_exit(126);
		// Copies made by dup2 lose close-on-exec, so 0 to 2 survive the exec while the originals
		// close.
		dup2(in, 0);
		dup2(out, 1);
		dup2(out, 2);
		if (options.keepFd >= 0)
			dup2(options.keepFd, 3);
		// Groups change before the user, since giving up root also gives up the right to change
		// them.
		if (options.group && setgid(*options.group) != 0)
			_exit(126);
		if (options.user && (setgroups(0, nullptr) != 0 || setuid(*options.user) != 0))
			_exit(126);
		execvpe(args[0], args.data(), env.data());
		_exit(127);
	}
	setpgid(fPid, fPid); // also here, so that a group signal right away reaches it
}

ChildProcess::~ChildProcess()
{
	if (fPid <= 0)
		return;
	if (!fStatus)
		kill(-fPid, SIGTERM);
	if (!fStatus && !Wait(std::chrono::milliseconds(2000))) {
		kill(-fPid, SIGKILL);
		Wait(std::chrono::milliseconds(5000));
	}
	// Children of the program that outlived it are in the group as well.
	kill(-fPid, SIGKILL);
}

std::optional<int>
ChildProcess::Wait(std::chrono::milliseconds timeout)
{
	const auto deadline = std::chrono::steady_clock::now() + timeout;
	while (!fStatus) {
		int status = 0;
		// Polled before the deadline check, so even a zero timeout collects a program that has
		// already ended.
		const pid_t done = waitpid(fPid, &status, WNOHANG);
		if (done == fPid) {
			fStatus = status;
			break;
		}
		if (done < 0 || std::chrono::steady_clock::now() >= deadline)
			break;
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	return fStatus;
}

bool
ChildProcess::Running()
{
	return !Wait(std::chrono::milliseconds(0));
}

void
ChildProcess::Signal(int signal)
{
	// Once reaped, the pid may belong to another process.
	if (!fStatus)
		kill(fPid, signal);
}

void
ChildProcess::SignalGroup(int signal)
{
	kill(-fPid, signal);
}

int
exitCodeOf(int status)
{
	// Exit 3 gives 3 and SIGKILL gives -9; -1000 lies outside both ranges.
	if (WIFEXITED(status))
		return WEXITSTATUS(status);
	if (WIFSIGNALED(status))
		return -WTERMSIG(status);
	return -1000;
}

std::string
textOf(const std::filesystem::path& path)
{
	// A file that cannot be opened yields an empty string.
	std::ifstream in(path);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

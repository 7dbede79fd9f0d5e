// A program a test starts in a process group of its own, killed and reaped when it goes.
#ifndef SAVERHOST_TESTS_X11_CHILD_PROCESS_H
#define SAVERHOST_TESTS_X11_CHILD_PROCESS_H

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A program the test starts in a process group of its own; whatever is still running of the
// group when the object goes is killed and reaped.
class ChildProcess {
public:
	struct Options {
		std::vector<std::string> environment; // NAME=VALUE added to or replacing the test's
		std::vector<std::string> unset;       // names taken out of the environment
		std::filesystem::path output;         // standard output and error; empty: /dev/null
		std::optional<uid_t> user;            // run as this user (and its group), from root
		std::optional<gid_t> group;
		int keepFd = -1; // a descriptor the program inherits as fd 3
	};

	ChildProcess(const std::vector<std::string>& argv, const Options& options);
	explicit ChildProcess(const std::vector<std::string>& argv) :
		ChildProcess(argv, Options{})
	{
	}
	~ChildProcess();
	ChildProcess(const ChildProcess&) = delete;
	ChildProcess& operator=(const ChildProcess&) = delete;

	pid_t Pid() const { return fPid; }
	// The wait status once the program has ended within timeout; nothing while it runs.
	std::optional<int> Wait(std::chrono::milliseconds timeout);
	bool Running();
	void Signal(int signal);
	// Signals the whole group.
	void SignalGroup(int signal);

private:
	pid_t fPid = -1;
	std::optional<int> fStatus;
};

// The exit code of a wait status, or -signal for a program that a signal ended.
int exitCodeOf(int status);

// The file's text, for messages about a failed program.
std::string textOf(const std::filesystem::path& path);

#endif

#ifndef SAVERHOST_TESTS_WAYLAND_SWAY_SERVER_H
#define SAVERHOST_TESTS_WAYLAND_SWAY_SERVER_H

#include "ChildProcess.h"
#include "Picture.h"

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The account sway runs as: the test's own, or from root the one scripts/test-user.sh makes.
struct TestAccount {
	std::optional<uid_t> user;
	std::optional<gid_t> group;
};
TestAccount swayAccount();

// Debian's sway as a headless compositor of its own for one test, without a GPU or input
// devices, its first output (HEADLESS-1) of the given size showing the desktop picture in the
// middle. Sway refuses to run as root: from root it runs as the test account that
// scripts/test-user.sh makes. Throws std::runtime_error, with the reason, when it cannot start.
class SwayServer {
public:
	explicit SwayServer(const saverhost::Picture& desktop);
	// An output of that size in one colour.
	SwayServer(int width, int height);
	~SwayServer();
	SwayServer(const SwayServer&) = delete;
	SwayServer& operator=(const SwayServer&) = delete;

	// What a client of this compositor needs in its environment.
	std::vector<std::string> Environment() const;
	const std::filesystem::path& Folder() const { return fFolder; }
	// The compositor's socket by its full path.
	std::filesystem::path Socket() const { return fFolder / fSocket; }

	// Runs swaymsg with the arguments; its output, or std::runtime_error when it fails.
	std::string Message(const std::vector<std::string>& args) const;
	// The same, whether sway carried it out: a command with criteria fails when nothing matches.
	bool Succeeds(const std::vector<std::string>& args) const;
	// Adds an output of that size showing the picture; its name.
	std::string AddOutput(const saverhost::Picture& desktop);
	// What the output shows now, by grim.
	saverhost::Picture Screenshot(const std::string& output = "HEADLESS-1") const;

private:
	// Runs a program of the test as a client of the compositor; its exit code.
	int Run(const std::vector<std::string>& argv, const std::filesystem::path& output) const;
	std::filesystem::path WritePicture(const saverhost::Picture& desktop, const std::string& name);

	std::filesystem::path fFolder; // the runtime folder, the configuration and the pictures
	std::unique_ptr<ChildProcess> fSway;
	std::string fSocket;
	std::filesystem::path fIpcSocket;
	int fOutputs = 0;
};

#endif

// grim run without a shell in a private folder, waited for with a timeout, its PNG read back.
#include "display/wayland/WaylandDesktopGrab.h"

#include "support/Failure.h"
#include "pictures/PictureFiles.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

extern char** environ;

namespace saverhost {

namespace {

// A copy is quick; a compositor that does not answer must not keep the saver from starting.
constexpr auto kCopyTimeout = std::chrono::seconds(10);
constexpr auto kWaitSlice = std::chrono::milliseconds(10);

// A folder only we can read, removed with everything in it when the copy is done.
class PrivateFolder {
public:
	PrivateFolder()
	{
		const char* runtime = std::getenv("XDG_RUNTIME_DIR");
		std::string pattern
			= (runtime != nullptr && *runtime == '/' ? std::string(runtime) : std::string("/tmp"))
			+ "/saverhost-copy-XXXXXX";
		std::vector<char> name(pattern.begin(), pattern.end());
		name.push_back('\0');
		if (mkdtemp(name.data()) == nullptr)
			throw Failure("cannot make a folder for the desktop copy in " + pattern + ": "
				+ systemError(errno));
		fPath = name.data();
	}
	~PrivateFolder()
	{
		std::error_code ignored;
		std::filesystem::remove_all(fPath, ignored);
	}
	PrivateFolder(const PrivateFolder&) = delete;
	PrivateFolder& operator=(const PrivateFolder&) = delete;

	const std::filesystem::path& Path() const { return fPath; }

private:
	std::filesystem::path fPath;
};

// The exit status of the child within the timeout; after it the child is killed.
std::optional<int>
waitFor(pid_t child)
{
	const auto deadline = std::chrono::steady_clock::now() + kCopyTimeout;
	int status = 0;
	for (;;) {
		const pid_t ended = waitpid(child, &status, WNOHANG);
		if (ended == child)
			return status;
		if (ended < 0 && errno != EINTR)
			return std::nullopt;
		if (std::chrono::steady_clock::now() >= deadline) {
			kill(child, SIGKILL);
			waitpid(child, &status, 0);
			return std::nullopt;
		}
		std::this_thread::sleep_for(kWaitSlice);
	}
}

std::string
firstLine(const std::filesystem::path& path)
{
	std::ifstream in(path);
	std::string line;
	std::getline(in, line);
	return line;
}

} // namespace

std::optional<host::PixelBuffer>
copyOutput(const std::string& outputName, double scale, std::string* reason)
{
	if (outputName.empty()) {
		*reason = "the compositor gives its outputs no names to copy them by";
		return std::nullopt;
	}
	std::optional<PrivateFolder> folder;
	try {
		folder.emplace();
	} catch (const Failure& failure) {
		*reason = failure.what();
		return std::nullopt;
	}
	const std::string picture = (folder->Path() / "output.png").string();
	const std::string messages = (folder->Path() / "grim.txt").string();

	// No shell: the output's name is one argument, whatever it holds. The picture is written
	// uncompressed, since it is read back at once. grim's own scale is the largest of all the
	// outputs', which would enlarge those of a smaller one.
	char scaleText[32];
	std::snprintf(scaleText, sizeof scaleText, "%.6g", scale);
	std::vector<std::string> arguments
		= {"grim", "-t", "png", "-l", "0", "-s", scaleText, "-o", outputName, picture};
	std::vector<char*> argv;
	for (std::string& argument : arguments)
		argv.push_back(argument.data());
	argv.push_back(nullptr);

	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
	posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_addopen(
		&actions, STDERR_FILENO, messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
	pid_t child = -1;
	const int spawned = posix_spawnp(&child, "grim", &actions, nullptr, argv.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	if (spawned != 0) {
		*reason = "cannot run grim (" + systemError(spawned) + ")";
		return std::nullopt;
	}
	const std::optional<int> status = waitFor(child);
	if (!status) {
		*reason = "grim did not copy the output '" + outputName + "' in time";
		return std::nullopt;
	}
	if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
		const std::string said = firstLine(messages);
		*reason = "grim could not copy the output '" + outputName + "'"
			+ (said.empty() ? std::string() : ": " + said);
		return std::nullopt;
	}
	try {
		return readPicture(picture);
	} catch (const Failure& failure) {
		*reason = std::string("grim's copy is unreadable: ") + failure.what();
		return std::nullopt;
	}
}

} // namespace saverhost

// Xvfb, or Xephyr nested in one, started with -displayfd so the free display number comes back.
#include "XvfbServer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstring>
#include <stdexcept>

// Starts an X server as a child process and connects to it before the constructor or Nested
// returns. Both go through Start, which reads the display number from a pipe, builds the name from
// it and opens the connection. A nested server also owns the Xvfb it shows in, which has to be
// running first because its DISPLAY goes into the nested server's environment.
XvfbServer::XvfbServer(int width, int height, int depth)
{
	const std::string screen
		= std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
	Start("Xvfb", {"-screen", "0", screen}, {});
}

std::unique_ptr<XvfbServer>
XvfbServer::Nested(const std::vector<std::string>& screens)
{
	std::unique_ptr<XvfbServer> nested(new XvfbServer());
	nested->fHost = std::make_unique<XvfbServer>(4096, 2304);
	std::vector<std::string> argv;
	if (screens.size() > 1)
		argv.push_back("+xinerama");
	for (const std::string& screen : screens) {
		argv.push_back("-screen");
		argv.push_back(screen);
	}
	nested->Start("Xephyr", argv, {nested->fHost->Environment()});
	return nested;
}

void
XvfbServer::Start(const std::string& program, std::vector<std::string> argv,
	const std::vector<std::string>& environment)
{
	int pipeEnds[2];
	if (pipe(pipeEnds) != 0)
		throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
	ChildProcess::Options options;
	options.keepFd = pipeEnds[1];
	options.environment = environment;
	// -displayfd: the server picks a free display and writes its number on fd 3 when ready.
	argv.insert(argv.begin(), {program, "-displayfd", "3"});
	argv.insert(argv.end(), {"-nolisten", "tcp", "-ac", "-noreset"});
	fServer = std::make_unique<ChildProcess>(argv, options);
	// With the parent's copy of the write end closed, a server that exits without writing gives
	// end of file at once instead of using up the deadline.
	close(pipeEnds[1]);

	std::string number;
	// One deadline covers all reads, so a number arriving in pieces does not restart the 15
	// seconds.
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
	for (;;) {
		pollfd ready = {pipeEnds[0], POLLIN, 0};
		const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
			deadline - std::chrono::steady_clock::now());
		if (left.count() <= 0 || poll(&ready, 1, int(left.count())) <= 0)
			break;
		char text[16];
		const ssize_t got = read(pipeEnds[0], text, sizeof text);
		if (got <= 0)
			break;
		number.append(text, size_t(got));
		if (number.find('\n') != std::string::npos)
			break;
	}
	close(pipeEnds[0]);
	// "7\n" becomes "7", and the display name ":7".
	while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
		number.pop_back();
	if (number.empty()) {
		const std::optional<int> status = fServer->Wait(std::chrono::milliseconds(100));
		if (status && exitCodeOf(*status) == 127)
			throw std::runtime_error(program + " is not installed: run scripts/deps.sh x11");
		throw std::runtime_error(program + " did not start");
	}
	fName = ":" + number;
	fDisplay = XOpenDisplay(fName.c_str());
	if (fDisplay == nullptr)
		throw std::runtime_error("cannot connect to " + program + " on " + fName);
	// Asked of the server, since Nested passes no overall size.
	fWidth = DisplayWidth(fDisplay, DefaultScreen(fDisplay));
	fHeight = DisplayHeight(fDisplay, DefaultScreen(fDisplay));
}

void
XvfbServer::Kill()
{
	if (fDisplay != nullptr)
		XCloseDisplay(fDisplay);
	// Null keeps the destructor from closing the connection a second time.
	fDisplay = nullptr;
	fServer->Signal(SIGKILL);
	fServer->Wait(std::chrono::seconds(5));
}

XvfbServer::~XvfbServer()
{
	if (fDisplay != nullptr)
		XCloseDisplay(fDisplay);
	// The nested server goes before the host it shows in; for a plain Xvfb fHost is already null.
	fServer.reset();
	fHost.reset();
}

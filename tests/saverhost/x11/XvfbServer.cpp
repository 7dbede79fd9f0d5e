/*
 * Starts an Xvfb process for a test and connects to it. The constructor gives the child the write
 * end of a pipe, waits up to 15 seconds for the display number on the read end, then builds the
 * name that XOpenDisplay takes from it. No number, or no connection, ends in an exception. The
 * destructor closes the connection before it lets the server go.
 */
#include "XvfbServer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

XvfbServer::XvfbServer(int width, int height, int depth) :
	fWidth(width),
	fHeight(height)
{
	int pipeEnds[2];
	if (pipe(pipeEnds) != 0)
		throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
	ChildProcess::Options options;
	options.keepFd = pipeEnds[1];
	const std::string screen
		= std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
	// -displayfd: the server picks a free display and writes its number on fd 3 when ready.
	fServer = std::make_unique<ChildProcess>(
		std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten",
			"tcp", "-ac", "-noreset"},
		options);
	// With the parent's copy closed, a child that exits without writing brings read to 0, which
	// ends the loop at once rather than at the deadline.
	close(pipeEnds[1]);

	std::string number;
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
	while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
		number.pop_back();
	if (number.empty()) {
		const std::optional<int> status = fServer->Wait(std::chrono::milliseconds(100));
		if (status && exitCodeOf(*status) == 127)
			throw std::runtime_error(
				"Xvfb is not installed: run scripts/deps.sh x11 (Debian package xvfb)");
		throw std::runtime_error("Xvfb did not start");
	}
	fName = ":" + number;
	fDisplay = XOpenDisplay(fName.c_str());
	// A throw here skips the destructor, but the member fServer is already built and still
	// destroys its ChildProcess.
	if (fDisplay == nullptr)
		throw std::runtime_error("cannot connect to Xvfb on " + fName);
}

XvfbServer::~XvfbServer()
{
	if (fDisplay != nullptr)
		XCloseDisplay(fDisplay);
	fServer.reset();
}

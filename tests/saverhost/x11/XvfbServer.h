#ifndef SAVERHOST_TESTS_X11_XVFB_SERVER_H
#define SAVERHOST_TESTS_X11_XVFB_SERVER_H

#include "ChildProcess.h"

#include <X11/Xlib.h>

#include <memory>
#include <string>

// A virtual X server of its own for one test, on a free display number, open to every local
// user; with a connection of the test's own. Throws std::runtime_error, with the reason, when
// Xvfb cannot be started: a test that needs it fails then.
class XvfbServer {
public:
	XvfbServer(int width, int height, int depth = 24);
	~XvfbServer();
	XvfbServer(const XvfbServer&) = delete;
	XvfbServer& operator=(const XvfbServer&) = delete;

	const std::string& Name() const { return fName; }
	std::string Environment() const { return "DISPLAY=" + fName; }
	Display* Dpy() const { return fDisplay; }
	Window Root() const { return DefaultRootWindow(fDisplay); }
	int Width() const { return fWidth; }
	int Height() const { return fHeight; }

private:
	std::unique_ptr<ChildProcess> fServer;
	std::string fName;
	Display* fDisplay = nullptr;
	int fWidth;
	int fHeight;
};

#endif

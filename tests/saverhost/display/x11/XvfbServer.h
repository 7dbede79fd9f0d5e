// A virtual X server of its own for one test, on a free display, with a connection of the test's.
#ifndef SAVERHOST_TESTS_X11_XVFB_SERVER_H
#define SAVERHOST_TESTS_X11_XVFB_SERVER_H

#include "ChildProcess.h"

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

// A virtual X server of its own for one test, on a free display number, open to every local
// user; with a connection of the test's own. Throws std::runtime_error, with the reason, when
// Xvfb cannot be started: a test that needs it fails then.
class XvfbServer {
public:
	XvfbServer(int width, int height, int depth = 24);
	// An Xephyr server inside an Xvfb of its own, with one head per screen ("WxH"), side by side
	// through Xinerama when there are several. Its RandR offers sizes that `xrandr -s WxH`
	// switches between, which Xvfb's single mode cannot.
	static std::unique_ptr<XvfbServer> Nested(const std::vector<std::string>& screens);
	~XvfbServer();
	XvfbServer(const XvfbServer&) = delete;
	XvfbServer& operator=(const XvfbServer&) = delete;

	// Ends the server at once, as a crash would, once the test's connection is closed: Xlib
	// would end the test itself on a connection that breaks. Dpy() is null from then on.
	void Kill();

	const std::string& Name() const { return fName; }
	std::string Environment() const { return "DISPLAY=" + fName; }
	Display* Dpy() const { return fDisplay; }
	Window Root() const { return DefaultRootWindow(fDisplay); }
	int Width() const { return fWidth; }
	int Height() const { return fHeight; }

private:
	XvfbServer() = default;
	void Start(const std::string& program, std::vector<std::string> argv,
		const std::vector<std::string>& environment);

	std::unique_ptr<XvfbServer> fHost; // the Xvfb that a nested server shows in
	std::unique_ptr<ChildProcess> fServer;
	std::string fName;
	Display* fDisplay = nullptr;
	int fWidth = 0;
	int fHeight = 0;
};

#endif

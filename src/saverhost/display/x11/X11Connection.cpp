// Opening a display for threads, MIT-SHM only when local, and X errors caught per connection.
#include "display/x11/X11Connection.h"

#include "support/DisplayGone.h"
#include "support/Failure.h"

#include <X11/extensions/XShm.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

namespace saverhost {

namespace {

// Xlib's error handler is one per process, so the first error not yet taken of each open
// connection lives here; the connections of a run on several monitors live on threads of their
// own.
std::mutex sErrorLock;
std::map<Display*, X11Connection::Error> sErrors;
// The handlers from before the first connection, back once the last has closed.
XErrorHandler sPreviousHandler = nullptr;
XIOErrorHandler sPreviousIOHandler = nullptr;
std::once_flag sThreadsInitialised;

int
recordError(Display* display, XErrorEvent* event)
{
	std::lock_guard<std::mutex> guard(sErrorLock);
	const auto known = sErrors.find(display);
	if (known != sErrors.end() && !known->second)
		known->second = {event->error_code, event->resourceid};
	return 0;
}

// A connection that broke, most often because the server went: Xlib cannot go on with it, and
// its own handler exits on every thread that notices, into the teardown of the others. The
// program ends here instead, through the one way out every thread shares.
int
endForBrokenConnection(Display* display)
{
	const std::string name = std::string("the X display ") + DisplayString(display);
	endForGoneDisplay(name.c_str(), 1);
}

// Before the first connection: every connection may then be used on a thread of its own.
void
initThreadsOnce()
{
	std::call_once(sThreadsInitialised, [] { XInitThreads(); });
}

bool
isLocal(const std::string& display)
{
	// ":0", "unix:0" and sockets by path are local; "host:0" goes over the network, where
	// shared memory cannot reach the server.
	return display.starts_with(":") || display.starts_with("unix:") || display.starts_with("/");
}

} // namespace

X11Connection::X11Connection(const char* name, X11Transfer transfer)
{
	initThreadsOnce();
	fDisplay = XOpenDisplay(name);
	if (fDisplay == nullptr) {
		const char* shown = name != nullptr ? name : std::getenv("DISPLAY");
		if (shown == nullptr || *shown == '\0')
			throw Failure("no X display to show on: DISPLAY is not set");
		throw Failure(std::string("cannot open the X display '") + shown + "'");
	}
	fScreen = DefaultScreen(fDisplay);
	fHasShm = transfer == X11Transfer::Best && XShmQueryExtension(fDisplay)
		&& isLocal(DisplayString(fDisplay));
	std::lock_guard<std::mutex> guard(sErrorLock);
	if (sErrors.empty()) {
		sPreviousHandler = XSetErrorHandler(recordError);
		sPreviousIOHandler = XSetIOErrorHandler(endForBrokenConnection);
	}
	sErrors[fDisplay] = Error{};
}

X11Connection::~X11Connection()
{
	XSync(fDisplay, False);
	XCloseDisplay(fDisplay);
	std::lock_guard<std::mutex> guard(sErrorLock);
	sErrors.erase(fDisplay);
	if (sErrors.empty()) {
		XSetErrorHandler(sPreviousHandler);
		XSetIOErrorHandler(sPreviousIOHandler);
	}
}

std::string
X11Connection::Name() const
{
	return DisplayString(fDisplay);
}

int32_t
X11Connection::ScreenWidth() const
{
	XWindowAttributes attributes;
	if (!XGetWindowAttributes(fDisplay, Root(), &attributes))
		return DisplayWidth(fDisplay, fScreen);
	return attributes.width;
}

int32_t
X11Connection::ScreenHeight() const
{
	XWindowAttributes attributes;
	if (!XGetWindowAttributes(fDisplay, Root(), &attributes))
		return DisplayHeight(fDisplay, fScreen);
	return attributes.height;
}

X11Connection::Error
X11Connection::TakeError()
{
	XSync(fDisplay, False);
	std::lock_guard<std::mutex> guard(sErrorLock);
	return std::exchange(sErrors[fDisplay], Error{});
}

} // namespace saverhost

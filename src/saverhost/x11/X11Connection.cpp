/*
 * Opens an X display and keeps Xlib errors from ending the process: while a connection lives, a
 * process-wide handler stores the first error until TakeError collects it. The constructor
 * installs that handler only once the display is open, and the destructor puts the previous one
 * back.
 */
#include "X11Connection.h"

#include "Failure.h"

#include <X11/extensions/XShm.h>

#include <atomic>
#include <cstdlib>

namespace saverhost {

namespace {

// Xlib's error handler is one per process, so the first error not yet taken lives here.
std::atomic<int> sErrorCode{0};
std::atomic<XID> sErrorResource{0};

int
recordError(Display*, XErrorEvent* event)
{
	int expected = 0;
	if (sErrorCode.compare_exchange_strong(expected, event->error_code))
		sErrorResource = event->resourceid;
	return 0;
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
	// Cleared before the handler goes in, so an error left from an earlier connection is not
	// reported as this one's.
	sErrorCode = 0;
	fPreviousHandler = XSetErrorHandler(recordError);
}

X11Connection::~X11Connection()
{
	// Errors of requests still in flight must arrive while recordError is installed; Xlib's
	// default handler would exit the process.
	XSync(fDisplay, False);
	XSetErrorHandler(fPreviousHandler);
	XCloseDisplay(fDisplay);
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
	// Asks the server for the root window's present size; DisplayWidth comes from data kept on the
	// client since connecting, so it is only the fallback.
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
	// Errors arrive asynchronously, so this waits until the server has handled the requests sent
	// so far.
	XSync(fDisplay, False);
	Error error{sErrorCode.exchange(0), sErrorResource.exchange(0)};
	return error;
}

} // namespace saverhost

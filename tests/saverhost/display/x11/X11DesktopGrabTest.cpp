// The desktop's picture as the saver gets it: the daemon's screenshot of the window it handed
// over when there is a usable one, the root window otherwise.
#include <gtest/gtest.h> // before Xlib, whose macros (None, Bool) break it

#include "display/x11/X11DesktopGrab.h"
#include "ScreenPictures.h"
#include "XvfbServer.h"

#include <X11/Xatom.h>

using namespace saverhost;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

Window
makeWindow(Display* display)
{
	const Window window
		= XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
	XSync(display, False);
	return window;
}

void
setScreenshotProperty(Display* display, Window window, Atom type, int format, long value)
{
	XChangeProperty(display, window, XInternAtom(display, "_SCREENSAVER_SCREENSHOT", False), type,
		format, PropModeReplace, reinterpret_cast<unsigned char*>(&value), 1);
	XSync(display, False);
}

} // namespace

TEST(DesktopGrab, ReadsTheRootWindowWhenNoWindowIsHandedOver)
{
	XvfbServer server(kWidth, kHeight);
	const host::PixelBuffer desktop = testDesktop(kWidth, kHeight);
	showOnRoot(server.Dpy(), desktop);

	X11Connection connection(server.Name().c_str());
	GrabbedDesktop grabbed = grabDesktop(connection);
	EXPECT_EQ(grabbed.source, DesktopSource::RootWindow);
	EXPECT_TRUE(samePixels(grabbed.picture, desktop));
}

TEST(DesktopGrab, ReadsTheDaemonsScreenshotOfTheHandedWindow)
{
	XvfbServer server(kWidth, kHeight);
	showOnRoot(server.Dpy(), testDesktop(kWidth, kHeight));
	// What the desktop looked like before blanking differs from what the root shows now.
	const host::PixelBuffer before = testDesktop(kWidth, kHeight, 0x5a5a5a);
	const Pixmap screenshot = makePixmap(server.Dpy(), before);
	const Window handed = makeWindow(server.Dpy());
	setScreenshotProperty(server.Dpy(), handed, XA_PIXMAP, 32, long(screenshot));

	X11Connection connection(server.Name().c_str());
	GrabbedDesktop grabbed = grabDesktop(connection, handed);
	EXPECT_EQ(grabbed.source, DesktopSource::Screenshot);
	EXPECT_TRUE(samePixels(grabbed.picture, before));
}

TEST(DesktopGrab, FallsBackToTheRootWindowWhenTheScreenshotIsUnusable)
{
	struct Case {
		const char* what;
		bool set;
		Atom type;
		int format;
		bool freed;
	};
	const Case cases[] = {
		{"no property", false, XA_PIXMAP, 32, false},
		{"not of type PIXMAP", true, XA_WINDOW, 32, false},
		{"not of format 32", true, XA_PIXMAP, 16, false},
		{"a pixmap that no longer exists", true, XA_PIXMAP, 32, true},
	};
	XvfbServer server(kWidth, kHeight);
	const host::PixelBuffer desktop = testDesktop(kWidth, kHeight);
	showOnRoot(server.Dpy(), desktop);
	X11Connection connection(server.Name().c_str());
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		const Pixmap screenshot = makePixmap(server.Dpy(), testDesktop(kWidth, kHeight, 0xffffff));
		const Window handed = makeWindow(server.Dpy());
		if (c.set)
			setScreenshotProperty(server.Dpy(), handed, c.type, c.format, long(screenshot));
		if (c.freed) {
			XFreePixmap(server.Dpy(), screenshot);
			XSync(server.Dpy(), False);
		}
		GrabbedDesktop grabbed = grabDesktop(connection, handed);
		EXPECT_EQ(grabbed.source, DesktopSource::RootWindow);
		EXPECT_TRUE(samePixels(grabbed.picture, desktop));
	}
}

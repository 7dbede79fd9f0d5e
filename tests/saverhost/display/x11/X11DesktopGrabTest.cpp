// The desktop's picture as the saver gets it: the daemon's screenshot of the window it handed
// over when there is a usable one, the root window otherwise; under XScreenSaver, what its image
// helper paints.
#include <gtest/gtest.h> // before Xlib, whose macros (None, Bool) break it

#include "display/x11/X11DesktopGrab.h"
#include "display/x11/X11ImageHelper.h"
#include "TempFolder.h"
#include "ScreenPictures.h"
#include "XvfbServer.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include <fstream>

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

// XScreenSaver's image helper that cannot give a picture: missing, failing or hanging. Each is
// told apart in one line, and a hanging one is not waited for longer than asked.
TEST(ImageHelper, SaysWhyItGaveNoPicture)
{
	XvfbServer server(kWidth, kHeight);
	X11Connection connection(server.Name().c_str());
	TempFolder folder;
	const auto script = [&](const char* name, const char* body) {
		const std::filesystem::path path = folder / name;
		std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
		std::filesystem::permissions(path, std::filesystem::perms::owner_all);
		return path;
	};
	const struct {
		std::filesystem::path helper;
		const char* says;
	} cases[] = {
		{folder / "missing", "is not there"},
		{script("fails", "exit 3"), "failed"},
		{script("hangs", "exec sleep 30"), "drew nothing within"},
		{script("draws-nothing", "exit 0"), ""},
	};
	for (const auto& helperCase : cases) {
		SCOPED_TRACE(helperCase.helper.filename().string());
		const auto start = std::chrono::steady_clock::now();
		const HelperImage image = imageFromHelper(
			connection, connection.Root(), helperCase.helper, std::chrono::milliseconds(300));
		EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
		if (*helperCase.says == '\0') {
			// A helper that ends well without drawing leaves the pixmap as the server made it.
			ASSERT_TRUE(image.picture);
			EXPECT_EQ(image.picture->Width(), kWidth);
		} else {
			EXPECT_FALSE(image.picture);
			EXPECT_NE(image.whyNot.find(helperCase.says), std::string::npos) << image.whyNot;
		}
	}
}

// The real helper, told to grab nothing but allowed the desktop by the user's settings, paints
// the desktop it sees onto a picture of the window's size.
TEST(ImageHelper, PaintsWhatTheUsersSettingsAllow)
{
	if (access(kXScreenSaverImageHelper.c_str(), X_OK) != 0)
		GTEST_SKIP() << "XScreenSaver is not installed: run scripts/deps.sh x11";
	XvfbServer server(kWidth, kHeight);
	const host::PixelBuffer desktop = testDesktop(kWidth, kHeight);
	showOnRoot(server.Dpy(), desktop);
	X11Connection connection(server.Name().c_str());
	TempFolder home;
	for (const bool grab : {true, false}) {
		SCOPED_TRACE(grab ? "desktop grabs allowed" : "desktop grabs off");
		std::ofstream(home / ".xscreensaver") << "grabDesktopImages: " << (grab ? "True" : "False")
											  << "\nchooseRandomImages: False\n";
		setenv("HOME", home.Path().c_str(), 1);
		const HelperImage image = imageFromHelper(connection, connection.Root());
		ASSERT_TRUE(image.picture) << image.whyNot;
		EXPECT_EQ(samePixels(*image.picture, desktop), grab);
	}
}

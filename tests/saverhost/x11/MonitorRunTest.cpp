// The host program's tunnels on several monitors, in windows smaller than the screen and through
// changes of size: each output shows the tunnel of its own part of a known desktop, computed at
// the output's own size.
#include <gtest/gtest.h> // before Xlib, whose macros (None, Bool) break it

#include "../TempFolder.h"
#include "DesktopPart.h"
#include "LiveFixtures.h"
#include "PictureFiles.h"
#include "ScreenPictures.h"
#include "XvfbServer.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <csignal>
#include <cstdio>

using saverhost::DesktopArea;
using saverhost::Picture;
using namespace std::chrono_literals;

namespace {

constexpr int kFrames = 300;

std::string
logOf(const TempFolder& folder)
{
	return "saverhost said: " + textOf(folder / "saverhost.log");
}

// The frames a headless run draws on the part of the desktop that an output of width x height
// shows, in a folder of their own.
std::vector<Picture>
framesOfPart(const TempFolder& folder, const std::string& name, const Picture& desktop,
	DesktopArea area, int screenWidth, int screenHeight, int width, int height)
{
	const std::filesystem::path place = folder / name;
	std::filesystem::create_directories(place);
	return headlessFrames(place,
		saverhost::desktopPart(desktop, area, screenWidth, screenHeight, width, height), kFrames);
}

void
pressKey(Display* display)
{
	const KeyCode space = XKeysymToKeycode(display, XK_space);
	XTestFakeKeyEvent(display, space, True, CurrentTime);
	XTestFakeKeyEvent(display, space, False, CurrentTime);
	XSync(display, False);
}

bool
saysItDrew(const TempFolder& folder, const std::string& size)
{
	return textOf(folder / "saverhost.log").find(" of " + size + " in ") != std::string::npos;
}

} // namespace

// Two heads side by side (Xinerama): each shows the tunnel of its own part of the desktop, at its
// own size, and one key ends both.
TEST(MonitorRun, EveryMonitorShowsATunnelOfItsOwnPartOfTheDesktop)
{
	const std::unique_ptr<XvfbServer> server = XvfbServer::Nested({"200x150", "160x120"});
	ASSERT_EQ(server->Width(), 360);
	TempFolder folder;
	Display* display = server->Dpy();
	const Picture desktop = testDesktop(360, 150);
	const std::vector<Picture> left
		= framesOfPart(folder, "left", desktop, {0, 0, 200, 150}, 360, 150, 200, 150);
	const std::vector<Picture> right
		= framesOfPart(folder, "right", desktop, {200, 0, 160, 120}, 360, 150, 160, 120);
	showOnRoot(display, desktop);
	std::unique_ptr<ChildProcess> saverhost = startSaverhost(*server, folder.Path(), {"run"});

	EXPECT_TRUE(waitForFrame(display, server->Root(), left, 8s, nullptr, 0, 0))
		<< "the left monitor shows no tunnel of its part; " << logOf(folder);
	EXPECT_TRUE(waitForFrame(display, server->Root(), right, 8s, nullptr, 200, 0))
		<< "the right monitor shows no tunnel of its part; " << logOf(folder);

	pressKey(display);
	ASSERT_EQ(exitCodeWithin(*saverhost, 5s), 0) << logOf(folder);
	EXPECT_TRUE(saysItDrew(folder, "200x150")) << logOf(folder);
	EXPECT_TRUE(saysItDrew(folder, "160x120")) << logOf(folder);
}

// xrandr shrinks the screen during the run, covered by our window or drawn on as the root
// window: the tunnel starts again at the new size, on the desktop as it was when the run began,
// stretched over the new screen; the report gives both sizes.
TEST(MonitorRun, AScreenSizeChangeRestartsTheTunnelAtTheNewSize)
{
	for (const bool root : {false, true}) {
		SCOPED_TRACE(root ? "--root" : "covering the screen");
		const std::unique_ptr<XvfbServer> server = XvfbServer::Nested({"320x240"});
		TempFolder folder;
		Display* display = server->Dpy();
		const Picture desktop = testDesktop(320, 240);
		const std::vector<Picture> before
			= framesOfPart(folder, "before", desktop, {0, 0, 320, 240}, 320, 240, 320, 240);
		const std::vector<Picture> after
			= framesOfPart(folder, "after", desktop, {0, 0, 160, 160}, 160, 160, 160, 160);
		showOnRoot(display, desktop);
		std::unique_ptr<ChildProcess> saverhost
			= startSaverhost(*server, folder.Path(), {root ? "--root" : "run"});
		ASSERT_TRUE(waitForFrame(display, server->Root(), before, 8s)) << logOf(folder);

		ChildProcess::Options quiet;
		quiet.environment = {server->Environment()};
		ChildProcess xrandr({"xrandr", "-s", "160x160"}, quiet);
		const std::optional<int> resized = xrandr.Wait(10s);
		ASSERT_TRUE(resized && exitCodeOf(*resized) == 0) << "xrandr could not change the size";

		EXPECT_TRUE(waitForFrame(display, server->Root(), after, 8s))
			<< "no tunnel at the new size; " << logOf(folder);
		// The daemon ends a run on the root with SIGTERM; one covering the screen ends on a key.
		if (root)
			saverhost->Signal(SIGTERM);
		else
			pressKey(display);
		ASSERT_EQ(exitCodeWithin(*saverhost, 5s), 0) << logOf(folder);
		EXPECT_TRUE(saysItDrew(folder, "320x240")) << logOf(folder);
		EXPECT_TRUE(saysItDrew(folder, "160x160")) << logOf(folder);
	}
}

// A window smaller than the screen, handed over or opened, gets a tunnel of the whole desktop
// scaled once to its size; when it changes size the tunnel starts again at the new one.
TEST(MonitorRun, ASmallWindowGetsASmallTunnelThatFollowsItsSize)
{
	for (const bool handed : {true, false}) {
		SCOPED_TRACE(handed ? "--window-id" : "--window");
		XvfbServer server(160, 120);
		TempFolder folder;
		Display* display = server.Dpy();
		const Picture desktop = testDesktop(160, 120);
		const std::vector<Picture> small
			= framesOfPart(folder, "small", desktop, {0, 0, 160, 120}, 160, 120, 80, 60);
		const std::vector<Picture> wider
			= framesOfPart(folder, "wider", desktop, {0, 0, 160, 120}, 160, 120, 120, 50);
		showOnRoot(display, desktop);

		Window window = None;
		std::unique_ptr<ChildProcess> saverhost;
		if (handed) {
			window = makeTestWindow(display, 0, 0, 80, 60, true);
			// As the daemon leaves it: the desktop from before the window covered part of it.
			const long screenshot = long(makePixmap(display, desktop));
			XChangeProperty(display, window, XInternAtom(display, "_SCREENSAVER_SCREENSHOT", False),
				XA_PIXMAP, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&screenshot),
				1);
			char id[24];
			std::snprintf(id, sizeof id, "0x%lx", window);
			saverhost = startSaverhost(server, folder.Path(), {"--window-id", id});
		} else {
			saverhost = startSaverhost(server, folder.Path(), {"run", "--window"});
			window = waitForTopLevelWindow(display, 80, 60, 5s);
			ASSERT_NE(window, Window(None)) << logOf(folder);
		}
		// Read from the root: a window read while it shrinks would be an X error.
		EXPECT_TRUE(waitForFrame(display, server.Root(), small, 8s)) << logOf(folder);

		XResizeWindow(display, window, 120, 50);
		XSync(display, False);
		EXPECT_TRUE(waitForFrame(display, server.Root(), wider, 8s))
			<< "no tunnel at the window's new size; " << logOf(folder);

		// How XScreenSaver's dialog ends a handed window's run; an own window is closed.
		if (handed)
			saverhost->Signal(SIGTERM);
		else
			sendDeleteWindow(display, window);
		ASSERT_EQ(exitCodeWithin(*saverhost, 5s), 0) << logOf(folder);
		EXPECT_TRUE(saysItDrew(folder, "80x60")) << logOf(folder);
		EXPECT_TRUE(saysItDrew(folder, "120x50")) << logOf(folder);
	}
}

// A saver that will not start on a monitor ends the whole run at once, with the refusal said
// and a failure's exit code, instead of the other monitors going on without it.
TEST(MonitorRun, ASaverThatRefusesToStartEndsTheRunOnEveryMonitor)
{
	const std::unique_ptr<XvfbServer> server = XvfbServer::Nested({"200x150", "160x120"});
	TempFolder folder;
	const std::filesystem::path refusing = saverhostProgram().parent_path().parent_path() / "tests"
		/ "saverhost-fixtures" / "RefusingSaver";
	std::unique_ptr<ChildProcess> saverhost
		= startSaverhost(*server, folder.Path(), {"run", "--add-on", refusing.string()});
	EXPECT_EQ(exitCodeWithin(*saverhost, 10s), 1) << logOf(folder);
	EXPECT_NE(
		textOf(folder / "saverhost.log").find("the saver refused to start"), std::string::npos)
		<< logOf(folder);
}

// The host program's tunnels on several monitors, in windows smaller than the screen and through
// changes of size: each output shows the tunnel of its own part of a known desktop, computed at
// the output's own size.
#include <gtest/gtest.h> // before Xlib, whose macros (None, Bool) break it

#include "TempFolder.h"
#include "pictures/DesktopPart.h"
#include "LiveFixtures.h"
#include "pictures/PictureFiles.h"
#include "ScreenPictures.h"
#include "XvfbServer.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <csignal>
#include <cstdio>
#include <sstream>

using host::PixelBuffer;
using saverhost::DesktopArea;
using namespace std::chrono_literals;

namespace {

constexpr int kFrames = 300;

// The frames a headless run draws on the part of the desktop that an output of width x height
// shows, in a folder of their own.
std::vector<host::PixelBuffer>
framesOfPart(const TempFolder& folder, const std::string& name, const host::PixelBuffer& desktop,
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

// The stretches the report gives for the monitor, as "WxH+X+Y".
int
stretchesOf(const TempFolder& folder, const std::string& monitor)
{
	std::istringstream said(textOf(folder / "saverhost.log"));
	int count = 0;
	for (std::string line; std::getline(said, line);)
		count += line.rfind("Monitor " + monitor + ": Drew ", 0) == 0;
	return count;
}

// What the desktop shows of the area.
host::PixelBuffer
partOf(const host::PixelBuffer& desktop, DesktopArea area)
{
	return saverhost::desktopPart(
		desktop, area, desktop.Width(), desktop.Height(), area.width, area.height);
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
	const host::PixelBuffer desktop = testDesktop(360, 150);
	const std::vector<host::PixelBuffer> left
		= framesOfPart(folder, "left", desktop, {0, 0, 200, 150}, 360, 150, 200, 150);
	const std::vector<host::PixelBuffer> right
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
		const host::PixelBuffer desktop = testDesktop(320, 240);
		const std::vector<host::PixelBuffer> before
			= framesOfPart(folder, "before", desktop, {0, 0, 320, 240}, 320, 240, 320, 240);
		const std::vector<host::PixelBuffer> after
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

// Monitors that a client sets on a real Xvfb while the run shows on the screen's one monitor:
// each gets a tunnel of its own half of the desktop as it was; when one goes, the run goes on,
// on the layout that is left.
TEST(MonitorRun, MonitorsThatAppearAndDisappearAreFollowed)
{
	constexpr DesktopArea kScreen{0, 0, 320, 120};
	constexpr DesktopArea kLeft{0, 0, 160, 120};
	constexpr DesktopArea kRight{160, 0, 160, 120};
	for (const bool onTheOutput : {false, true}) {
		// Beside the output's own monitor, which then covers the halves and is not shown;
		// or in its place, so that the left half is all that is left.
		SCOPED_TRACE(onTheOutput ? "the left half in place of the output's monitor"
								 : "both halves beside the output's monitor");
		XvfbServer server(kScreen.width, kScreen.height);
		TempFolder folder;
		Display* display = server.Dpy();
		const host::PixelBuffer desktop = testDesktop(kScreen.width, kScreen.height);
		const std::vector<host::PixelBuffer> whole
			= framesOfPart(folder, "whole", desktop, kScreen, 320, 120, 320, 120);
		const std::vector<host::PixelBuffer> left
			= framesOfPart(folder, "left", desktop, kLeft, 320, 120, 160, 120);
		const std::vector<host::PixelBuffer> right
			= framesOfPart(folder, "right", desktop, kRight, 320, 120, 160, 120);
		showOnRoot(display, desktop);
		std::unique_ptr<ChildProcess> saverhost = startSaverhost(server, folder.Path(), {"run"});
		ASSERT_TRUE(waitForFrame(display, server.Root(), whole, 8s)) << logOf(folder);

		setMonitor(display, "left", kLeft, onTheOutput);
		setMonitor(display, "right", kRight, false);
		EXPECT_TRUE(waitForFrame(display, server.Root(), left, 8s, nullptr, 0, 0))
			<< "the left monitor shows no tunnel of its half; " << logOf(folder);
		const std::optional<int> before
			= waitForFrame(display, server.Root(), right, 8s, nullptr, kRight.x, 0);
		EXPECT_TRUE(before) << "the right monitor shows no tunnel of its half; " << logOf(folder);
		const std::optional<int> leftBefore
			= waitForFrame(display, server.Root(), left, 8s, nullptr, 0, 0);

		deleteMonitor(display, "right");
		if (onTheOutput) {
			// The right half shows the desktop again; the left tunnel never stopped.
			EXPECT_TRUE(waitForFrame(
				display, server.Root(), partOf(desktop, kRight), 8s, nullptr, kRight.x))
				<< "the right monitor's window stayed; " << logOf(folder);
			const std::optional<int> leftAfter
				= waitForFrame(display, server.Root(), left, 8s, nullptr, 0, 0);
			ASSERT_TRUE(leftBefore && leftAfter) << logOf(folder);
			EXPECT_GT(*leftAfter, *leftBefore) << "the left tunnel started again";
		} else {
			EXPECT_TRUE(waitForFrame(display, server.Root(), whole, 8s))
				<< "no tunnel of the whole screen once a half went; " << logOf(folder);
		}
		ASSERT_TRUE(saverhost->Running()) << "the run ended with the monitor; " << logOf(folder);

		pressKey(display);
		ASSERT_EQ(exitCodeWithin(*saverhost, 5s), 0) << logOf(folder);
		EXPECT_EQ(stretchesOf(folder, "160x120+0+0"), 1) << logOf(folder);
		EXPECT_EQ(stretchesOf(folder, "160x120+160+0"), 1) << logOf(folder);
		EXPECT_EQ(stretchesOf(folder, "320x120+0+0"), onTheOutput ? 1 : 2) << logOf(folder);
	}
}

// A window smaller than the screen gets a small tunnel; when it changes size the tunnel starts
// again at the new one. An opened window shows the whole desktop scaled once to its size; a handed
// one what XScreenSaver's image helper paints for it, the part of the screenshot it covers.
TEST(MonitorRun, ASmallWindowGetsASmallTunnelThatFollowsItsSize)
{
	for (const bool handed : {true, false}) {
		SCOPED_TRACE(handed ? "--window-id" : "--window");
		XvfbServer server(160, 120);
		TempFolder folder;
		Display* display = server.Dpy();
		const host::PixelBuffer desktop = testDesktop(160, 120);
		const host::PixelBuffer shown
			= partOf(desktop, handed ? DesktopArea{0, 0, 80, 60} : DesktopArea{0, 0, 160, 120});
		const DesktopArea all{0, 0, shown.Width(), shown.Height()};
		const std::vector<host::PixelBuffer> small
			= framesOfPart(folder, "small", shown, all, shown.Width(), shown.Height(), 80, 60);
		const std::vector<host::PixelBuffer> wider
			= framesOfPart(folder, "wider", shown, all, shown.Width(), shown.Height(), 120, 50);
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

// As XScreenSaver hands them: a window over each monitor, with the screenshot of what that monitor
// showed, and a program on each. Each draws its window whole, at its size, whatever monitors the
// server lists.
TEST(MonitorRun, AWindowHandedOverEachMonitorIsDrawnWholeAtItsSize)
{
	XvfbServer server(320, 120);
	Display* display = server.Dpy();
	const host::PixelBuffer desktop = testDesktop(320, 120);
	showOnRoot(display, desktop);
	const DesktopArea monitors[] = {{0, 0, 200, 120}, {200, 0, 120, 120}};
	setMonitor(display, "left", monitors[0], false);
	setMonitor(display, "right", monitors[1], false);
	std::vector<std::unique_ptr<TempFolder>> folders;
	std::vector<std::vector<host::PixelBuffer>> frames;
	std::vector<host::PixelBuffer> parts;
	for (const DesktopArea& monitor : monitors) {
		folders.push_back(std::make_unique<TempFolder>());
		parts.push_back(partOf(desktop, monitor));
		const DesktopArea all{0, 0, monitor.width, monitor.height};
		frames.push_back(framesOfPart(*folders.back(), "part", parts.back(), all, monitor.width,
			monitor.height, monitor.width, monitor.height));
	}
	std::vector<std::unique_ptr<ChildProcess>> programs;
	for (size_t i = 0; i < parts.size(); i++) {
		const DesktopArea& monitor = monitors[i];
		const Window window
			= makeTestWindow(display, monitor.x, monitor.y, monitor.width, monitor.height, true);
		const long screenshot = long(makePixmap(display, parts[i]));
		XChangeProperty(display, window, XInternAtom(display, "_SCREENSAVER_SCREENSHOT", False),
			XA_PIXMAP, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&screenshot), 1);
		char id[24];
		std::snprintf(id, sizeof id, "0x%lx", window);
		programs.push_back(startSaverhost(server, folders[i]->Path(), {"--window-id", id}));
	}
	for (size_t i = 0; i < programs.size(); i++)
		EXPECT_TRUE(waitForFrame(
			display, server.Root(), frames[i], 8s, nullptr, monitors[i].x, monitors[i].y))
			<< "monitor " << i << "'s window shows no tunnel of its part; " << logOf(*folders[i]);
	for (size_t i = 0; i < programs.size(); i++) {
		programs[i]->Signal(SIGTERM);
		ASSERT_EQ(exitCodeWithin(*programs[i], 5s), 0) << logOf(*folders[i]);
		const std::string size
			= std::to_string(monitors[i].width) + "x" + std::to_string(monitors[i].height);
		EXPECT_TRUE(saysItDrew(*folders[i], size)) << logOf(*folders[i]);
		EXPECT_EQ(textOf(*folders[i] / "saverhost.log").find("Monitor "), std::string::npos)
			<< "the handed window was split; " << logOf(*folders[i]);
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

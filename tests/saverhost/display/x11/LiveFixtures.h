// What the live X tests share: saverhost on Xvfb, test windows, RandR monitors, waits.
#ifndef SAVERHOST_TESTS_X11_LIVE_FIXTURES_H
#define SAVERHOST_TESTS_X11_LIVE_FIXTURES_H

#include "TempFolder.h"
#include "ChildProcess.h"
#include "pictures/DesktopPart.h"
#include "XvfbServer.h"

#include <X11/Xlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What XScreenSaver selects on a window it hands a program; the program adds its own.
inline constexpr long kAdoptedEvents = ExposureMask | StructureNotifyMask | VisibilityChangeMask;

// A window's id as --window-id takes it.
std::string hexId(Window window);

// What the program printed into folder/saverhost.log, for a failing check's message.
std::string logOf(const TempFolder& folder);

// The host program on the test's virtual display, with its settings in folder/config and
// what it prints in folder/saverhost.log.
std::unique_ptr<ChildProcess> startSaverhost(const XvfbServer& server,
	const std::filesystem::path& folder, const std::vector<std::string>& args,
	const std::vector<std::string>& environment = {});

// A plain window of the test's on the root, not yet mapped unless asked.
Window makeTestWindow(Display* display, int x, int y, int width, int height, bool map,
	unsigned long background = 0x808080);
void mapAndWait(Display* display, Window window);

// Waits until some client has asked for all of mask's events on the window: a sign that the
// host program has taken the window over.
bool waitForEventMask(
	Display* display, Window window, long mask, std::chrono::milliseconds timeout);

// The top-level windows of the screen that are mapped now.
std::vector<Window> mappedTopLevelWindows(Display* display);
// Waits until a mapped top-level window of that size appears; None when none does.
Window waitForTopLevelWindow(
	Display* display, int width, int height, std::chrono::milliseconds timeout);

// A RandR monitor of the test's own, as `xrandr --setmonitor` sets one: on the server's first
// output in place of its own monitor, or on none beside it. It lasts while the test's
// connection does.
void setMonitor(Display* display, const char* name, saverhost::DesktopArea area, bool onTheOutput);
void deleteMonitor(Display* display, const char* name);

// Asks a window to close as a window manager does.
void sendDeleteWindow(Display* display, Window window);

// The exit code once the program ends within timeout; nothing while it still runs.
std::optional<int> exitCodeWithin(ChildProcess& program, std::chrono::milliseconds timeout);

#endif

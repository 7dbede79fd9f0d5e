// An X server that dies under a run: every kind of run ends the same way, with one line that
// names the display and status 1, never with a crash.
#include <gtest/gtest.h> // before Xlib, whose macros (None, Bool) break it

#include "TempFolder.h"
#include "LiveFixtures.h"
#include "ScreenPictures.h"
#include "XvfbServer.h"

#include <X11/Xatom.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

// Small, so that twenty servers and runs at once start quickly.
constexpr int kWidth = 96;
constexpr int kHeight = 64;

// One run on a server of its own, killed once the run's first frame shows.
struct DoomedRun {
	std::unique_ptr<XvfbServer> server;
	TempFolder folder;
	host::PixelBuffer before; // the screen before anything of the run's showed
	std::unique_ptr<ChildProcess> saverhost;
	bool killed = false;
};

void
start(DoomedRun& run, const std::vector<std::string>& args, bool daemonWindow)
{
	run.server = std::make_unique<XvfbServer>(kWidth, kHeight);
	Display* display = run.server->Dpy();
	showOnRoot(display, testDesktop(kWidth, kHeight));
	std::vector<std::string> environment;
	if (daemonWindow) {
		// As XScreenSaver's daemon does: a black window over the screen, the desktop left in a
		// pixmap on it, and the window named in the environment.
		const Window window = makeTestWindow(display, 0, 0, kWidth, kHeight, true, 0);
		long pixmap = long(makePixmap(display, testDesktop(kWidth, kHeight)));
		XChangeProperty(display, window, XInternAtom(display, "_SCREENSAVER_SCREENSHOT", False),
			XA_PIXMAP, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pixmap), 1);
		XSync(display, False);
		environment.push_back("XSCREENSAVER_WINDOW=" + hexId(window));
	}
	run.before = capture(display, run.server->Root(), kWidth, kHeight);
	run.saverhost = startSaverhost(*run.server, run.folder.Path(), args, environment);
}

} // namespace

TEST(DisplayGone, AnXServerThatDiesEndsEveryKindOfRunWithOneLineAndStatus1)
{
	struct Kind {
		const char* name;
		std::vector<std::string> args;
		bool daemonWindow;
	};
	const Kind kinds[] = {
		{"full screen", {"run"}, false},
		{"--window", {"run", "--window"}, false},
		{"--root", {"--root"}, false},
		{"--root with XSCREENSAVER_WINDOW", {"--root"}, true},
	};
	// The crash this guards against came in about one run of ten: two threads of the run
	// noticing the broken connection at once. The runs go side by side, each on its own server.
	constexpr int kRuns = 20;
	for (const Kind& kind : kinds) {
		SCOPED_TRACE(kind.name);
		std::vector<DoomedRun> runs(kRuns);
		for (DoomedRun& run : runs)
			start(run, kind.args, kind.daemonWindow);

		const auto deadline = std::chrono::steady_clock::now() + 30s;
		for (int left = kRuns; left > 0 && std::chrono::steady_clock::now() < deadline;) {
			for (DoomedRun& run : runs) {
				if (run.killed)
					continue;
				const host::PixelBuffer now
					= capture(run.server->Dpy(), run.server->Root(), kWidth, kHeight);
				if (samePixels(now, run.before))
					continue;
				run.server->Kill();
				run.killed = true;
				left--;
			}
			std::this_thread::sleep_for(10ms);
		}

		for (DoomedRun& run : runs) {
			const std::string name = run.server->Name();
			ASSERT_TRUE(run.killed) << name << " showed no frame; " << logOf(run.folder);
			EXPECT_EQ(exitCodeWithin(*run.saverhost, 10s), 1) << name << ": " << logOf(run.folder);
			EXPECT_EQ(textOf(run.folder / "saverhost.log"),
				"saverhost: the X display " + name + " went away\n");
		}
	}
}

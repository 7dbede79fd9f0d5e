// The host program under a headless sway: what the outputs show, the pace of the frames, what
// ends a run, and the windows of the other commands. The runs on several outputs and in a
// window, a runner thread beside the display's, are the WaylandOutputThreads and
// WaylandWindowThreads cases, which also run under ThreadSanitizer.
#include <gtest/gtest.h> // before Xlib, whose macros (None, Bool) break it

#include "TempFolder.h"
#include "ChildProcess.h"
#include "pictures/DesktopPart.h"
#include "pictures/PictureFiles.h"
#include "ScreenPictures.h"
#include "SwayServer.h"
#include "VncInput.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

using host::PixelBuffer;
using namespace std::chrono_literals;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
// The saver's tick in a full run.
constexpr auto kTick = 10ms;

// How the host program runs beside the compositor, whoever starts it: with its settings in
// folder/config and what it prints in folder/saverhost.log.
ChildProcess::Options
saverhostOptions(const SwayServer& sway, const TempFolder& folder)
{
	ChildProcess::Options options;
	options.environment = sway.Environment();
	options.environment.push_back("XDG_CONFIG_HOME=" + (folder / "config").string());
	options.unset = {"DISPLAY"};
	options.output = folder / "saverhost.log";
	return options;
}

std::unique_ptr<ChildProcess>
startSaverhost(const SwayServer& sway, const TempFolder& folder,
	const std::vector<std::string>& args, const std::vector<std::string>& environment = {})
{
	std::vector<std::string> argv = {saverhostProgram().string()};
	argv.insert(argv.end(), args.begin(), args.end());
	ChildProcess::Options options = saverhostOptions(sway, folder);
	// The test's own entries replace the compositor's of the same name.
	for (const std::string& entry : environment) {
		const std::string name = entry.substr(0, entry.find('=') + 1);
		std::erase_if(options.environment,
			[&](const std::string& given) { return given.rfind(name, 0) == 0; });
		options.environment.push_back(entry);
	}
	return std::make_unique<ChildProcess>(argv, options);
}

std::string
logOf(const TempFolder& folder)
{
	return "saverhost said: " + textOf(folder / "saverhost.log");
}

// The index of the frame the output shows once it shows one of them, within timeout.
std::optional<int>
waitForFrameOn(const SwayServer& sway, const std::string& output,
	const std::vector<host::PixelBuffer>& frames, std::chrono::milliseconds timeout = 5s)
{
	const auto deadline = std::chrono::steady_clock::now() + timeout;
	do {
		if (const std::optional<int> index = frameIndexOf(sway.Screenshot(output), frames))
			return index;
		std::this_thread::sleep_for(20ms);
	} while (std::chrono::steady_clock::now() < deadline);
	return std::nullopt;
}

bool
eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s)
{
	const auto deadline = std::chrono::steady_clock::now() + timeout;
	while (!condition()) {
		if (std::chrono::steady_clock::now() > deadline)
			return false;
		std::this_thread::sleep_for(20ms);
	}
	return true;
}

} // namespace

TEST(WaylandRun, CoversTheOutputWithTheTunnelOfWhatItShowedAndFramesKeepComingAtTheTick)
{
	const host::PixelBuffer desktop = testDesktop(kWidth, kHeight);
	SwayServer sway(desktop);
	TempFolder folder;
	const std::vector<host::PixelBuffer> frames = headlessFrames(folder.Path(), desktop, 400);
	std::unique_ptr<ChildProcess> saverhost = startSaverhost(sway, folder, {"run"});

	const std::optional<int> first = waitForFrameOn(sway, "HEADLESS-1", frames);
	ASSERT_TRUE(first) << "the output never showed a frame of the headless run; " << logOf(folder);
	const auto firstTaken = std::chrono::steady_clock::now();
	std::this_thread::sleep_for(500ms);
	const auto secondAsked = std::chrono::steady_clock::now();
	const std::optional<int> second = frameIndexOf(sway.Screenshot(), frames);
	ASSERT_TRUE(second) << "a shot showed no frame of the headless run";

	// Frames keep coming, and never more than one a tick: one tick of slack for the frame on
	// screen when the first shot was taken, one for a run that catches up after a delay.
	EXPECT_GT(*second, *first);
	EXPECT_LT(*second - *first, (secondAsked - firstTaken) / kTick + 2)
		<< "frames came faster than the tick";
	EXPECT_TRUE(saverhost->Running());
	EXPECT_EQ(textOf(folder / "saverhost.log").find("warning"), std::string::npos) << logOf(folder);
}

// A person's run, as on X: input or the compositor going is its end (status 0), a signal ends
// it early (128 + the signal, and a line that says so).
TEST(WaylandRun, InputOrTheCompositorGoingEndsTheRunCleanlyAndASignalEndsItEarly)
{
	enum class End { Key, Click, Move, Signal, CompositorGone };
	const struct {
		End end;
		const char* name;
		int signal;
	} ends[] = {{End::Key, "key", 0}, {End::Click, "click", 0}, {End::Move, "move", 0},
		{End::Signal, "SIGTERM", SIGTERM}, {End::Signal, "SIGINT", SIGINT},
		{End::CompositorGone, "compositor", 0}};
	for (const auto& [end, name, signal] : ends) {
		SCOPED_TRACE(name);
		const host::PixelBuffer desktop = testDesktop(kWidth, kHeight);
		auto sway = std::make_unique<SwayServer>(desktop);
		TempFolder folder;
		const std::vector<host::PixelBuffer> frames = headlessFrames(folder.Path(), desktop, 400);
		// The keyboard and the pointer are there before the run, as on a person's desk, and
		// the pointer rests where the tunnel will cover it.
		auto input = std::make_unique<VncInput>(*sway);
		input->MovePointer(kWidth / 2, kHeight / 2);
		input->LetPointerRest();
		std::unique_ptr<ChildProcess> saverhost = startSaverhost(*sway, folder, {"run"});
		ASSERT_TRUE(waitForFrameOn(*sway, "HEADLESS-1", frames)) << logOf(folder);
		const std::string gone = "saverhost: the Wayland compositor "
			+ sway->Socket().filename().string() + " went away\n";
		std::this_thread::sleep_for(200ms);
		ASSERT_TRUE(saverhost->Running()) << "ended without input; " << logOf(folder);

		switch (end) {
			case End::Key:
				input->TypeKey(' ');
				break;
			case End::Click:
				input->Click();
				break;
			case End::Move:
				input->MovePointer(kWidth / 2 + 7, kHeight / 2 + 5);
				break;
			case End::Signal:
				saverhost->Signal(signal);
				break;
			case End::CompositorGone:
				input.reset();
				sway.reset();
				break;
		}
		const std::optional<int> status = saverhost->Wait(5s);
		ASSERT_TRUE(status) << "the run did not end; " << logOf(folder);
		EXPECT_EQ(exitCodeOf(*status), signal == 0 ? 0 : 128 + signal) << logOf(folder);
		const std::string log = textOf(folder / "saverhost.log");
		// Said once, by whichever of the run's connections noticed first.
		const size_t said = log.find(gone);
		EXPECT_EQ(said != std::string::npos && log.find(gone, said + 1) == std::string::npos,
			end == End::CompositorGone)
			<< logOf(folder);
		const std::string stopped
			= signal == 0 ? "stopped by" : "saverhost: stopped by " + std::string(name) + " after ";
		EXPECT_EQ(log.find(stopped) != std::string::npos, signal != 0) << logOf(folder);
		if (sway != nullptr) {
			EXPECT_TRUE(eventually([&] { return samePixels(sway->Screenshot(), desktop); }))
				<< "the desktop did not come back";
		}
	}
}

TEST(WaylandRun, TheOtherCommandsOpenWindowsThatEndWhenClosed)
{
	constexpr int kOutputWidth = 400;
	constexpr int kOutputHeight = 300;
	struct Case {
		std::vector<std::string> args;
		const char* kind; // sway tiles an ordinary window and floats one of a fixed size
		int scale = 1;
	};
	const Case cases[] = {
		{{"run", "--window"}, "tiling"},
		{{"preview"}, "floating"},
		{{"config"}, "floating"},
		// The kits paint the panel at 1x: each of its pixels covers 2 x 2 of the output's.
		{{"config"}, "floating", 2},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.args.back() + " at scale " + std::to_string(c.scale));
		SwayServer sway(kOutputWidth * c.scale, kOutputHeight * c.scale, {c.scale});
		TempFolder folder;
		std::unique_ptr<ChildProcess> saverhost = startSaverhost(sway, folder, c.args);
		const std::vector<std::string> window = {std::string("[app_id=saverhost ") + c.kind + "]"};
		ASSERT_TRUE(eventually([&] {
			return sway.Succeeds({window[0], "mark", "found"});
		})) << "no "
			<< c.kind << " window appeared; " << logOf(folder);

		if (c.args[0] == "config") {
			// The panel in the middle of the output, as the program paints it into a file.
			const std::filesystem::path panelFile = folder / "panel.png";
			ChildProcess::Options headless;
			headless.environment = {"XDG_CONFIG_HOME=" + (folder / "headless").string()};
			headless.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
			ChildProcess painter(
				{saverhostProgram().string(), "-q", "config", "--out", panelFile.string()},
				headless);
			ASSERT_EQ(painter.Wait(20s).value_or(-1), 0);
			const host::PixelBuffer panel = saverhost::readPicture(panelFile);
			const int left = (kOutputWidth - panel.Width()) / 2 * c.scale;
			const int top = (kOutputHeight - panel.Height()) / 2 * c.scale;
			EXPECT_TRUE(eventually([&] {
				const host::PixelBuffer shot = sway.Screenshot();
				for (int y = 0; y < panel.Height() * c.scale; y++)
					for (int x = 0; x < panel.Width() * c.scale; x++)
						if (((shot.Pixel32(left + x, top + y)
								 ^ panel.Pixel32(x / c.scale, y / c.scale))
								& 0xffffff)
							!= 0)
							return false;
				return true;
			})) << "the panel did not show as it is painted";
		}
		EXPECT_TRUE(saverhost->Running()) << logOf(folder);
		sway.Message({window[0], "kill"});
		const std::optional<int> status = saverhost->Wait(5s);
		ASSERT_TRUE(status) << "closing the window did not end the program";
		EXPECT_EQ(exitCodeOf(*status), 0) << logOf(folder);
	}
}

TEST(WaylandRun, SwayidleStartsTheRunWhenTheDeskIsIdleAndAKeyEndsIt)
{
	const host::PixelBuffer desktop = testDesktop(kWidth, kHeight);
	SwayServer sway(desktop);
	TempFolder folder;
	const std::vector<host::PixelBuffer> frames = headlessFrames(folder.Path(), desktop, 400);
	VncInput input(sway);
	input.LetPointerRest();
	// The line the README gives, with a second of idleness instead of five minutes.
	ChildProcess swayidle({"swayidle", "timeout", "1", "'" + saverhostProgram().string() + "' run"},
		saverhostOptions(sway, folder));

	ASSERT_TRUE(waitForFrameOn(sway, "HEADLESS-1", frames, 10s))
		<< "the idle daemon did not start the tunnel; " << logOf(folder);
	input.TypeKey(' ');
	EXPECT_TRUE(eventually([&] { return samePixels(sway.Screenshot(), desktop); }))
		<< "the desktop did not come back; " << logOf(folder);
	EXPECT_TRUE(swayidle.Running()) << "the idle daemon went with the saver";
}

// The host programs running in the process group, as swayidle's shells start them.
int
saversInGroup(pid_t group)
{
	int count = 0;
	for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
		const std::string name = entry.path().filename().string();
		if (name.find_first_not_of("0123456789") != std::string::npos)
			continue;
		const pid_t pid = pid_t(std::stoi(name));
		if (getpgid(pid) == group && textOf(entry.path() / "comm") == "saverhost\n")
			count++;
	}
	return count;
}

TEST(WaylandRun, ASecondSaverTheIdleDaemonStartsTakesTheFirstsPlaceAndAKeyEndsIt)
{
	const host::PixelBuffer desktop = testDesktop(kWidth, kHeight);
	SwayServer sway(desktop);
	TempFolder folder;
	const std::vector<host::PixelBuffer> frames = headlessFrames(folder.Path(), desktop, 400);
	VncInput input(sway);
	input.LetPointerRest();
	// Two timeouts, as a desk with a saver and a locker's or a second saver's line has: the
	// second covers the outputs while the first still runs.
	const std::string command = "'" + saverhostProgram().string() + "' run";
	ChildProcess swayidle({"swayidle", "timeout", "1", command, "timeout", "2", command},
		saverhostOptions(sway, folder));

	ASSERT_TRUE(waitForFrameOn(sway, "HEADLESS-1", frames, 10s))
		<< "the idle daemon did not start the tunnel; " << logOf(folder);
	ASSERT_TRUE(eventually(
		[&] { return textOf(folder / "saverhost.log").find("Drew") != std::string::npos; }, 10s))
		<< "the first saver outlived its cover; " << logOf(folder);
	// The first has said its report; it is gone once it has exited, and a saver's copy of the
	// desktop (grim, not yet started in the child it forks) has gone too.
	EXPECT_TRUE(eventually([&] { return saversInGroup(swayidle.Pid()) == 1; }))
		<< saversInGroup(swayidle.Pid()) << " savers; " << logOf(folder);
	// The second copied the first's tunnel for its desktop, so its frames are its own; that
	// they come is what tells it shows.
	const host::PixelBuffer shown = sway.Screenshot();
	EXPECT_TRUE(eventually([&] { return !samePixels(sway.Screenshot(), shown); }))
		<< "the second saver does not show";

	// Held, so that it starts no saver again once the desk is idle after the key.
	kill(swayidle.Pid(), SIGSTOP);
	input.TypeKey(' ');
	EXPECT_TRUE(eventually([&] { return samePixels(sway.Screenshot(), desktop); }))
		<< "the desktop did not come back; " << logOf(folder);
	EXPECT_TRUE(eventually([&] { return saversInGroup(swayidle.Pid()) == 0; }))
		<< "a saver outlived the key; " << logOf(folder);
	kill(swayidle.Pid(), SIGCONT);
	EXPECT_TRUE(swayidle.Running()) << "the idle daemon went with the savers";
}

TEST(WaylandOutputThreads, EachOutputGetsATunnelOfWhatItShowed)
{
	// Two outputs of different sizes and pictures, side by side.
	const host::PixelBuffer first = testDesktop(kWidth, kHeight);
	const host::PixelBuffer second = testDesktop(kWidth / 2 + 20, kHeight / 2 + 10, 0x804000);
	SwayServer sway(first);
	const std::string secondName = sway.AddOutput(second);
	TempFolder folder;
	TempFolder secondFolder;
	const std::vector<host::PixelBuffer> firstFrames = headlessFrames(folder.Path(), first, 400);
	const std::vector<host::PixelBuffer> secondFrames
		= headlessFrames(secondFolder.Path(), second, 400);
	std::unique_ptr<ChildProcess> saverhost = startSaverhost(sway, folder, {"run"});

	EXPECT_TRUE(waitForFrameOn(sway, "HEADLESS-1", firstFrames))
		<< "the first output did not show the tunnel of its own desktop; " << logOf(folder);
	EXPECT_TRUE(waitForFrameOn(sway, secondName, secondFrames))
		<< "the second output did not show the tunnel of its own desktop; " << logOf(folder);
	saverhost->Signal(SIGTERM);
	const std::optional<int> status = saverhost->Wait(5s);
	ASSERT_TRUE(status) << logOf(folder);
	EXPECT_EQ(exitCodeOf(*status), 128 + SIGTERM) << logOf(folder);
	EXPECT_TRUE(eventually([&] { return samePixels(sway.Screenshot(secondName), second); }));
}

// Outputs of a scale above 1, turned or flipped, alone or beside others: each shows the exact
// tunnel of its own pixels as they lie on the desk, which is what grim copies at its scale.
TEST(WaylandOutputThreads, EachOutputShowsTheExactTunnelOfItsOwnPixelsAtItsScaleAndTurn)
{
	// The desktop picture of each output, as it lies on the desk, is a test desktop of its size.
	struct Output {
		int width;
		int height;
		OutputLook look;
	};
	struct Case {
		const char* name;
		std::vector<Output> outputs;
	};
	const Case cases[] = {
		{"scale 2", {{240, 180, {2}}}},
		{"scale 2, turned", {{180, 240, {2, "90"}}}},
		{"flipped and turned", {{90, 120, {1, "flipped-270"}}}},
		{"scales 1 and 2 beside each other", {{kWidth, kHeight, {1}}, {200, 160, {2}}}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		std::vector<host::PixelBuffer> desktops;
		for (const Output& output : c.outputs)
			desktops.push_back(
				testDesktop(output.width, output.height, 0x804000 * desktops.size()));
		SwayServer sway(desktops[0], c.outputs[0].look);
		std::vector<std::string> names = {sway.OutputName(1)};
		for (size_t i = 1; i < c.outputs.size(); i++)
			names.push_back(sway.AddOutput(desktops[i], c.outputs[i].look));
		TempFolder folder;
		std::vector<std::vector<host::PixelBuffer>> frames;
		for (size_t i = 0; i < c.outputs.size(); i++) {
			const std::filesystem::path own = folder / names[i];
			std::filesystem::create_directory(own);
			frames.push_back(headlessFrames(own, desktops[i], 400));
		}
		std::unique_ptr<ChildProcess> saverhost = startSaverhost(sway, folder, {"run"});
		for (size_t i = 0; i < c.outputs.size(); i++)
			EXPECT_TRUE(waitForFrameOn(sway, names[i], frames[i]))
				<< names[i] << " shows no exact tunnel of its own pixels; " << logOf(folder);
		saverhost->Signal(SIGTERM);
		EXPECT_EQ(exitCodeOf(saverhost->Wait(5s).value_or(-1)), 128 + SIGTERM) << logOf(folder);
	}
}

// A new scale leaves an output its pixels, so its run goes on, shown at the new scale; a
// quarter turn gives it new ones, and only its run starts again, at them.
TEST(WaylandOutputThreads, AScaleOrTurnOfAnOutputDuringTheRunIsFollowedThereAlone)
{
	const host::PixelBuffer first = testDesktop(240, 180);
	const host::PixelBuffer second = testDesktop(kWidth / 2, kHeight / 2, 0x804000);
	SwayServer sway(first, {2});
	const std::string firstName = sway.OutputName(1);
	const std::string secondName = sway.AddOutput(second);
	TempFolder folder;
	TempFolder secondFolder;
	// Enough frames for the whole test at the tick.
	const std::vector<host::PixelBuffer> firstFrames = headlessFrames(folder.Path(), first, 1000);
	const std::vector<host::PixelBuffer> secondFrames
		= headlessFrames(secondFolder.Path(), second, 1000);
	std::unique_ptr<ChildProcess> saverhost = startSaverhost(sway, folder, {"run"});
	const std::optional<int> before = waitForFrameOn(sway, firstName, firstFrames);
	ASSERT_TRUE(before) << logOf(folder);

	sway.SetLook(firstName, {1});
	const std::optional<int> after = waitForFrameOn(sway, firstName, firstFrames);
	ASSERT_TRUE(after) << "the output at scale 1 shows no exact tunnel; " << logOf(folder);
	EXPECT_GT(*after, *before) << "its run started again";

	// Turned, the output's copy is stretched over its new pixels, as for any new size.
	TempFolder turnedFolder;
	const std::vector<host::PixelBuffer> turnedFrames = headlessFrames(turnedFolder.Path(),
		saverhost::desktopPart(first, {0, 0, 240, 180}, 240, 180, 180, 240), 400);
	sway.SetLook(firstName, {1, "90"});
	EXPECT_TRUE(waitForFrameOn(sway, firstName, turnedFrames))
		<< "the turned output's run did not start again at its new pixels; " << logOf(folder);
	const std::optional<int> still = waitForFrameOn(sway, secondName, secondFrames);
	ASSERT_TRUE(still) << "the other output's tunnel stopped; " << logOf(folder);

	saverhost->Signal(SIGTERM);
	ASSERT_EQ(exitCodeOf(saverhost->Wait(5s).value_or(-1)), 128 + SIGTERM) << logOf(folder);
	// The first output's pixels before the turn and after it; one stretch for the other.
	const std::string said = textOf(folder / "saverhost.log");
	const std::string turned = "Monitor 120x90+0+0: Drew ";
	const std::pair<std::string, const char*> stretches[] = {{turned, " frames of 240x180 "},
		{turned, " frames of 180x240 "}, {"Monitor 80x60+120+0: Drew ", " frames of 80x60 "}};
	for (const auto& [monitor, size] : stretches) {
		int count = 0;
		std::istringstream lines(said);
		for (std::string line; std::getline(lines, line);)
			count
				+= line.find(monitor) != std::string::npos && line.find(size) != std::string::npos;
		EXPECT_EQ(count, 1) << monitor << size << " in " << said;
	}
}

// An output plugged in during the run gets a tunnel of what it showed; once it is unplugged
// again its tunnel ends, and the first output's goes on all the while.
TEST(WaylandOutputThreads, OutputsThatComeAndGoDuringARunAreFollowed)
{
	const host::PixelBuffer first = testDesktop(kWidth, kHeight);
	const host::PixelBuffer second = testDesktop(kWidth / 2, kHeight / 2, 0x804000);
	SwayServer sway(first, SwayOutputs::XWindows);
	const std::string firstName = sway.OutputName(1);
	TempFolder folder;
	TempFolder secondFolder;
	// Enough frames for the whole test at the tick.
	const std::vector<host::PixelBuffer> firstFrames = headlessFrames(folder.Path(), first, 2000);
	const std::vector<host::PixelBuffer> secondFrames
		= headlessFrames(secondFolder.Path(), second, 400);
	std::unique_ptr<ChildProcess> saverhost = startSaverhost(sway, folder, {"run"});
	ASSERT_TRUE(waitForFrameOn(sway, firstName, firstFrames)) << logOf(folder);

	const std::string secondName = sway.PlugOutput(second);
	EXPECT_TRUE(waitForFrameOn(sway, secondName, secondFrames))
		<< "the new output shows no tunnel of what it showed; " << logOf(folder);
	const std::optional<int> before = waitForFrameOn(sway, firstName, firstFrames);

	sway.UnplugOutput(secondName);
	std::this_thread::sleep_for(300ms);
	const std::optional<int> after = waitForFrameOn(sway, firstName, firstFrames);
	ASSERT_TRUE(before && after) << "the first output's tunnel stopped; " << logOf(folder);
	EXPECT_GT(*after, *before) << "the first output's tunnel started again";
	ASSERT_TRUE(saverhost->Running()) << "the run ended with the output; " << logOf(folder);

	saverhost->Signal(SIGTERM);
	ASSERT_EQ(exitCodeOf(saverhost->Wait(5s).value_or(-1)), 128 + SIGTERM) << logOf(folder);
	// One stretch for each output, at its own size, in the order they ended: the unplugged
	// output's first.
	const std::string said = textOf(folder / "saverhost.log");
	std::vector<size_t> lines;
	for (const char* line : {"Monitor 80x60+160+0: Drew ", "Monitor 160x120+0+0: Drew "}) {
		lines.push_back(said.find(line));
		EXPECT_NE(lines.back(), std::string::npos) << said;
		EXPECT_EQ(said.find(line, lines.back() + 1), std::string::npos) << said;
	}
	EXPECT_LT(lines[0], lines[1]) << "the unplugged output's tunnel ended only with the run; "
								  << said;
}

TEST(WaylandRun, WithoutACopyOfTheOutputsTheTunnelShowsTheBuiltInDesktopAndSaysSoOnce)
{
	struct Case {
		const char* why;
		std::string warning;
	};
	const Case cases[] = {
		{"no grim", "saverhost: warning: cannot run grim"},
		{"no room", "saverhost: warning: cannot make a folder for the desktop copy"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.why);
		const host::PixelBuffer desktop = testDesktop(kWidth, kHeight);
		SwayServer sway(desktop);
		sway.AddOutput(testDesktop(kWidth, kHeight, 0x804000));
		TempFolder folder;
		const std::vector<host::PixelBuffer> copiedFrames
			= headlessFrames(folder.Path(), desktop, 400);
		std::filesystem::create_directory(folder / "empty");
		std::vector<std::string> environment;
		if (c.warning.find("grim") != std::string::npos) {
			// No grim to be found: no output can be copied.
			environment = {"PATH=" + (folder / "empty").string()};
		} else {
			// The compositor by its full path, and a runtime folder where nothing can be made.
			environment = {"WAYLAND_DISPLAY=" + sway.Socket().string(),
				"XDG_RUNTIME_DIR=" + (folder / "empty" / "missing").string()};
		}
		std::unique_ptr<ChildProcess> saverhost
			= startSaverhost(sway, folder, {"run"}, environment);

		// A tunnel runs, and not one of what the output showed.
		host::PixelBuffer shot;
		ASSERT_TRUE(eventually([&] {
			shot = sway.Screenshot();
			return !samePixels(shot, desktop);
		})) << "the output was not covered; "
			<< logOf(folder);
		EXPECT_TRUE(eventually([&] { return !samePixels(sway.Screenshot(), shot); }))
			<< "no new frames came";
		EXPECT_FALSE(frameIndexOf(shot, copiedFrames)) << "the output was copied after all";
		saverhost->Signal(SIGTERM);
		ASSERT_EQ(exitCodeOf(saverhost->Wait(5s).value_or(-1)), 128 + SIGTERM) << logOf(folder);
		const std::string said = textOf(folder / "saverhost.log");
		const size_t warning = said.find(c.warning);
		EXPECT_NE(warning, std::string::npos) << said;
		EXPECT_EQ(said.find("saverhost: warning", warning + 1), std::string::npos)
			<< "said more than once: " << said;
	}
}

// At the pixels the window covers: its size at the output's scale.
TEST(WaylandWindowThreads, ARunIsDrawnAtTheWindowsPixelsAndRestartsAtNewOnes)
{
	for (const int scale : {1, 2}) {
		SCOPED_TRACE("scale " + std::to_string(scale));
		SwayServer sway(400 * scale, 300 * scale, {scale});
		TempFolder folder;
		std::unique_ptr<ChildProcess> saverhost = startSaverhost(sway, folder, {"run", "--window"});
		const std::string window = "[app_id=saverhost tiling]";
		ASSERT_TRUE(eventually([&] {
			return sway.Succeeds({window, "mark", "found"});
		})) << logOf(folder);
		std::this_thread::sleep_for(500ms);
		sway.Message({"[con_mark=found]", "floating", "enable,", "resize", "set", "200", "150"});
		std::this_thread::sleep_for(500ms);
		saverhost->Signal(SIGTERM);
		ASSERT_EQ(exitCodeOf(saverhost->Wait(5s).value_or(-1)), 128 + SIGTERM) << logOf(folder);
		// Tiled over the output, then floating at its new size: a line for each.
		const std::string said = textOf(folder / "saverhost.log");
		const auto size = [&](int width, int height) {
			return " frames of " + std::to_string(width * scale) + "x"
				+ std::to_string(height * scale) + " ";
		};
		EXPECT_NE(said.find(size(400, 300)), std::string::npos) << said;
		EXPECT_NE(said.find(size(200, 150)), std::string::npos) << said;
	}
}

TEST(WaylandRun, AWindowThatCannotBeSeenDrawsNothing)
{
	const host::PixelBuffer desktop = testDesktop(kWidth, kHeight);
	SwayServer sway(desktop);
	TempFolder folder;
	const std::vector<host::PixelBuffer> frames = headlessFrames(folder.Path(), desktop, 400);
	std::unique_ptr<ChildProcess> saverhost = startSaverhost(sway, folder, {"run", "--window"});
	ASSERT_TRUE(waitForFrameOn(sway, "HEADLESS-1", frames)) << logOf(folder);

	// Another workspace hides the window for two seconds; at the tick the run would draw 200
	// frames meanwhile.
	const auto hidden = std::chrono::steady_clock::now();
	sway.Message({"workspace", "away"});
	std::this_thread::sleep_for(2s);
	saverhost->Signal(SIGTERM);
	ASSERT_EQ(exitCodeOf(saverhost->Wait(5s).value_or(-1)), 128 + SIGTERM) << logOf(folder);
	const double hiddenFor
		= std::chrono::duration<double>(std::chrono::steady_clock::now() - hidden).count();
	// A line for each size the window was drawn at (the compositor tiles it once it is open).
	int drawn = 0;
	double seconds = 0;
	std::istringstream said(textOf(folder / "saverhost.log"));
	for (std::string line; std::getline(said, line);) {
		int lineDrawn = 0;
		double lineSeconds = 0;
		if (std::sscanf(line.c_str(), "Drew %d frames of %*s in %lf", &lineDrawn, &lineSeconds)
			== 2) {
			drawn += lineDrawn;
			seconds += lineSeconds;
		}
	}
	ASSERT_GT(seconds, 0) << logOf(folder);
	// Whatever was drawn, it was drawn while the window was in sight.
	EXPECT_LT(drawn, (seconds - hiddenFor + 0.5) / std::chrono::duration<double>(kTick).count())
		<< logOf(folder);
}

TEST(WaylandOutputThreads, WithFpsEachOutputShowsItsFrameRateInTheLowerLeftCorner)
{
	const host::PixelBuffer desktop = saverhost::makePicture(kWidth, kHeight, 0xffffff);
	SwayServer sway(desktop);
	const std::string secondName = sway.AddOutput(desktop);
	TempFolder folder;
	std::unique_ptr<ChildProcess> saverhost = startSaverhost(sway, folder, {"run", "--fps"});
	// The overlay's black box holds the corner; the white desktop has no black pixel, nor any
	// tunnel of it.
	for (const std::string& output : {std::string("HEADLESS-1"), secondName}) {
		EXPECT_TRUE(eventually([&] {
			const host::PixelBuffer shot = sway.Screenshot(output);
			return (shot.Pixel32(0, shot.Height() - 1) & 0xffffff) == 0;
		})) << output
			<< " shows no overlay; " << logOf(folder);
	}
	saverhost->Signal(SIGTERM);
	EXPECT_EQ(exitCodeOf(saverhost->Wait(5s).value_or(-1)), 128 + SIGTERM) << logOf(folder);
}

TEST(WaylandRun, TheSettingsPanelTakesThePointersClicks)
{
	constexpr int kOutputWidth = 400;
	constexpr int kOutputHeight = 300;
	SwayServer sway(kOutputWidth, kOutputHeight);
	TempFolder folder;
	VncInput input(sway);
	input.MovePointer(0, 0);
	std::unique_ptr<ChildProcess> saverhost = startSaverhost(sway, folder, {"config"});
	ASSERT_TRUE(eventually([&] {
		return sway.Succeeds({"[app_id=saverhost]", "mark", "found"});
	})) << logOf(folder);

	// The panel's second tab as the program paints it, and where the panel sits: in the middle.
	const std::filesystem::path pageFile = folder / "config-page.png";
	ChildProcess::Options headless;
	headless.environment = {"XDG_CONFIG_HOME=" + (folder / "headless").string()};
	headless.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
	ChildProcess painter({saverhostProgram().string(), "-q", "config", "--tab", "Config", "--out",
							 pageFile.string()},
		headless);
	ASSERT_EQ(painter.Wait(20s).value_or(-1), 0);
	const host::PixelBuffer page = saverhost::readPicture(pageFile);
	const int left = (kOutputWidth - page.Width()) / 2;
	const int top = (kOutputHeight - page.Height()) / 2;
	const auto showsPage = [&] {
		const host::PixelBuffer shot = sway.Screenshot();
		for (int y = 0; y < page.Height(); y++)
			for (int x = 0; x < page.Width(); x++)
				if (((shot.Pixel32(left + x, top + y) ^ page.Pixel32(x, y)) & 0xffffff) != 0)
					return false;
		return true;
	};
	EXPECT_FALSE(showsPage()) << "the panel opened on its second tab";

	// A click on the second tab's label, then the pointer out of the way. Until the compositor
	// has shown the panel a click may find no surface under the pointer, so a click that brought
	// nothing is made again; a second click on the tab keeps the tab.
	bool shown = false;
	for (int click = 0; click < 3 && !shown; click++) {
		input.MovePointer(left + page.Width() * 4 / 10, top + 12);
		std::this_thread::sleep_for(100ms);
		input.Click();
		std::this_thread::sleep_for(100ms);
		input.MovePointer(kOutputWidth - 1, kOutputHeight - 1);
		input.LetPointerRest();
		shown = eventually(showsPage, 3s);
	}
	EXPECT_TRUE(shown) << "the click did not bring the second tab; " << logOf(folder);
	sway.Message({"[app_id=saverhost]", "kill"});
	EXPECT_EQ(exitCodeOf(saverhost->Wait(5s).value_or(-1)), 0) << logOf(folder);
}

// The commands: run, preview, config and settings, each from one shared start, and
// xscreensaver-install.
#include "cli/Commands.h"

#include "addon/AddOnSession.h"
#include "addon/DefaultAddOn.h"
#include "addon/StatePrinter.h"
#include "addon/StateSettings.h"
#include "cli/DisplayChoice.h"
#include "cli/Reports.h"
#include "cli/RunMemory.h"
#include "cli/UsageChecks.h"
#include "cli/XScreenSaverInstall.h"
#include "files/FilePresenter.h"
#include "files/FrameSink.h"
#include "files/PngFolderSink.h"
#include "files/WebPAnimationSink.h"
#include "pictures/BuiltInDesktop.h"
#include "pictures/NoPreview.h"
#include "pictures/PictureFiles.h"
#include "run/HostView.h"
#include "run/LiveRun.h"
#include "run/MainScreen.h"

#include <HostScreen.h>
#include "run/PanelSession.h"
#include "run/QuitRequest.h"
#include "run/RunStarter.h"
#include "run/SaverRunner.h"
#include "settings/SettingsStore.h"
#include "support/Failure.h"
#include "support/OutputFile.h"
#include "support/Warning.h"

#include <Message.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

namespace saverhost {

namespace {

// The main screen a preview or a panel sits on when the person gave none: the desktop of a
// full run.
constexpr PixelSize kDesktopSize = {800, 600};

// A full run's screen is refused before it is read or painted when the run would not fit in
// memory; a preview's or a panel's saver draws far less than its screen.
host::PixelBuffer
screenPicture(const Options& options, PixelSize desktopSize, const std::string& addOnName)
{
	const color_space space = colorSpaceForDepth(options.depth);
	const bool fullRun = options.command == Command::Run;
	if (!options.screen.empty()) {
		const std::string name = options.screen.string();
		return readPicture(options.screen, [&](PixelSize size) {
			if (fullRun)
				checkRunFits(name, size, space);
		});
	}
	if (fullRun)
		checkRunFits("the built-in desktop", desktopSize, space);
	return paintBuiltInDesktop(desktopSize.width, desktopSize.height, addOnName);
}

// On the built-in desktop the pointer rests where a person left it, over the ReadMe window; a
// picture file shows what it shows.
std::optional<BPoint>
builtInPointer(const Options& options, PixelSize screen)
{
	if (!options.screen.empty())
		return std::nullopt;
	return BPoint(std::floor(screen.width * 0.5f), std::floor(screen.height * 0.4f));
}

void
warnOfUnreadSettings(const Options& options, const BMessage& handed, const BMessage& kept)
{
	for (const std::string& line : unreadSettings(options.settings, handed, kept))
		warn(line);
}

// The start that run, preview and config share, in this order: the add-on and its settings;
// the display, which grabs the desktop before any window of ours covers it; the kits' main
// screen; and the saver, made from the stored state with the line's settings (a run's and a
// preview's; config's move the panel instead). Released in the reverse order.
class CommandStart {
public:
	CommandStart(const Options& options, Shown shown, SettingsUse use) :
		session(addOnOrDefault(options.addOn), use),
		live(openDisplay(options, shown))
	{
		const bool fullRun = options.command == Command::Run;
		// The panel sits on the built-in desktop wherever it shows.
		if (live && options.command != Command::Config) {
			host::setMainScreen(
				screenShowing(wrapped(live->Desktop()), colorSpaceForDepth(live->Depth())));
		} else {
			host::PixelBuffer painted = screenPicture(
				options, fullRun ? options.size : kDesktopSize, session.Image().Name());
			fPaintedSize = {painted.Width(), painted.Height()};
			// The main screen takes the picture over: a run holds it once.
			showOnMainScreen(std::move(painted), colorSpaceForDepth(options.depth),
				fullRun ? builtInPointer(options, fPaintedSize) : std::nullopt);
		}
		state = session.StoredState();
		if (options.command != Command::Config)
			applySettings(state, options.settings);
		session.CreateSaver(state);
		if (options.command != Command::Config)
			warnOfUnreadSettings(options, state, session.SaverState());
	}

	// The main screen may wrap the display's desktop, which goes with this start.
	~CommandStart() { host::setMainScreen(nullptr); }
	CommandStart(const CommandStart&) = delete;
	CommandStart& operator=(const CommandStart&) = delete;

	// The main screen's size: what the display showed, or the picture painted or read for files.
	PixelSize ScreenSize() const
	{
		return live ? PixelSize{live->Desktop().Width(), live->Desktop().Height()} : fPaintedSize;
	}

	AddOnSession session;
	const std::unique_ptr<LiveDisplay> live;
	BMessage state; // what the saver was made from

private:
	PixelSize fPaintedSize;
};

// Keeps the last frame drawn, for the one picture a preview writes.
class LastFrameSink : public FrameSink {
public:
	void Frame(const host::PixelBuffer& frame, int32, bigtime_t) override
	{
		fPicture = copyPicture(frame);
	}
	void Finish() override {}
	const host::PixelBuffer& Last() const { return fPicture; }

private:
	host::PixelBuffer fPicture;
};

bool
sameState(const BMessage& a, const BMessage& b)
{
	const ssize_t size = a.FlattenedSize();
	if (size < 0 || size != b.FlattenedSize())
		return false;
	const size_t bytes = size_t(size);
	std::vector<char> first(bytes);
	std::vector<char> second(bytes);
	return a.Flatten(first.data(), size) == B_OK && b.Flatten(second.data(), size) == B_OK
		&& first == second;
}

std::string
refusal(const AddOnImage& image, const char* what, status_t status)
{
	return image.Path().string() + ": the saver refused " + what + " (StartSaver returned "
		+ (status == B_ERROR ? std::string("B_ERROR") : std::to_string(status)) + ")";
}

void
checkEveryOptionHasAnEffect(const Options& options, Shown shown)
{
	const std::string mistake = optionWithoutEffect(options, shown != Shown::InFiles);
	if (!mistake.empty())
		throw BadUsage(mistake);
}

// A full run on a live display: a saver on every monitor, or in the one window.
int
runLiveFull(const Options& options, CommandStart& start, RunStarter starter)
{
	LiveDisplay& live = *start.live;
	LivePlan plan;
	plan.desktop = wrapped(live.Desktop());
	plan.space = colorSpaceForDepth(live.Depth());
	plan.frames = live.Frames();
	plan.makeSaver = [&start] {
		BMessage copy(start.state);
		return start.session.Image().Instantiate(&copy);
	};
	const std::vector<DrawnStretch> stretches = runLive(live, plan, signalQuitRequest());
	for (const DrawnStretch& stretch : stretches) {
		if (!stretch.report.Started())
			throw Failure(refusal(start.session.Image(), "to start", stretch.report.startStatus));
	}
	start.session.DeleteSaver();
	// XScreenSaver's programs print nothing at their ordinary end: the daemon's log is for what
	// goes wrong, not for reports.
	if (!startedByXScreenSaverDaemon())
		sayStretches(options, stretches);
	if (interruptedBySignal(starter)) {
		int32 frames = 0;
		for (const DrawnStretch& stretch : stretches)
			frames += stretch.report.framesDrawn;
		return reportInterrupted(" after " + std::to_string(frames) + " frames");
	}
	return kExitSuccess;
}

// A longer run into the same folder left frames past this run's last one; they would pass for
// its own.
void
warnOfEarlierFrames(const std::filesystem::path& folder, int32 framesDrawn)
{
	const std::filesystem::path next = PngFolderSink::FileFor(folder, framesDrawn);
	std::error_code error;
	if (std::filesystem::exists(next, error))
		warn(folder.string() + " still holds frames of an earlier run, from "
			+ next.filename().string() + " on");
}

int
runFull(const Options& options, Shown shown)
{
	CommandStart start(options, shown, SettingsUse::ReadOnly);
	const RunStarter starter = runStarter(options.root || !options.windowId.empty());
	if (start.live)
		return runLiveFull(options, start, starter);

	const PixelSize size = start.ScreenSize();
	if (!options.out.empty() && std::max(size.width, size.height) > WebPAnimationSink::kLargestSide)
		throw BadUsage("--out: a WebP animation is at most "
			+ std::to_string(WebPAnimationSink::kLargestSide) + " pixels a side, not "
			+ std::to_string(size.width) + "x" + std::to_string(size.height)
			+ "; --frames-dir writes PNG frames of any size");
	FrameSinks sinks;
	if (!options.framesDir.empty())
		sinks.Add(std::make_unique<PngFolderSink>(options.framesDir));
	if (!options.out.empty())
		sinks.Add(std::make_unique<WebPAnimationSink>(options.out));

	SystemClock clock;
	FilePresenter files(sinks, clock);

	// The view of a full run covers the main screen.
	HostView view(size.width, size.height, "saverhost run");
	RunReport report;
	{
		ProgressBar progress("Drawing", options.frames, ProgressBar::Wanted(options.quiet));
		SaverRunner runner(clock, signalQuitRequest());
		report = runner.Run(start.session.Saver(), view, {false, options.frames, options.realtime},
			files, &progress);
	}
	if (!report.Started())
		throw Failure(refusal(start.session.Image(), "to start", report.startStatus));
	// The frames are encoded as they come; what is left is quick.
	files.Finish();

	start.session.DeleteSaver();
	say(options, formatReport(report, view.Width(), view.Height()));
	const std::string animation = options.out == "-" ? "standard output" : options.out.string();
	if (!options.out.empty())
		say(options, "Animation: " + animation);
	if (!options.framesDir.empty())
		say(options, "Frames: " + (options.framesDir / "frame-NNNNN.png").string());
	if (!options.framesDir.empty() && !report.quitEarly)
		warnOfEarlierFrames(options.framesDir, report.framesDrawn);
	if (interruptedBySignal(starter)) {
		std::string kept;
		if (!options.out.empty())
			kept = animation;
		if (!options.framesDir.empty())
			kept += (kept.empty() ? "" : " and ") + options.framesDir.string();
		return reportInterrupted(" after " + std::to_string(report.framesDrawn) + " of "
			+ std::to_string(options.frames) + " frames"
			+ (kept.empty() ? "" : "; " + kept + " holds them whole"));
	}
	return kExitSuccess;
}

// The picture a preview or a panel writes, looked at before anything is drawn.
std::optional<OutputFile>
pictureTarget(const Options& options)
{
	if (options.out.empty())
		return std::nullopt;
	return OutputFile(options.out);
}

int
runPreview(const Options& options, Shown shown)
{
	const std::optional<OutputFile> target = pictureTarget(options);
	CommandStart start(options, shown, SettingsUse::ReadOnly);

	HostView view(options.size.width, options.size.height, "saverhost preview");
	LastFrameSink last;
	RunReport report;
	SystemClock clock;
	SaverRunner runner(clock, signalQuitRequest());
	if (start.live) {
		// In its window the preview goes on at its tick until the window is closed.
		const std::unique_ptr<Presenter> window
			= start.live->PreviewOutput(options.size.width, options.size.height);
		report
			= runner.Run(start.session.Saver(), view, {true, start.live->Frames(), true}, *window);
	} else {
		FilePresenter file(last, clock);
		report = runner.Run(start.session.Saver(), view, {true, 1, false}, file);
	}
	start.session.DeleteSaver();

	if (!report.Started()) {
		if (target)
			writePng(*target, paintNoPreview(options.size.width, options.size.height));
		throw Failure(refusal(start.session.Image(), "the preview", report.startStatus)
			+ (target ? "; " + target->Name() + " says so" : ""));
	}
	if (target) {
		writePng(*target, last.Last());
		say(options, "Preview: " + target->Name());
	}
	if (quitSignal() != 0)
		return reportInterrupted(target ? "; " + target->Name() + " is written whole" : "");
	return kExitSuccess;
}

int
runConfig(const Options& options, Shown shown)
{
	const std::optional<OutputFile> target = pictureTarget(options);
	// A panel on the display may be moved by the person.
	const bool onDisplay = shown != Shown::InFiles;
	CommandStart start(options, shown,
		onDisplay || !options.settings.empty() ? SettingsUse::Changes : SettingsUse::ReadOnly);
	AddOnSession& session = start.session;
	const BMessage before = session.SaverState();

	std::optional<host::PixelBuffer> picture;
	{
		PanelSession panel(session.Saver(), options.size.width, options.size.height);
		for (const Setting& setting : options.settings)
			panel.SetControl(setting.name, setting.value);
		if (!options.tab.empty())
			panel.ShowTab(options.tab);
		checkEveryOptionHasAnEffect(options, shown);
		if (start.live) {
			start.live->RunPanel(panel.Window(), [&panel] {
				panel.WaitForWindow();
				return panel.Render();
			});
		}
		if (!options.out.empty())
			picture = panel.Render();
	}
	// The panel is gone before the saver: it holds a bare pointer to it.
	const BMessage saved = session.SaverState();
	session.DeleteSaver();

	// Stored when set here, or when the person moved the panel shown on the display before
	// closing its window; a look at the panel stores nothing.
	if (!options.settings.empty() || (start.live && !sameState(before, saved)))
		session.Store(saved);
	for (const Setting& setting : options.settings)
		say(options, "Set " + setting.name + " to " + setting.value);
	if (picture) {
		writePng(*target, *picture);
		say(options, "Panel: " + target->Name());
	}
	if (quitSignal() != 0)
		return reportInterrupted(target ? "; " + target->Name() + " is written whole" : "");
	return kExitSuccess;
}

int
printSettings(const Options& options)
{
	const std::filesystem::path path = addOnOrDefault(options.addOn);
	const std::string name = path.filename().string();
	SettingsStore store(SettingsStore::DefaultFolder(), name);
	if (options.reset) {
		if (!store.Remove())
			say(options, "No settings of " + name + " are stored in " + store.File().string());
		else if (!store.KeptAside().empty())
			say(options,
				"The damaged settings of " + name + " were kept aside as "
					+ store.KeptAside().string() + "; the add-on uses its defaults");
		else
			say(options,
				"Removed the settings of " + name + " (" + store.File().string()
					+ "); the add-on uses its defaults");
		return kExitSuccess;
	}
	const BMessage state = store.Load();
	if (!store.Warning().empty())
		warn(store.Warning());
	std::printf("Settings of %s, kept in %s:\n", name.c_str(), store.File().c_str());
	if (state.IsEmpty())
		std::printf("  none stored: the add-on uses its defaults\n");
	for (const std::string& line : describeState(state))
		std::printf("  %s\n", line.c_str());
	return kExitSuccess;
}

} // namespace

int
runCommand(const Options& options)
{
	useDisplayNamed(options);
	const Shown shown = chooseDisplay(options);
	// The panel's own requests are checked against the panel first: they say more.
	if (options.command != Command::Config)
		checkEveryOptionHasAnEffect(options, shown);
	quitOnSignals();
	switch (options.command) {
		case Command::Run:
			return runFull(options, shown);
		case Command::Preview:
			return runPreview(options, shown);
		case Command::Config:
			return runConfig(options, shown);
		case Command::Settings:
			return printSettings(options);
		case Command::XScreenSaverInstall:
			return installInXScreenSaver(options);
	}
	return kExitFailure;
}

} // namespace saverhost

#include "cli/Commands.h"

#include "addon/AddOnImage.h"
#include "pictures/BuiltInDesktop.h"
#include "addon/DefaultAddOn.h"
#include "support/Failure.h"
#include "files/FilePresenter.h"
#include "files/FrameSink.h"
#include "run/HostView.h"
#include "run/LiveRun.h"
#include "run/MainScreen.h"
#include "pictures/NoPreview.h"
#include "run/PanelSession.h"
#include "pictures/PictureFiles.h"
#include "files/PngFolderSink.h"
#include "run/SaverRunner.h"
#include "settings/SettingsStore.h"
#include "addon/StatePrinter.h"
#include "addon/StateSettings.h"
#include "cli/UnusedOptions.h"
#include "support/OutputFile.h"
#include "run/QuitRequest.h"
#include "files/WebPAnimationSink.h"
#include "display/x11/X11Display.h"
#include "display/wayland/WaylandDisplay.h"

#include <Message.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <optional>

namespace saverhost {

namespace {

// The main screen a preview or a panel sits on when the person gave none: the desktop of a
// full run.
constexpr PixelSize kDesktopSize = {800, 600};

// Reports go to standard error while standard output carries an output's bytes.
void
say(const Options& options, const std::string& line)
{
	if (!options.quiet)
		std::fprintf(namesStandardOutput(options.out) ? stderr : stdout, "%s\n", line.c_str());
}

void
warn(const std::string& line)
{
	std::fprintf(stderr, "saverhost: warning: %s\n", line.c_str());
}

// A command that may change the settings fails when they cannot be read, since a save would
// destroy them; any other goes on with the add-on's defaults and a warning.
enum class SettingsUse { ReadOnly, Changes };

// What every command that drives the add-on holds, released in the reverse order: the saver
// before the image its code lives in.
class Session {
public:
	Session(const Options& options, SettingsUse use) :
		fImage(addOnOrDefault(options.addOn))
	{
		try {
			fStore.emplace(SettingsStore::DefaultFolder(), fImage.Name());
			// Refused before anything is drawn, not after.
			if (use == SettingsUse::Changes)
				fStore->CheckSave();
			fState = fStore->Load();
			if (!fStore->Warning().empty())
				warn(fStore->Warning());
		} catch (const Failure& failure) {
			if (use == SettingsUse::Changes)
				throw;
			warn(std::string(failure.what()) + "; using the add-on's defaults");
			fState.MakeEmpty();
		}
	}
	~Session() { fSaver.reset(); }

	BScreenSaver& CreateSaver(BMessage state)
	{
		fSaver = fImage.Instantiate(&state);
		return *fSaver;
	}
	// The saver's state as SaveState gives it, into a message of its own.
	BMessage SaverState() const
	{
		BMessage state;
		fSaver->SaveState(&state);
		return state;
	}
	void Store(const BMessage& state)
	{
		fStore.value().Save(state);
		if (!fStore->KeptAside().empty())
			warn("the damaged settings were kept as " + fStore->KeptAside().string());
	}
	void DeleteSaver() { fSaver.reset(); }

	const AddOnImage& Image() const { return fImage; }
	const BMessage& StoredState() const { return fState; }

private:
	AddOnImage fImage;
	std::optional<SettingsStore> fStore;
	BMessage fState;
	std::unique_ptr<BScreenSaver> fSaver;
};

host::PixelBuffer
screenPicture(const Options& options, PixelSize desktopSize, const std::string& addOnName)
{
	if (!options.screen.empty())
		return readPicture(options.screen);
	return paintBuiltInDesktop(desktopSize.width, desktopSize.height, addOnName);
}

// On the built-in desktop the pointer rests where a person left it, over the ReadMe window; a
// picture file shows what it shows.
std::optional<BPoint>
builtInPointer(const Options& options, const host::PixelBuffer& screen)
{
	if (!options.screen.empty())
		return std::nullopt;
	return BPoint(std::floor(screen.Width() * 0.5f), std::floor(screen.Height() * 0.4f));
}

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

std::string
formatReport(const RunReport& report, int32 width, int32 height)
{
	char line[200];
	std::snprintf(line, sizeof line,
		"Drew %d frames of %dx%d in %.2f s%s: %.1f frames per second, %.3f ms per Draw",
		int(report.framesDrawn), int(width), int(height), report.elapsed / 1e6,
		report.quitEarly ? " (stopped early)" : "", report.FramesPerSecond(),
		report.MillisecondsPerDraw());
	return line;
}

// A line for each size each monitor was drawn at; a run on one output reads as a run to files
// does.
void
sayStretches(const Options& options, const std::vector<DrawnStretch>& stretches)
{
	const bool plain = std::all_of(stretches.begin(), stretches.end(),
		[&](const DrawnStretch& stretch) { return stretch.area == stretches.front().area; });
	for (const DrawnStretch& stretch : stretches) {
		std::string line = formatReport(stretch.report, stretch.size.width, stretch.size.height);
		if (!plain) {
			char where[80];
			std::snprintf(where, sizeof where, "Monitor %dx%d+%d+%d: ", int(stretch.area.width),
				int(stretch.area.height), int(stretch.area.x), int(stretch.area.y));
			line = where + line;
		}
		say(options, line);
	}
}

// The Wayland compositor or the X display when the command shows there; it grabs the desktop
// at once, before any window of ours covers it.
std::unique_ptr<LiveDisplay>
liveDisplayFor(const Options& options)
{
	if (wantsWaylandDisplay(options))
		return std::make_unique<WaylandDisplay>(options, signalQuitRequest());
	if (!wantsLiveDisplay(options))
		return nullptr;
	return std::make_unique<X11Display>(options, signalQuitRequest());
}

void
checkEveryOptionHasAnEffect(const Options& options)
{
	const std::string mistake
		= optionWithoutEffect(options, wantsWaylandDisplay(options) || wantsLiveDisplay(options));
	if (!mistake.empty())
		throw BadUsage(mistake);
}

// XScreenSaver's daemon starts its programs on the root window, naming the window it gives them
// in XSCREENSAVER_WINDOW, and its settings dialog runs them in a window of its own with
// --window-id; both end them with SIGTERM, which is then the run's ordinary end.
bool
runsForXScreenSaver(const Options& options)
{
	const char* window = std::getenv("XSCREENSAVER_WINDOW");
	return options.root || !options.windowId.empty() || (window != nullptr && window[0] != '\0');
}

// On a Wayland compositor the idle daemon (swayidle) starts a full run and the session ends it
// with SIGTERM, which is then the run's ordinary end too.
bool
runsForIdleDaemon(const Options& options)
{
	return options.command == Command::Run && wantsWaylandDisplay(options);
}

// Whether a signal ended the run early, rather than as the daemon that started it ends its runs.
bool
interruptedBySignal(const Options& options)
{
	return quitSignal() != 0 && !runsForXScreenSaver(options) && !runsForIdleDaemon(options);
}

// The line that tells a person, and a script by the exit status, that a signal ended the work
// early and what of it is kept.
int
interrupted(const std::string& detail)
{
	std::fprintf(stderr, "saverhost: stopped by %s%s\n", signalName(quitSignal()), detail.c_str());
	return 128 + quitSignal();
}

// A full run on a live display: a saver on every monitor, or in the one window.
int
runLiveFull(const Options& options, Session& session, LiveDisplay& live, const BMessage& state)
{
	LivePlan plan;
	plan.desktop = copyPicture(live.Desktop());
	plan.space = colorSpaceForDepth(live.Depth());
	plan.frames = live.Frames();
	plan.makeSaver = [&session, &state] {
		BMessage copy(state);
		return session.Image().Instantiate(&copy);
	};
	const std::vector<DrawnStretch> stretches = runLive(live, plan, signalQuitRequest());
	for (const DrawnStretch& stretch : stretches) {
		if (!stretch.report.Started())
			throw Failure(refusal(session.Image(), "to start", stretch.report.startStatus));
	}
	session.DeleteSaver();
	sayStretches(options, stretches);
	if (interruptedBySignal(options)) {
		int32 frames = 0;
		for (const DrawnStretch& stretch : stretches)
			frames += stretch.report.framesDrawn;
		return interrupted(" after " + std::to_string(frames) + " frames");
	}
	return kExitSuccess;
}

void
warnOfUnreadSettings(const Options& options, const BMessage& handed, const BMessage& kept)
{
	for (const std::string& line : unreadSettings(options.settings, handed, kept))
		warn(line);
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
runFull(const Options& options)
{
	Session session(options, SettingsUse::ReadOnly);
	const std::unique_ptr<LiveDisplay> live = liveDisplayFor(options);
	const host::PixelBuffer painted
		= live ? host::PixelBuffer() : screenPicture(options, options.size, session.Image().Name());
	const host::PixelBuffer& screen = live ? live->Desktop() : painted;
	showOnMainScreen(screen, colorSpaceForDepth(live ? live->Depth() : options.depth),
		live ? std::nullopt : builtInPointer(options, screen));

	BMessage state = session.StoredState();
	applySettings(state, options.settings);
	BScreenSaver& saver = session.CreateSaver(state);
	warnOfUnreadSettings(options, state, session.SaverState());
	if (live)
		return runLiveFull(options, session, *live, state);

	FrameSinks sinks;
	if (!options.framesDir.empty())
		sinks.Add(std::make_unique<PngFolderSink>(options.framesDir));
	if (!options.out.empty())
		sinks.Add(std::make_unique<WebPAnimationSink>(options.out));

	SystemClock clock;
	FilePresenter files(sinks, clock);

	// The view of a full run covers the main screen.
	HostView view(screen.Width(), screen.Height(), "saverhost run");
	RunReport report;
	{
		ProgressBar progress("Drawing", options.frames, ProgressBar::Wanted(options.quiet));
		SaverRunner runner(clock, signalQuitRequest());
		report
			= runner.Run(saver, view, {false, options.frames, options.realtime}, files, &progress);
	}
	if (!report.Started())
		throw Failure(refusal(session.Image(), "to start", report.startStatus));
	// The frames are encoded as they come; what is left is quick.
	files.Finish();

	session.DeleteSaver();
	say(options, formatReport(report, view.Width(), view.Height()));
	const std::string animation = options.out == "-" ? "standard output" : options.out.string();
	if (!options.out.empty())
		say(options, "Animation: " + animation);
	if (!options.framesDir.empty())
		say(options, "Frames: " + (options.framesDir / "frame-NNNNN.png").string());
	if (!options.framesDir.empty() && !report.quitEarly)
		warnOfEarlierFrames(options.framesDir, report.framesDrawn);
	if (interruptedBySignal(options)) {
		std::string kept;
		if (!options.out.empty())
			kept = animation;
		if (!options.framesDir.empty())
			kept += (kept.empty() ? "" : " and ") + options.framesDir.string();
		return interrupted(" after " + std::to_string(report.framesDrawn) + " of "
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
runPreview(const Options& options)
{
	const std::optional<OutputFile> target = pictureTarget(options);
	Session session(options, SettingsUse::ReadOnly);
	const std::unique_ptr<LiveDisplay> live = liveDisplayFor(options);
	const host::PixelBuffer painted
		= live ? host::PixelBuffer() : screenPicture(options, kDesktopSize, session.Image().Name());
	showOnMainScreen(
		live ? live->Desktop() : painted, colorSpaceForDepth(live ? live->Depth() : options.depth));
	BMessage state = session.StoredState();
	applySettings(state, options.settings);
	BScreenSaver& saver = session.CreateSaver(state);
	warnOfUnreadSettings(options, state, session.SaverState());

	HostView view(options.size.width, options.size.height, "saverhost preview");
	LastFrameSink last;
	RunReport report;
	SystemClock clock;
	SaverRunner runner(clock, signalQuitRequest());
	if (live) {
		// In its window the preview goes on at its tick until the window is closed.
		const std::unique_ptr<Presenter> window
			= live->PreviewOutput(options.size.width, options.size.height);
		report = runner.Run(saver, view, {true, live->Frames(), true}, *window);
	} else {
		FilePresenter file(last, clock);
		report = runner.Run(saver, view, {true, 1, false}, file);
	}
	session.DeleteSaver();

	if (!report.Started()) {
		if (target)
			writePng(*target, paintNoPreview(options.size.width, options.size.height));
		throw Failure(refusal(session.Image(), "the preview", report.startStatus)
			+ (target ? "; " + target->Name() + " says so" : ""));
	}
	if (target) {
		writePng(*target, last.Last());
		say(options, "Preview: " + target->Name());
	}
	if (quitSignal() != 0)
		return interrupted(target ? "; " + target->Name() + " is written whole" : "");
	return kExitSuccess;
}

int
runConfig(const Options& options)
{
	const std::optional<OutputFile> target = pictureTarget(options);
	// A panel on the display may be moved by the person.
	const bool live = wantsWaylandDisplay(options) || wantsLiveDisplay(options);
	Session session(
		options, live || !options.settings.empty() ? SettingsUse::Changes : SettingsUse::ReadOnly);
	const std::unique_ptr<LiveDisplay> display = liveDisplayFor(options);
	showOnMainScreen(
		paintBuiltInDesktop(kDesktopSize.width, kDesktopSize.height, session.Image().Name()),
		B_RGB32);
	BScreenSaver& saver = session.CreateSaver(session.StoredState());
	const BMessage before = session.SaverState();

	std::optional<host::PixelBuffer> picture;
	{
		PanelSession panel(saver, options.size.width, options.size.height);
		for (const Setting& setting : options.settings)
			panel.SetControl(setting.name, setting.value);
		if (!options.tab.empty())
			panel.ShowTab(options.tab);
		checkEveryOptionHasAnEffect(options);
		if (display) {
			display->RunPanel(panel.Window(), [&panel] {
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
	if (!options.settings.empty() || (display && !sameState(before, saved)))
		session.Store(saved);
	for (const Setting& setting : options.settings)
		say(options, "Set " + setting.name + " to " + setting.value);
	if (picture) {
		writePng(*target, *picture);
		say(options, "Panel: " + target->Name());
	}
	if (quitSignal() != 0)
		return interrupted(target ? "; " + target->Name() + " is written whole" : "");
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
	// The panel's own requests are checked against the panel first: they say more.
	if (options.command != Command::Config)
		checkEveryOptionHasAnEffect(options);
	quitOnSignals();
	switch (options.command) {
		case Command::Run:
			return runFull(options);
		case Command::Preview:
			return runPreview(options);
		case Command::Config:
			return runConfig(options);
		case Command::Settings:
			return printSettings(options);
	}
	return kExitFailure;
}

} // namespace saverhost

#include "WaylandDisplay.h"

#include "BuiltInDesktop.h"
#include "Failure.h"
#include "LiveOptions.h"
#include "FrameRateMeter.h"
#include "OutputCopy.h"
#include "OverlayText.h"
#include "PanelLoop.h"
#include "TickPacer.h"

#include <Window.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace saverhost {

namespace {

// The desktop of a compositor that names no output size.
constexpr int32 kFallbackWidth = 800;
constexpr int32 kFallbackHeight = 600;

bool
variableSet(const char* name)
{
	const char* value = std::getenv(name);
	return value != nullptr && *value != '\0';
}

// The outputs' bounds in the compositor's layout, whose top left need not be 0, 0; 0 x 0 when no
// output has a size there.
DesktopArea
layoutBounds(const std::vector<std::unique_ptr<WaylandOutput>>& outputs)
{
	int32 left = INT32_MAX;
	int32 top = INT32_MAX;
	int32 right = INT32_MIN;
	int32 bottom = INT32_MIN;
	for (const auto& output : outputs) {
		if (output->LayoutWidth() <= 0 || output->LayoutHeight() <= 0)
			continue;
		left = std::min(left, output->x);
		top = std::min(top, output->y);
		right = std::max(right, output->x + output->LayoutWidth());
		bottom = std::max(bottom, output->y + output->LayoutHeight());
	}
	if (left >= right || top >= bottom)
		return {};
	return {left, top, right - left, bottom - top};
}

// Fills into with picture scaled to its size, each pixel the nearest of the picture's.
void
fillNearest(host::PixelBuffer& into, const Picture& picture)
{
	for (int32 y = 0; y < into.Height(); y++) {
		const uint32_t* source = picture.Row32(int32(int64(y) * picture.Height() / into.Height()));
		uint32_t* destination = into.Row32(y);
		for (int32 x = 0; x < into.Width(); x++)
			destination[x] = source[int64(x) * picture.Width() / into.Width()];
	}
}

} // namespace

bool
wantsWaylandDisplay(const Options& options)
{
	if (writesFilesOnly(options))
		return false;
	if (options.wayland)
		return true;
	// A window handed over by XScreenSaver is an X window whatever else is running.
	if (options.root || !options.windowId.empty())
		return false;
	return variableSet("WAYLAND_DISPLAY");
}

// Shows the frames of a run on one surface, scaled to it; the waits go to the compositor's
// events. The run is held while the surface asks for no frame, which is also how a compositor
// says that it cannot be seen.
class WaylandDisplay::SurfacePresenter : public Presenter {
public:
	// A surface of the display's own connection, shown at the size the run has (a preview).
	SurfacePresenter(WaylandConnection& connection, WaylandSeat& seat,
		std::unique_ptr<WaylandSurface> surface, bool showFrameRate) :
		fConnection(connection),
		fSeat(seat),
		fSurface(std::move(surface)),
		fOverlay(showFrameRate ? std::make_unique<OverlayText>() : nullptr)
	{
		fSeat.Attach(*fSurface);
	}
	// A surface on a connection of its own, run at the size it has; a new size restarts it.
	SurfacePresenter(std::unique_ptr<WaylandConnection> connection,
		std::unique_ptr<WaylandSeat> seat, std::unique_ptr<WaylandSurface> surface,
		bool showFrameRate) :
		fOwnConnection(std::move(connection)),
		fOwnSeat(std::move(seat)),
		fConnection(*fOwnConnection),
		fSeat(*fOwnSeat),
		fRunSize(RunSize{surface->Width(), surface->Height()}),
		fSurface(std::move(surface)),
		fOverlay(showFrameRate ? std::make_unique<OverlayText>() : nullptr)
	{
		fSeat.Attach(*fSurface);
	}
	~SurfacePresenter() override { fSeat.Detach(*fSurface); }

	void Present(const host::PixelBuffer& frame, int32, bigtime_t) override
	{
		if (fOverlay == nullptr) {
			fSurface->Show(frame);
			return;
		}
		fMeter.Frame();
		const std::vector<std::string> lines = fMeter.Lines();
		fSurface->Show(frame, [&](host::PixelBuffer& shown) { fOverlay->Draw(shown, lines); });
	}

	PresenterAnswer Wait(bigtime_t timeout) override
	{
		fConnection.Dispatch(timeout);
		if (fSurface->Ended())
			return PresenterAnswer::End();
		if (fRunSize && fSurface->Configured()) {
			const RunSize now{fSurface->Width(), fSurface->Height()};
			if (now != *fRunSize) {
				fRunSize = now;
				return PresenterAnswer::RestartAt(now);
			}
		}
		return fSurface->WantsFrame() ? PresenterAnswer::Go() : PresenterAnswer::Hold();
	}

	void Finish() override {}

private:
	// Gone last, after the surface on them.
	std::unique_ptr<WaylandConnection> fOwnConnection;
	std::unique_ptr<WaylandSeat> fOwnSeat;
	WaylandConnection& fConnection;
	WaylandSeat& fSeat;
	std::optional<RunSize> fRunSize;
	std::unique_ptr<WaylandSurface> fSurface;
	// For --fps; made here, on the thread that makes the presenters one after another, since
	// finding its font is not safe on several threads at once.
	std::unique_ptr<OverlayText> fOverlay;
	FrameRateMeter fMeter;
};

WaylandDisplay::WaylandDisplay(const Options& options, const QuitRequest& quit) :
	fOptions(options),
	fQuit(quit),
	fSeat(fConnection)
{
	CopyDesktop();
}

WaylandDisplay::~WaylandDisplay() = default;

void
WaylandDisplay::CopyDesktop()
{
	const DesktopArea bounds = layoutBounds(fConnection.Outputs());
	if (bounds.width <= 0 || bounds.height <= 0) {
		fDesktop = paintBuiltInDesktop(kFallbackWidth, kFallbackHeight, windowTitle(fOptions));
		return;
	}
	fDesktop = makePicture(bounds.width, bounds.height);

	std::string unavailable;
	for (const auto& output : fConnection.Outputs()) {
		const DesktopArea area = {output->x - bounds.x, output->y - bounds.y, output->LayoutWidth(),
			output->LayoutHeight()};
		if (area.width <= 0 || area.height <= 0)
			continue;
		std::optional<Picture> copy;
		if (unavailable.empty())
			copy = copyOutput(output->name, &unavailable);
		if (!copy)
			copy = paintBuiltInDesktop(area.width, area.height, windowTitle(fOptions));
		// A copy in pixels of an output of a larger scale is laid out at the layout's size.
		host::PixelBuffer part = fDesktop.Area(area.x, area.y, area.width, area.height);
		fillNearest(part, *copy);
		fOutputs.push_back({output->name, area});
	}
	if (!unavailable.empty())
		std::fprintf(stderr,
			"saverhost: warning: %s; the saver shows the built-in desktop instead\n",
			unavailable.c_str());
}

bool
WaylandDisplay::CoversOutputs() const
{
	return !fOptions.window && !fOutputs.empty();
}

int32
WaylandDisplay::Depth() const
{
	return fOptions.depthGiven ? fOptions.depth : 32;
}

int32
WaylandDisplay::Frames() const
{
	return liveFrames(fOptions);
}

std::vector<DesktopArea>
WaylandDisplay::Areas()
{
	if (!CoversOutputs())
		return LiveScreen::Areas();
	std::vector<DesktopArea> areas;
	for (const PlacedOutput& output : fOutputs)
		areas.push_back(output.area);
	return areas;
}

LiveOutput
WaylandDisplay::OutputFor(const DesktopArea& area, bool)
{
	// Each run's surface is used by its thread alone, on a connection of its own.
	auto connection = std::make_unique<WaylandConnection>(fConnection.Name().c_str());
	auto seat = std::make_unique<WaylandSeat>(*connection);
	const std::string title = windowTitle(fOptions);
	std::unique_ptr<WaylandSurface> surface;
	if (fOptions.window) {
		surface = WaylandSurface::Open(*connection, title, std::max(fDesktop.Width() / 2, 1),
			std::max(fDesktop.Height() / 2, 1), true);
		surface->SetEndOn({true, false, false});
	} else {
		surface = WaylandSurface::CoverOutput(*connection, OutputOf(*connection, area), title);
		surface->SetEndOn({true, true, true});
	}
	const RunSize size = surface->Configured() && surface->Width() > 0 && surface->Height() > 0
		? RunSize{surface->Width(), surface->Height()}
		: RunSize{area.width, area.height};
	return {std::make_unique<SurfacePresenter>(
				std::move(connection), std::move(seat), std::move(surface), fOptions.fps),
		size};
}

WaylandOutput*
WaylandDisplay::OutputOf(WaylandConnection& connection, const DesktopArea& area) const
{
	auto placed = std::find_if(fOutputs.begin(), fOutputs.end(),
		[&](const PlacedOutput& output) { return output.area == area; });
	if (placed == fOutputs.end())
		placed = fOutputs.begin();
	if (placed == fOutputs.end())
		return nullptr;
	for (const auto& output : connection.Outputs())
		if (output->name == placed->name)
			return output.get();
	return nullptr;
}

bool
WaylandDisplay::WaitForChange(bigtime_t timeout)
{
	if (fConnection.Lost())
		return LiveScreen::WaitForChange(timeout);
	fConnection.Dispatch(timeout);
	return false;
}

std::unique_ptr<Presenter>
WaylandDisplay::PreviewOutput(int32 width, int32 height)
{
	return std::make_unique<SurfacePresenter>(fConnection, fSeat,
		WaylandSurface::Open(fConnection, windowTitle(fOptions) + " preview", width, height, false),
		false);
}

void
WaylandDisplay::RunPanel(BWindow* panel, const std::function<Picture()>& render)
{
	// The panel handles its input on its own thread, as a window of the kits does.
	if (panel->IsHidden())
		panel->Show();
	const Picture first = render();
	const std::unique_ptr<WaylandSurface> window = WaylandSurface::Open(
		fConnection, windowTitle(fOptions) + " settings", first.Width(), first.Height(), false);
	fSeat.Attach(*window);
	showPanel(
		*window, panel, render, fQuit, [&] { return window->WantsFrame(); },
		[&] { fConnection.Dispatch(kMaxSleepSlice); });
	fSeat.Detach(*window);
}

} // namespace saverhost

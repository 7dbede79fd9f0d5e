// The outputs copied and laid out, their surfaces' presenters, and outputs that come and go.
#include "display/wayland/WaylandDisplay.h"

#include "pictures/BuiltInDesktop.h"
#include "support/Warning.h"
#include "display/FrameRateMeter.h"
#include "display/wayland/WaylandDesktopGrab.h"
#include "display/OverlayText.h"
#include "display/PanelLoop.h"
#include "run/TickPacer.h"

#include <NearestScale.h>
#include <Window.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <utility>

namespace saverhost {

namespace {

// The desktop of a compositor that names no output size.
constexpr int32 kFallbackWidth = 800;
constexpr int32 kFallbackHeight = 600;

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

// How a new output's copy waits for the output to settle: at most 2 s.
constexpr bigtime_t kSettleInterval = 100000;
constexpr int kSettleTries = 20;

bool
samePicture(const host::PixelBuffer& a, const host::PixelBuffer& b)
{
	if (a.Width() != b.Width() || a.Height() != b.Height())
		return false;
	for (int32 y = 0; y < a.Height(); y++)
		if (!std::equal(a.Row32(y), a.Row32(y) + a.Width(), b.Row32(y)))
			return false;
	return true;
}

// The scale an output's surface is drawn at, and so its copy taken at: its own pixels to its
// layout size where the compositor tells fractional scales, else the integer scale it gives.
double
drawnScale(const WaylandConnection& connection, const WaylandOutput& output)
{
	if (connection.Viewporter() != nullptr && connection.FractionalScales() != nullptr
		&& output.LayoutWidth() > 0 && output.PixelWidth() > 0)
		return double(output.PixelWidth()) / output.LayoutWidth();
	return output.scale;
}

} // namespace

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
	// A surface on a connection of its own, run at the pixels it covers; new ones (a new size,
	// scale or turn of its output) restart it.
	// One that covers the output of that name holds once the output is gone, where the
	// compositor may move it, until its run is ended; when another output goes, it covers its
	// own anew, since the compositor may have moved the other's workspace over it.
	SurfacePresenter(std::unique_ptr<WaylandConnection> connection,
		std::unique_ptr<WaylandSeat> seat, std::unique_ptr<WaylandSurface> surface,
		bool showFrameRate, std::string outputName, std::string title) :
		fOwnConnection(std::move(connection)),
		fOwnSeat(std::move(seat)),
		fConnection(*fOwnConnection),
		fSeat(*fOwnSeat),
		fOutputName(std::move(outputName)),
		fTitle(std::move(title)),
		fOutputsGone(fConnection.OutputsGone()),
		fRunSize(surface->Pixels()),
		fSurface(std::move(surface)),
		fOverlay(showFrameRate ? std::make_unique<OverlayText>() : nullptr)
	{
		fSeat.Attach(*fSurface);
	}
	~SurfacePresenter() override { fSeat.Detach(*fSurface); }

	void Present(const Frame& presented, int32, bigtime_t) override
	{
		const host::PixelBuffer& frame = presented.pixels;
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
		if (!fOutputName.empty()) {
			WaylandOutput* output = OwnOutput();
			if (output == nullptr)
				return PresenterAnswer::Hold();
			if (fConnection.OutputsGone() != fOutputsGone) {
				fOutputsGone = fConnection.OutputsGone();
				CoverAnew(output);
			}
		}
		if (fRunSize && fSurface->Configured()) {
			const PixelSize now = fSurface->Pixels();
			if (now != *fRunSize) {
				fRunSize = now;
				return PresenterAnswer::RestartAt(now);
			}
		}
		return fSurface->WantsFrame() ? PresenterAnswer::Go() : PresenterAnswer::Hold();
	}

	void Finish() override {}

private:
	WaylandOutput* OwnOutput() const
	{
		for (const auto& output : fConnection.Outputs())
			if (output->name == fOutputName)
				return output.get();
		return nullptr;
	}

	void CoverAnew(WaylandOutput* output)
	{
		fSeat.Detach(*fSurface);
		// The old surface goes first, so that the new one is the only one there.
		fSurface.reset();
		fSurface = WaylandSurface::CoverOutput(fConnection, output, fTitle);
		fSurface->SetEndOn({true, true, true});
		fSeat.Attach(*fSurface);
	}

	// Gone last, after the surface on them.
	std::unique_ptr<WaylandConnection> fOwnConnection;
	std::unique_ptr<WaylandSeat> fOwnSeat;
	WaylandConnection& fConnection;
	WaylandSeat& fSeat;
	std::string fOutputName;
	std::string fTitle;
	uint32_t fOutputsGone = 0;
	std::optional<PixelSize> fRunSize;
	std::unique_ptr<WaylandSurface> fSurface;
	// For --fps; made here, on the thread that makes the presenters one after another, since
	// finding its font is not safe on several threads at once.
	std::unique_ptr<OverlayText> fOverlay;
	FrameRateMeter fMeter;
};

WaylandDisplay::WaylandDisplay(DisplaySettings settings, const QuitRequest& quit) :
	fSettings(std::move(settings)),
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
		fDesktop = paintBuiltInDesktop(kFallbackWidth, kFallbackHeight, fSettings.title);
		return;
	}
	fLeft = bounds.x;
	fTop = bounds.y;
	fDesktop = makePicture(bounds.width, bounds.height);
	for (const auto& output : fConnection.Outputs()) {
		const DesktopArea area = {output->x - bounds.x, output->y - bounds.y, output->LayoutWidth(),
			output->LayoutHeight()};
		if (area.width <= 0 || area.height <= 0)
			continue;
		host::PixelBuffer copy = CopyOf(*output, area);
		// A copy in pixels of an output of a larger scale is laid out at the layout's size.
		host::PixelBuffer part = fDesktop.Area(area.x, area.y, area.width, area.height);
		host::scaleNearest(copy, part);
		// Its run is drawn at its own pixels, from the copy that has them all.
		const bool scaled = copy.Width() != area.width || copy.Height() != area.height;
		fOutputs.push_back(
			{output->name, area, scaled ? std::optional(std::move(copy)) : std::nullopt});
	}
	fCovers = fSettings.place != RunPlace::OwnWindow && !fOutputs.empty();
}

host::PixelBuffer
WaylandDisplay::CopyOf(const WaylandOutput& output, const DesktopArea& area)
{
	const double scale = drawnScale(fConnection, output);
	const bool first = fUncopied.empty();
	if (first) {
		if (std::optional<host::PixelBuffer> copy = copyOutput(output.name, scale, &fUncopied))
			return std::move(*copy);
	}
	if (first && !fUncopied.empty())
		warn(fUncopied + "; the saver shows the built-in desktop instead");
	return paintBuiltInDesktop(
		int32(area.width * scale + 0.5), int32(area.height * scale + 0.5), fSettings.title);
}

host::PixelBuffer
WaylandDisplay::SettledCopyOf(const WaylandOutput& output, const DesktopArea& area)
{
	// The desktop paints an output a moment after it comes: the copy is taken once two in a row
	// agree.
	host::PixelBuffer copy = CopyOf(output, area);
	for (int tries = 0; tries < kSettleTries && fUncopied.empty(); tries++) {
		SystemClock().Sleep(kSettleInterval);
		host::PixelBuffer again = CopyOf(output, area);
		const bool settled = samePicture(again, copy);
		copy = std::move(again);
		if (settled)
			break;
	}
	return copy;
}

bool
WaylandDisplay::FollowOutputs()
{
	if (!fCovers)
		return false;
	const auto& outputs = fConnection.Outputs();
	const auto there = [&](const std::string& name) {
		return std::any_of(outputs.begin(), outputs.end(),
			[&](const std::unique_ptr<WaylandOutput>& output) { return output->name == name; });
	};
	const size_t before = fOutputs.size();
	std::erase_if(fOutputs, [&](const PlacedOutput& placed) { return !there(placed.name); });
	// One that comes may take the place of one that went: the area of the one that went ends
	// first.
	if (fOutputs.size() != before)
		return true;

	bool came = false;
	for (const auto& output : outputs) {
		const auto placed = [&](const PlacedOutput& known) { return known.name == output->name; };
		if (!output->Described() || output->name.empty() || output->LayoutWidth() <= 0
			|| output->LayoutHeight() <= 0 || std::any_of(fOutputs.begin(), fOutputs.end(), placed))
			continue;
		const DesktopArea area
			= {output->x - fLeft, output->y - fTop, output->LayoutWidth(), output->LayoutHeight()};
		fOutputs.push_back({output->name, area, SettledCopyOf(*output, area)});
		came = true;
	}
	return came;
}

std::vector<DesktopArea>
WaylandDisplay::Areas()
{
	if (!fCovers)
		return LiveDisplay::Areas();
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
	const std::string title = fSettings.title;
	std::unique_ptr<WaylandSurface> surface;
	std::string outputName;
	if (fSettings.place == RunPlace::OwnWindow) {
		surface = WaylandSurface::Open(*connection, title, std::max(fDesktop.Width() / 2, 1),
			std::max(fDesktop.Height() / 2, 1), true);
		surface->SetEndOn({true, false, false});
	} else {
		WaylandOutput* output = OutputOf(*connection, area);
		if (output != nullptr)
			outputName = output->name;
		surface = WaylandSurface::CoverOutput(*connection, output, title);
		surface->SetEndOn({true, true, true});
	}
	const PixelSize size = surface->Configured() && surface->Width() > 0 && surface->Height() > 0
		? surface->Pixels()
		: PixelSize{area.width, area.height};
	std::optional<host::PixelBuffer> shown;
	if (const PlacedOutput* placed = PlacedAt(area); placed != nullptr && placed->shown)
		shown = copyPicture(*placed->shown);
	return {std::make_unique<SurfacePresenter>(std::move(connection), std::move(seat),
				std::move(surface), fSettings.fps, std::move(outputName), title),
		size, std::move(shown)};
}

WaylandOutput*
WaylandDisplay::OutputOf(WaylandConnection& connection, const DesktopArea& area) const
{
	const PlacedOutput* placed = PlacedAt(area);
	if (placed == nullptr && !fOutputs.empty())
		placed = &fOutputs.front();
	if (placed == nullptr)
		return nullptr;
	for (const auto& output : connection.Outputs())
		if (output->name == placed->name)
			return output.get();
	return nullptr;
}

const WaylandDisplay::PlacedOutput*
WaylandDisplay::PlacedAt(const DesktopArea& area) const
{
	const auto placed = std::find_if(fOutputs.begin(), fOutputs.end(),
		[&](const PlacedOutput& output) { return output.area == area; });
	return placed != fOutputs.end() ? &*placed : nullptr;
}

bool
WaylandDisplay::WaitForChange(bigtime_t timeout)
{
	if (fConnection.Lost())
		return LiveDisplay::WaitForChange(timeout);
	fConnection.Dispatch(timeout);
	return FollowOutputs();
}

std::unique_ptr<Presenter>
WaylandDisplay::PreviewOutput(int32 width, int32 height)
{
	return std::make_unique<SurfacePresenter>(fConnection, fSeat,
		WaylandSurface::Open(fConnection, fSettings.title + " preview", width, height, false),
		false);
}

void
WaylandDisplay::RunPanel(BWindow* panel, const std::function<host::PixelBuffer()>& render)
{
	// The panel handles its input on its own thread, as a window of the kits does.
	if (panel->IsHidden())
		panel->Show();
	const host::PixelBuffer first = render();
	const std::unique_ptr<WaylandSurface> window = WaylandSurface::Open(
		fConnection, fSettings.title + " settings", first.Width(), first.Height(), false);
	fSeat.Attach(*window);
	showPanel(
		*window, panel, render, fQuit, [&] { return window->WantsFrame(); },
		[&] { fConnection.Dispatch(kMaxSleepSlice); });
	fSeat.Detach(*window);
}

} // namespace saverhost

#include "WaylandDisplay.h"

#include "BuiltInDesktop.h"
#include "DefaultAddOn.h"
#include "Failure.h"
#include "OutputCopy.h"
#include "TickPacer.h"

#include <Window.h>

#include <WindowCanvas.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace saverhost {

namespace {

// The desktop of a compositor that names no output size.
constexpr int32 kFallbackWidth = 800;
constexpr int32 kFallbackHeight = 600;

std::string
addOnName(const Options& options)
{
	return addOnOrDefault(options.addOn).filename().string();
}

bool
variableSet(const char* name)
{
	const char* value = std::getenv(name);
	return value != nullptr && *value != '\0';
}

BMessage
messageOf(const WaylandInput& input)
{
	using Kind = WaylandInput::Kind;
	const BPoint where(input.x, input.y);
	switch (input.kind) {
		case Kind::MouseDown:
			return host::mouseMessage(B_MOUSE_DOWN, where, input.buttons);
		case Kind::MouseUp:
			return host::mouseMessage(B_MOUSE_UP, where, input.buttons);
		case Kind::MouseMoved:
			return host::mouseMessage(B_MOUSE_MOVED, where, input.buttons);
		case Kind::KeyDown:
			return host::keyMessage(B_KEY_DOWN, input.bytes.c_str(), input.key);
		case Kind::KeyUp:
			return host::keyMessage(B_KEY_UP, input.bytes.c_str(), input.key);
	}
	return BMessage();
}

} // namespace

bool
wantsWaylandDisplay(const Options& options)
{
	const bool writesFiles = !options.out.empty() || !options.framesDir.empty()
		|| (options.command == Command::Config && !options.settings.empty());
	if (options.command == Command::Settings || writesFiles)
		return false;
	if (options.wayland)
		return true;
	// A window handed over by XScreenSaver is an X window whatever else is running.
	if (options.root || !options.windowId.empty())
		return false;
	return variableSet("WAYLAND_DISPLAY");
}

// Shows the frames of a run on its surfaces, each frame scaled to each; the waits go to the
// compositor's events. The run is held while no surface asks for a frame, which is also how a
// compositor says that nothing of them can be seen.
class WaylandDisplay::SurfacePresenter : public Presenter {
public:
	SurfacePresenter(WaylandConnection& connection, WaylandSeat& seat,
		std::vector<std::unique_ptr<WaylandSurface>> surfaces) :
		fConnection(connection),
		fSeat(seat),
		fSurfaces(std::move(surfaces))
	{
	}
	~SurfacePresenter() override
	{
		for (const auto& surface : fSurfaces)
			fSeat.Detach(*surface);
	}

	void Present(const RgbFrame& frame, int32, bigtime_t) override
	{
		for (const auto& surface : fSurfaces)
			surface->Show(frame);
	}

	PresenterAnswer Wait(bigtime_t timeout) override
	{
		fConnection.Dispatch(timeout);
		bool wanted = false;
		for (const auto& surface : fSurfaces) {
			if (surface->Ended())
				return PresenterAnswer::End();
			wanted = wanted || surface->WantsFrame();
		}
		return wanted ? PresenterAnswer::Go() : PresenterAnswer::Hold();
	}

	void Finish() override {}

private:
	WaylandConnection& fConnection;
	WaylandSeat& fSeat;
	std::vector<std::unique_ptr<WaylandSurface>> fSurfaces;
};

WaylandDisplay::WaylandDisplay(const Options& options, const QuitRequest& quit) :
	fOptions(options),
	fQuit(quit),
	fSeat(fConnection)
{
	CopyDesktops();
}

WaylandDisplay::~WaylandDisplay() = default;

void
WaylandDisplay::CopyDesktops()
{
	std::string unavailable;
	for (const auto& output : fConnection.Outputs()) {
		std::optional<Picture> copy;
		if (unavailable.empty())
			copy = copyOutput(output->name, &unavailable);
		if (!copy) {
			const int32 width = output->width > 0 ? output->width : kFallbackWidth;
			const int32 height = output->height > 0 ? output->height : kFallbackHeight;
			copy = paintBuiltInDesktop(width, height, addOnName(fOptions));
		}
		fDesktops.push_back(std::move(*copy));
	}
	if (fDesktops.empty())
		fDesktops.push_back(
			paintBuiltInDesktop(kFallbackWidth, kFallbackHeight, addOnName(fOptions)));
	if (!unavailable.empty())
		std::fprintf(stderr,
			"saverhost: warning: %s; the saver shows the built-in desktop instead\n",
			unavailable.c_str());
}

int32
WaylandDisplay::Depth() const
{
	return fOptions.depthGiven ? fOptions.depth : 32;
}

int32
WaylandDisplay::Frames() const
{
	return fOptions.framesGiven ? fOptions.frames : INT32_MAX;
}

std::unique_ptr<Presenter>
WaylandDisplay::Show(std::vector<std::unique_ptr<WaylandSurface>> surfaces)
{
	for (const auto& surface : surfaces)
		fSeat.Attach(*surface);
	return std::make_unique<SurfacePresenter>(fConnection, fSeat, std::move(surfaces));
}

std::unique_ptr<Presenter>
WaylandDisplay::SaverOutput()
{
	const std::string title = addOnName(fOptions);
	std::vector<std::unique_ptr<WaylandSurface>> surfaces;
	if (fOptions.window) {
		const Picture& desktop = Desktop();
		surfaces.push_back(WaylandSurface::Open(fConnection, title,
			std::max(desktop.Width() / 2, 1), std::max(desktop.Height() / 2, 1), true));
		surfaces.back()->SetEndOn({true, false, false});
	} else if (fConnection.Outputs().empty()) {
		surfaces.push_back(WaylandSurface::CoverOutput(fConnection, nullptr, title));
	} else {
		for (const auto& output : fConnection.Outputs())
			surfaces.push_back(WaylandSurface::CoverOutput(fConnection, output.get(), title));
	}
	if (!fOptions.window)
		for (const auto& surface : surfaces)
			surface->SetEndOn({true, true, true});
	return Show(std::move(surfaces));
}

std::unique_ptr<Presenter>
WaylandDisplay::PreviewOutput(int32 width, int32 height)
{
	std::vector<std::unique_ptr<WaylandSurface>> surfaces;
	surfaces.push_back(
		WaylandSurface::Open(fConnection, addOnName(fOptions) + " preview", width, height, false));
	return Show(std::move(surfaces));
}

void
WaylandDisplay::RunPanel(BWindow* panel, const std::function<Picture()>& render)
{
	// The panel handles its input on its own thread, as a window of the kits does.
	if (panel->IsHidden())
		panel->Show();
	Picture picture = render();
	const std::unique_ptr<WaylandSurface> window = WaylandSurface::Open(
		fConnection, addOnName(fOptions) + " settings", picture.Width(), picture.Height(), false);
	bool changed = true;
	window->SetInputHandler([&](const WaylandInput& input) {
		// Keys reach the panel only with their text, which this display does not read.
		if (input.bytes.empty()
			&& (input.kind == WaylandInput::Kind::KeyDown
				|| input.kind == WaylandInput::Kind::KeyUp))
			return;
		BMessage message = messageOf(input);
		panel->PostMessage(&message);
		changed = true;
	});
	fSeat.Attach(*window);
	while (!window->Ended() && !fQuit.Requested()) {
		if (changed && window->WantsFrame()) {
			changed = false;
			picture = render();
			window->Show(picture.Frame());
		}
		fConnection.Dispatch(kMaxSleepSlice);
	}
	fSeat.Detach(*window);
}

} // namespace saverhost

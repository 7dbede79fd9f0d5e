// A Wayland compositor as the program's screen: the outputs' desktop and surfaces for runs.
#ifndef SAVERHOST_WAYLAND_DISPLAY_H
#define SAVERHOST_WAYLAND_DISPLAY_H

#include "display/DisplaySettings.h"
#include "run/LiveDisplay.h"
#include "pictures/Rgb32.h"
#include "run/Presenter.h"
#include "run/QuitRequest.h"
#include "display/wayland/WaylandConnection.h"
#include "display/wayland/WaylandSeat.h"
#include "display/wayland/WaylandSurface.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BWindow;

namespace saverhost {

// A Wayland compositor as the host program's screen: what each output showed, copied once when
// the display is opened and before anything of ours covers it and laid out as the compositor
// places the outputs, and the surfaces that show a run or a panel. A full run has an area for
// each output (or the one window of RunPlace::OwnWindow), shown by a surface on a connection of its own, so
// that each runner's thread handles its own compositor events. The presenters spend the runner's waits on those
// events and answer End when a surface is closed, the compositor goes, or a person's input
// ends the run there.
class WaylandDisplay : public LiveDisplay {
public:
	// Connects to the compositor WAYLAND_DISPLAY names; throws Failure when it cannot.
	WaylandDisplay(DisplaySettings settings, const QuitRequest& quit);
	~WaylandDisplay() override;
	WaylandDisplay(const WaylandDisplay&) = delete;
	WaylandDisplay& operator=(const WaylandDisplay&) = delete;

	// What the outputs showed, side by side as the compositor lays them out.
	const host::PixelBuffer& Desktop() const override { return fDesktop; }
	// The depth asked for, else 32: the compositor takes 32-bit pixels.
	int32 Depth() const override { return fSettings.depth.value_or(32); }
	int32 Frames() const override { return fSettings.frames; }

	// One area for each output (RunPlace::OwnWindow: the one window's).
	std::vector<DesktopArea> Areas() override;
	PixelSize ScreenSize() override { return {fDesktop.Width(), fDesktop.Height()}; }
	// A surface covering the area's output, or the one window (RunPlace::OwnWindow), on a connection of
	// its own; the run follows the size the compositor gives it.
	LiveOutput OutputFor(const DesktopArea& area, bool first) override;
	// Handles this connection's events meanwhile and follows the outputs: one that goes loses its
	// area, one that comes is copied as it shows once settled, before anything covers it.
	bool WaitForChange(bigtime_t timeout) override;
	// A window of the preview's size for a preview run.
	std::unique_ptr<Presenter> PreviewOutput(int32 width, int32 height) override;

	// Shows a panel window of the kits in a window of its size until that is closed or a quit
	// is requested: the person's pointer goes to the panel, and render gives its pixels after
	// every change.
	void RunPanel(BWindow* panel, const std::function<host::PixelBuffer()>& render) override;

private:
	class SurfacePresenter;

	struct PlacedOutput {
		std::string name;
		DesktopArea area; // in the desktop picture, or beyond it for one that came later
		// What it showed at its own pixels, where the desktop picture has fewer (a scale above
		// 1), or what one that came later showed.
		std::optional<host::PixelBuffer> shown;
	};

	void CopyDesktop();
	// Copies the output as it shows, at the pixels it has at the scale its run is drawn at; the
	// built-in desktop where it cannot be copied.
	host::PixelBuffer CopyOf(const WaylandOutput& output, const DesktopArea& area);
	// The same, once the output shows the same twice in a row, for an output that has just come.
	host::PixelBuffer SettledCopyOf(const WaylandOutput& output, const DesktopArea& area);
	// Drops the outputs that went, else places those that came; whether any did.
	bool FollowOutputs();
	const PlacedOutput* PlacedAt(const DesktopArea& area) const;
	// The area's output as connection knows it; nullptr where it places none.
	WaylandOutput* OutputOf(WaylandConnection& connection, const DesktopArea& area) const;

	const DisplaySettings fSettings;
	const QuitRequest& fQuit;
	WaylandConnection fConnection;
	WaylandSeat fSeat;
	std::vector<PlacedOutput> fOutputs;
	bool fCovers = false;
	// The layout's top left, which the desktop picture's starts at.
	int32 fLeft = 0;
	int32 fTop = 0;
	// Why the outputs cannot be copied, once that is known.
	std::string fUncopied;
	host::PixelBuffer fDesktop;
};

} // namespace saverhost

#endif

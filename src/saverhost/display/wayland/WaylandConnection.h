// A connection to a Wayland compositor, its globals and its outputs as it describes them.
#ifndef SAVERHOST_WAYLAND_CONNECTION_H
#define SAVERHOST_WAYLAND_CONNECTION_H

#include <SupportDefs.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
struct xdg_wm_base;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace saverhost {

// A monitor of the compositor, as it describes it.
struct WaylandOutput {
	wl_output* output = nullptr;
	zxdg_output_v1* xdgOutput = nullptr;
	uint32_t globalName = 0;
	std::string name; // such as "HEADLESS-1" or "DP-2"; empty if the compositor gives none
	int32 width = 0;  // the current mode, in pixels
	int32 height = 0;
	int32 scale = 1;
	int32 transform = 0; // WL_OUTPUT_TRANSFORM_*: how the mode is turned on the desk
	// Where it sits in the compositor's layout, in the layout's units; 0 x 0 when not told.
	int32 x = 0;
	int32 y = 0;
	int32 logicalWidth = 0;
	int32 logicalHeight = 0;
	// The compositor has told all of the above: wl_output's done, and xdg_output's.
	bool outputDone = false;
	bool xdgDone = false;

	bool Described() const { return outputDone && (xdgOutput == nullptr || xdgDone); }

	// The layout's size of the output: as told, else its pixels at its scale.
	int32 LayoutWidth() const { return logicalWidth > 0 ? logicalWidth : width / scale; }
	int32 LayoutHeight() const { return logicalHeight > 0 ? logicalHeight : height / scale; }
	// The mode as it lies on the desk: a quarter turn swaps its sides.
	bool Turned() const { return (transform & 1) != 0; }
	int32 PixelWidth() const { return Turned() ? height : width; }
	int32 PixelHeight() const { return Turned() ? width : height; }
};

// One connection to a Wayland compositor and the globals the display uses: the compositor,
// shared memory, the desktop shell, the seat and the outputs. Opening fails with a Failure
// that names the display and what is missing.
class WaylandConnection {
public:
	// name: the socket, as WAYLAND_DISPLAY gives it; nullptr: WAYLAND_DISPLAY's.
	explicit WaylandConnection(const char* name = nullptr);
	~WaylandConnection();
	WaylandConnection(const WaylandConnection&) = delete;
	WaylandConnection& operator=(const WaylandConnection&) = delete;

	wl_display* Display() const { return fDisplay; }
	wl_compositor* Compositor() const { return fCompositor; }
	wl_shm* Shm() const { return fShm; }
	xdg_wm_base* Shell() const { return fShell; }
	// What a surface needs to be drawn at a fractional scale; nullptr where not offered.
	wp_viewporter* Viewporter() const { return fViewporter; }
	wp_fractional_scale_manager_v1* FractionalScales() const { return fFractionalScales; }
	wl_seat* Seat() const { return fSeat; }
	// What the seat has now (WL_SEAT_CAPABILITY_POINTER, _KEYBOARD), and who hears of changes.
	uint32_t SeatCapabilities() const { return fSeatCapabilities; }
	void SetSeatListener(std::function<void(uint32_t capabilities)> listener);
	// The outputs there are now: those that come later are added as they come, and those that
	// go are removed, with whatever pointed at them.
	const std::vector<std::unique_ptr<WaylandOutput>>& Outputs() const { return fOutputs; }
	// How many outputs have gone since the connection was opened.
	uint32_t OutputsGone() const { return fOutputsGone; }
	const std::string& Name() const { return fName; }

	// Sends what is queued, then handles what arrives within timeout microseconds (or what has
	// already arrived). Nothing more happens once the connection is lost.
	void Dispatch(bigtime_t timeout);
	// Waits until the compositor has handled every request sent so far.
	void Roundtrip();
	// The compositor went away or closed the connection for a protocol error.
	bool Lost() const { return fLost; }

private:
	static void HandleGlobal(
		void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
	static void HandleGlobalRemove(void* data, wl_registry* registry, uint32_t name);
	static void HandleSeatCapabilities(void* data, wl_seat* seat, uint32_t capabilities);
	void AddOutput(uint32_t name, uint32_t version);
	void DescribeOutput(WaylandOutput& output);
	static void ReleaseOutput(WaylandOutput& output);
	void NoteLoss();
	void Close();

	wl_display* fDisplay = nullptr;
	wl_registry* fRegistry = nullptr;
	wl_compositor* fCompositor = nullptr;
	wl_shm* fShm = nullptr;
	xdg_wm_base* fShell = nullptr;
	wp_viewporter* fViewporter = nullptr;
	wp_fractional_scale_manager_v1* fFractionalScales = nullptr;
	wl_seat* fSeat = nullptr;
	uint32_t fSeatCapabilities = 0;
	std::function<void(uint32_t)> fSeatListener;
	zxdg_output_manager_v1* fOutputManager = nullptr;
	std::vector<std::unique_ptr<WaylandOutput>> fOutputs;
	uint32_t fOutputsGone = 0;
	std::string fName;
	bool fLost = false;
};

} // namespace saverhost

#endif

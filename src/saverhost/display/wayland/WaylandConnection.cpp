// The registry's globals bound at the versions we need, the outputs followed, events polled.
#include "display/wayland/WaylandConnection.h"

#include "support/DisplayGone.h"
#include "support/Failure.h"

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace saverhost {

namespace {

// The versions the display is written for; a compositor that offers less gets what it offers.
constexpr uint32_t kCompositorVersion = 4; // damage in buffer coordinates
constexpr uint32_t kShellVersion = 2;
constexpr uint32_t kSeatVersion = 5;
constexpr uint32_t kOutputVersion = 4; // the output's name
// From version 3 on a compositor need not send xdg_output's own done, which Described() waits for,
// so raising this means changing that too.
constexpr uint32_t kOutputManagerVersion = 2;

template <typename Proxy>
Proxy*
bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
	uint32_t wanted)
{
	// Binding above the offered version is a protocol error that ends the connection: offered 3
	// and wanted 4 binds 3. The cast is unchecked, so Proxy must match interface.
	return static_cast<Proxy*>(
		wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

void
handleShellPing(void*, xdg_wm_base* shell, uint32_t serial)
{
	// The answer must carry the ping's serial. It is sent only while events are dispatched, so a
	// long pause in dispatching can make the program look hung to the compositor.
	xdg_wm_base_pong(shell, serial);
}

const xdg_wm_base_listener kShellListener = {handleShellPing};

// libwayland aborts on an event whose listener entry is null, so even an unused event needs a
// function.
void
ignoreSeatName(void*, wl_seat*, const char*)
{
}

WaylandOutput&
outputOf(void* data)
{
	// The data is the address given in AddOutput and DescribeOutput. It stays valid as fOutputs
	// grows, because the vector holds pointers to the outputs.
	return *static_cast<WaylandOutput*>(data);
}

void
handleOutputGeometry(void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t,
	const char*, const char*, int32_t transform)
{
	outputOf(data).transform = transform;
}

void
handleOutputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t)
{
	// A compositor may list modes that are not in use; only the current one gives the size.
	if ((flags & WL_OUTPUT_MODE_CURRENT) == 0)
		return;
	outputOf(data).width = width;
	outputOf(data).height = height;
}

void
handleOutputDone(void* data, wl_output*)
{
	outputOf(data).outputDone = true;
}

void
handleOutputScale(void* data, wl_output*, int32_t factor)
{
	// LayoutWidth() and LayoutHeight() divide by the scale, so it must not fall below 1.
	outputOf(data).scale = std::max(factor, 1);
}

void
handleOutputName(void* data, wl_output*, const char* name)
{
	outputOf(data).name = name;
}

void
handleOutputDescription(void*, wl_output*, const char*)
{
}

// The entries must stand in the order of the protocol's events, since libwayland picks them by
// position.
const wl_output_listener kOutputListener = {handleOutputGeometry, handleOutputMode,
	handleOutputDone, handleOutputScale, handleOutputName, handleOutputDescription};

void
handleXdgPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y)
{
	outputOf(data).x = x;
	outputOf(data).y = y;
}

void
handleXdgSize(void* data, zxdg_output_v1*, int32_t width, int32_t height)
{
	outputOf(data).logicalWidth = width;
	outputOf(data).logicalHeight = height;
}

void
handleXdgDone(void* data, zxdg_output_v1*)
{
	outputOf(data).xdgDone = true;
}

// An output of version 4 names itself; older ones are named here.
void
handleXdgName(void* data, zxdg_output_v1*, const char* name)
{
	if (outputOf(data).name.empty())
		outputOf(data).name = name;
}

void
handleXdgDescription(void*, zxdg_output_v1*, const char*)
{
}

const zxdg_output_v1_listener kXdgOutputListener
	= {handleXdgPosition, handleXdgSize, handleXdgDone, handleXdgName, handleXdgDescription};

} // namespace

WaylandConnection::WaylandConnection(const char* name)
{
	// This lookup only finds a name for messages; wl_display_connect gets the caller's name and
	// does its own lookup on nullptr.
	const char* socket = name != nullptr ? name : std::getenv("WAYLAND_DISPLAY");
	fName = socket != nullptr && *socket != '\0' ? socket : "wayland-0";
	fDisplay = wl_display_connect(name);
	if (fDisplay == nullptr)
		throw Failure(
			"cannot connect to the Wayland display '" + fName + "': " + systemError(errno));

	static const wl_registry_listener registryListener = {HandleGlobal, HandleGlobalRemove};
	fRegistry = wl_display_get_registry(fDisplay);
	wl_registry_add_listener(fRegistry, &registryListener, this);
	// The first round trip lists the globals, the second brings the outputs' descriptions.
	Roundtrip();
	// Outputs announced before the output manager could not be described in AddOutput. Those that
	// were are skipped by DescribeOutput.
	for (const auto& output : fOutputs)
		DescribeOutput(*output);
	Roundtrip();

	std::string missing;
	if (fCompositor == nullptr)
		missing = "wl_compositor";
	else if (fShm == nullptr)
		missing = "wl_shm";
	else if (fShell == nullptr)
		missing = "xdg_wm_base";
	// A lost connection can leave globals unbound, so the loss replaces whatever they suggest is
	// missing.
	if (fLost)
		missing = "a working connection";
	if (!missing.empty()) {
		const std::string message = "the Wayland display '" + fName + "' offers no " + missing;
		// The destructor does not run when the constructor throws, so the proxies and the
		// connection are given up here.
		Close();
		throw Failure(message);
	}
}

WaylandConnection::~WaylandConnection()
{
	Close();
}

void
WaylandConnection::Close()
{
	// This makes a second call harmless, as fDisplay is set to nullptr at the end.
	if (fDisplay == nullptr)
		return;
	// Every proxy has to be destroyed before wl_display_disconnect, which frees the display they
	// belong to.
	for (const auto& output : fOutputs)
		ReleaseOutput(*output);
	fOutputs.clear();
	if (fOutputManager != nullptr)
		zxdg_output_manager_v1_destroy(fOutputManager);
	if (fSeat != nullptr) {
		// The release request tells the compositor that the seat is no longer used; an older seat
		// does not know it, so only the proxy here is destroyed.
		if (wl_seat_get_version(fSeat) >= WL_SEAT_RELEASE_SINCE_VERSION)
			wl_seat_release(fSeat);
		else
			wl_seat_destroy(fSeat);
	}
	if (fFractionalScales != nullptr)
		wp_fractional_scale_manager_v1_destroy(fFractionalScales);
	if (fViewporter != nullptr)
		wp_viewporter_destroy(fViewporter);
	if (fShell != nullptr)
		xdg_wm_base_destroy(fShell);
	if (fShm != nullptr)
		wl_shm_destroy(fShm);
	if (fCompositor != nullptr)
		wl_compositor_destroy(fCompositor);
	if (fRegistry != nullptr)
		wl_registry_destroy(fRegistry);
	// Disconnecting does not send queued requests, so the releases above are flushed first.
	wl_display_flush(fDisplay);
	wl_display_disconnect(fDisplay);
	fDisplay = nullptr;
}

void
WaylandConnection::HandleGlobal(
	void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
	auto& self = *static_cast<WaylandConnection*>(data);
	// The null checks keep the first global of each kind and ignore repeats; outputs alone are
	// collected without limit.
	if (std::strcmp(interface, wl_compositor_interface.name) == 0 && self.fCompositor == nullptr) {
		self.fCompositor = bind<wl_compositor>(
			registry, name, &wl_compositor_interface, version, kCompositorVersion);
	} else if (std::strcmp(interface, wl_shm_interface.name) == 0 && self.fShm == nullptr) {
		self.fShm = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
	} else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0 && self.fShell == nullptr) {
		self.fShell
			= bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, kShellVersion);
		xdg_wm_base_add_listener(self.fShell, &kShellListener, nullptr);
	} else if (std::strcmp(interface, wl_seat_interface.name) == 0 && self.fSeat == nullptr) {
		self.fSeat = bind<wl_seat>(registry, name, &wl_seat_interface, version, kSeatVersion);
		// The seat says what it has at once; whoever handles input comes later.
		static const wl_seat_listener seatListener = {HandleSeatCapabilities, ignoreSeatName};
		wl_seat_add_listener(self.fSeat, &seatListener, &self);
	} else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0
		&& self.fOutputManager == nullptr) {
		self.fOutputManager = bind<zxdg_output_manager_v1>(
			registry, name, &zxdg_output_manager_v1_interface, version, kOutputManagerVersion);
	} else if (std::strcmp(interface, wp_viewporter_interface.name) == 0
		&& self.fViewporter == nullptr) {
		self.fViewporter
			= bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
	} else if (std::strcmp(interface, wp_fractional_scale_manager_v1_interface.name) == 0
		&& self.fFractionalScales == nullptr) {
		self.fFractionalScales = bind<wp_fractional_scale_manager_v1>(
			registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
	} else if (std::strcmp(interface, wl_output_interface.name) == 0) {
		self.AddOutput(name, version);
	}
}

void
WaylandConnection::HandleGlobalRemove(void* data, wl_registry*, uint32_t name)
{
	auto& self = *static_cast<WaylandConnection*>(data);
	// Any global's removal arrives here, and a name that belongs to no output matches nothing. The
	// proxies are released before the WaylandOutput is freed, as their listeners point at it.
	std::erase_if(self.fOutputs, [&](const std::unique_ptr<WaylandOutput>& output) {
		if (output->globalName != name)
			return false;
		ReleaseOutput(*output);
		// When one output goes and another comes, the number of outputs is unchanged, but this
		// count still shows that one went.
		self.fOutputsGone++;
		return true;
	});
}

void
WaylandConnection::ReleaseOutput(WaylandOutput& output)
{
	// The xdg_output was made from the wl_output, so it goes first.
	if (output.xdgOutput != nullptr)
		zxdg_output_v1_destroy(output.xdgOutput);
	if (wl_output_get_version(output.output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
		wl_output_release(output.output);
	else
		wl_output_destroy(output.output);
}

void
WaylandConnection::HandleSeatCapabilities(void* data, wl_seat*, uint32_t capabilities)
{
	auto& self = *static_cast<WaylandConnection*>(data);
	// Kept even without a listener, because the first capabilities can arrive during the
	// constructor's round trips, before one can be set.
	self.fSeatCapabilities = capabilities;
	if (self.fSeatListener)
		self.fSeatListener(capabilities);
}

// The listener is not called with the present capabilities; a caller reads those from
// SeatCapabilities(). An empty function ends the calls, which is needed before anything the
// listener captured goes away.
void
WaylandConnection::SetSeatListener(std::function<void(uint32_t capabilities)> listener)
{
	fSeatListener = std::move(listener);
}

void
WaylandConnection::AddOutput(uint32_t name, uint32_t version)
{
	auto output = std::make_unique<WaylandOutput>();
	output->globalName = name;
	output->output
		= bind<wl_output>(fRegistry, name, &wl_output_interface, version, kOutputVersion);
	// The listener gets the address of the WaylandOutput itself, which moving the unique_ptr into
	// fOutputs does not change.
	wl_output_add_listener(output->output, &kOutputListener, output.get());
	// Outputs of version 1 send no done.
	output->outputDone = wl_output_get_version(output->output) < WL_OUTPUT_DONE_SINCE_VERSION;
	// One that comes once the manager is bound is described at once; the first ones are
	// described after the first round trip, when the manager may be bound too.
	DescribeOutput(*output);
	fOutputs.push_back(std::move(output));
}

void
WaylandConnection::DescribeOutput(WaylandOutput& output)
{
	// Without a manager the output keeps a null xdgOutput, and Described() then asks only for
	// wl_output's done. The second test keeps an output from being described twice.
	if (fOutputManager == nullptr || output.xdgOutput != nullptr)
		return;
	output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(fOutputManager, output.output);
	zxdg_output_v1_add_listener(output.xdgOutput, &kXdgOutputListener, &output);
}

void
WaylandConnection::Roundtrip()
{
	// Event handlers run inside this call, so globals and outputs may change before it returns.
	if (!fLost && wl_display_roundtrip(fDisplay) < 0)
		NoteLoss();
}

void
WaylandConnection::Dispatch(bigtime_t timeout)
{
	if (fLost)
		return;
	// Events already queued are handled first; otherwise poll could wait although there is work to
	// do.
	if (wl_display_dispatch_pending(fDisplay) < 0)
		return NoteLoss();
	// prepare_read refuses while events are queued, so they are dispatched until it succeeds. From
	// then on each path must either read or cancel.
	while (wl_display_prepare_read(fDisplay) != 0)
		if (wl_display_dispatch_pending(fDisplay) < 0)
			return NoteLoss();
	// EAGAIN only means the socket is full: the rest stays queued for a later flush and the
	// connection is still good.
	if (wl_display_flush(fDisplay) < 0 && errno != EAGAIN) {
		wl_display_cancel_read(fDisplay);
		return NoteLoss();
	}
	pollfd connection = {wl_display_get_fd(fDisplay), POLLIN, 0};
	// poll's timeout is in milliseconds; round up so that a short wait still waits.
	const bigtime_t milliseconds = (std::clamp<bigtime_t>(timeout, 0, INT32_MAX) + 999) / 1000;
	// A timeout of 16667 microseconds becomes 17 milliseconds and 1 becomes 1, while 0 or less
	// only looks without waiting.
	const int ready = poll(&connection, 1, int(milliseconds));
	// A closed connection also makes the descriptor ready, and the read then reports the loss. A
	// timeout or an interrupting signal ends in the cancel.
	if (ready > 0) {
		if (wl_display_read_events(fDisplay) < 0)
			return NoteLoss();
	} else {
		wl_display_cancel_read(fDisplay);
	}
	// wl_display_read_events only queues what it read; the handlers run here.
	if (wl_display_dispatch_pending(fDisplay) < 0)
		NoteLoss();
}

void
WaylandConnection::NoteLoss()
{
	// From here on Dispatch and Roundtrip return without touching the display, so loops that call
	// them must check Lost().
	fLost = true;
	// A protocol error is the program's own; any other loss is the compositor going, which
	// every connection of the run notices and the first says.
	if (wl_display_get_error(fDisplay) != EPROTO)
		sayDisplayGone(("the Wayland compositor " + fName).c_str());
}

} // namespace saverhost

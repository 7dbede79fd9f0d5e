// xdg-shell surfaces: configuration awaited, frames scaled into buffers, callbacks and scales.
#include "display/wayland/WaylandSurface.h"

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace saverhost {

namespace {

// How long a surface waits for the compositor's first configuration before it gives up.
constexpr bigtime_t kConfigureTimeout = 5000000;
// The wait counts slices, not measured time: 5000000 / 50000 gives at most 100 rounds of Dispatch,
// even if some return early.
constexpr bigtime_t kConfigureSlice = 50000;
// The fractional-scale protocol counts scales in 120ths.
constexpr int32 kWholeScale = 120;

// Maps a coordinate from a span of `from` units onto one of `to` units, kept within 0 and to - 1.
// From 1280 to 640, 1000 becomes 500, and 1300, past the edge, gives 650 and is held at 639.
int32
scaled(int32 value, int32 from, int32 to)
{
	// An unknown source span leaves the value as it is and avoids dividing by zero.
	if (from <= 0)
		return value;
	// The product is taken in 64 bits, since two large int32 values would overflow; the inner max
	// keeps the upper bound from falling below the lower one when `to` is 0.
	return int32(std::clamp<int64>(int64(value) * to / from, 0, std::max(to - 1, 0)));
}

// Picks the nearest frame pixel for every buffer pixel.
void
scaleInto(const host::PixelBuffer& frame, ShmBuffer& buffer)
{
	const int32 width = buffer.Width();
	const int32 height = buffer.Height();
	if (frame.Width() == width && frame.Height() == height) {
		for (int32 y = 0; y < height; y++)
			std::copy(frame.Row32(y), frame.Row32(y) + width, buffer.Row(y));
		return;
	}
	// The source column of each x is the same in every row, so the divisions are done once. A
	// frame 3 wide in a buffer 6 wide gives 0, 0, 1, 1, 2, 2; as x stays below width, the index
	// stays below the frame's width.
	std::vector<int32> columns(static_cast<size_t>(width));
	for (int32 x = 0; x < width; x++)
		columns[size_t(x)] = int32(int64(x) * frame.Width() / width);
	for (int32 y = 0; y < height; y++) {
		const uint32_t* source = frame.Row32(int32(int64(y) * frame.Height() / height));
		uint32_t* destination = buffer.Row(y);
		for (int32 x = 0; x < width; x++)
			destination[x] = source[columns[size_t(x)]];
	}
}

// libwayland aborts if an event arrives whose listener entry is null, so events of no interest
// here still need a function.
void
ignoreConfigureBounds(void*, xdg_toplevel*, int32_t, int32_t)
{
}

void
ignoreCapabilities(void*, xdg_toplevel*, wl_array*)
{
}

} // namespace

WaylandSurface::WaylandSurface(
	WaylandConnection& connection, bool cover, int32 width, int32 height) :
	fConnection(connection),
	fBuffers(connection.Shm()),
	fWidth(width),
	fHeight(height),
	fCover(cover)
{
	fSurface = wl_compositor_create_surface(connection.Compositor());
	// libwayland keeps the pointer to the listener rather than a copy, so the table has to outlive
	// the surface; hence static, here and for the other listeners.
	static const wl_surface_listener surfaceListener = {HandleEnter, HandleLeave};
	wl_surface_add_listener(fSurface, &surfaceListener, this);
	// The two go together: a fractional scale is of use only if a viewport can show the larger
	// buffer at the surface's size. A non-null fViewport therefore implies a fFractionalScale.
	if (connection.Viewporter() != nullptr && connection.FractionalScales() != nullptr) {
		static const wp_fractional_scale_v1_listener scaleListener = {HandlePreferredScale};
		fViewport = wp_viewporter_get_viewport(connection.Viewporter(), fSurface);
		fFractionalScale = wp_fractional_scale_manager_v1_get_fractional_scale(
			connection.FractionalScales(), fSurface);
		wp_fractional_scale_v1_add_listener(fFractionalScale, &scaleListener, this);
	}
}

// Gives the bare surface its window role but does not commit, so the callers can still add full
// screen or size limits before WaitForConfigure sends the first commit.
void
WaylandSurface::MakeToplevel(const std::string& title)
{
	static const xdg_surface_listener surfaceListener = {HandleSurfaceConfigure};
	static const xdg_toplevel_listener toplevelListener
		= {HandleToplevelConfigure, HandleToplevelClose, ignoreConfigureBounds, ignoreCapabilities};
	fXdgSurface = xdg_wm_base_get_xdg_surface(fConnection.Shell(), fSurface);
	xdg_surface_add_listener(fXdgSurface, &surfaceListener, this);
	fToplevel = xdg_surface_get_toplevel(fXdgSurface);
	xdg_toplevel_add_listener(fToplevel, &toplevelListener, this);
	xdg_toplevel_set_title(fToplevel, title.c_str());
	xdg_toplevel_set_app_id(fToplevel, "saverhost");
}

std::unique_ptr<WaylandSurface>
WaylandSurface::CoverOutput(
	WaylandConnection& connection, WaylandOutput* output, const std::string& title)
{
	// Without an output the size starts at 0 x 0, and the surface counts as configured only once
	// the compositor names a size.
	const int32 width = output != nullptr ? output->LayoutWidth() : 0;
	const int32 height = output != nullptr ? output->LayoutHeight() : 0;
	std::unique_ptr<WaylandSurface> surface(new WaylandSurface(connection, true, width, height));
	// Remembered so that IntegerScale can use this output's scale before the surface has entered
	// any.
	surface->fCovered = output != nullptr ? output->output : nullptr;
	surface->MakeToplevel(title);
	xdg_toplevel_set_fullscreen(surface->fToplevel, output != nullptr ? output->output : nullptr);
	surface->WaitForConfigure();
	// One the compositor never shows covers nothing either.
	if (!surface->fConfigured)
		surface->fUncovered = true;
	return surface;
}

std::unique_ptr<WaylandSurface>
WaylandSurface::Open(WaylandConnection& connection, const std::string& title, int32 width,
	int32 height, bool resizable)
{
	std::unique_ptr<WaylandSurface> surface(new WaylandSurface(connection, false, width, height));
	surface->MakeToplevel(title);
	if (!resizable) {
		// Equal minimum and maximum sizes are how xdg-shell expresses a window of fixed size.
		xdg_toplevel_set_min_size(surface->fToplevel, width, height);
		xdg_toplevel_set_max_size(surface->fToplevel, width, height);
	}
	// The surface is returned even if no configuration came in time; WantsFrame then stays false
	// until one does.
	surface->WaitForConfigure();
	return surface;
}

WaylandSurface::~WaylandSurface()
{
	// A callback still pending would otherwise call HandleFrameDone with a pointer to a destroyed
	// object.
	if (fFrameCallback != nullptr)
		wl_callback_destroy(fFrameCallback);
	// xdg-shell requires this order: the toplevel before its xdg_surface, and that before the
	// wl_surface.
	if (fToplevel != nullptr)
		xdg_toplevel_destroy(fToplevel);
	if (fXdgSurface != nullptr)
		xdg_surface_destroy(fXdgSurface);
	if (fFractionalScale != nullptr)
		wp_fractional_scale_v1_destroy(fFractionalScale);
	if (fViewport != nullptr)
		wp_viewport_destroy(fViewport);
	wl_surface_destroy(fSurface);
	// Requests are only queued by libwayland; without the flush the window could stay on screen
	// until something else is sent.
	wl_display_flush(fConnection.Display());
}

void
WaylandSurface::WaitForConfigure()
{
	// The first commit carries no buffer: it asks the compositor for the surface's size.
	wl_surface_commit(fSurface);
	for (bigtime_t waited = 0; !fConfigured && !Ended() && waited < kConfigureTimeout;
		 waited += kConfigureSlice)
		fConnection.Dispatch(kConfigureSlice);
}

bool
WaylandSurface::Ended() const
{
	// The three flags are only ever set, so a surface that has ended stays ended.
	return fClosed || fUncovered || fEndedByInput || fConnection.Lost();
}

void
WaylandSurface::SetInputHandler(std::function<void(const DisplayInput&)> handler)
{
	fInputHandler = std::move(handler);
}

// Records the position without counting it as motion. After an entry at (40, 30), a move event to
// (40, 30) is dropped by HandleInput, while one to (41, 30) can end the run.
void
WaylandSurface::PointerEntered(int32 x, int32 y)
{
	fPointerX = x;
	fPointerY = y;
}

// First decides whether the input ends the surface, which needs no handler, then passes the event
// on in the frame's coordinates. The pointer is compared and stored in surface units, before the
// scaling.
void
WaylandSurface::HandleInput(DisplayInput input)
{
	using Kind = DisplayInput::Kind;
	switch (input.kind) {
		case Kind::KeyDown:
			fEndedByInput = fEndedByInput || fEndOn.keys;
			break;
		case Kind::MouseDown:
			fEndedByInput = fEndedByInput || fEndOn.clicks;
			break;
		case Kind::MouseMoved:
			// A compositor may repeat where the pointer is without its having moved.
			if (input.x == fPointerX && input.y == fPointerY)
				return;
			fPointerX = input.x;
			fPointerY = input.y;
			fEndedByInput = fEndedByInput || fEndOn.motion;
			break;
		default:
			break;
	}
	if (!fInputHandler)
		return;
	// The handler thinks in frame pixels: on a surface 1280 wide showing a frame 640 wide, x 1000
	// arrives as 500. Before the first frame is shown there is nothing to scale to, and surface
	// units go through.
	input.x = fFrameWidth > 0 ? scaled(input.x, fWidth, fFrameWidth) : input.x;
	input.y = fFrameHeight > 0 ? scaled(input.y, fHeight, fFrameHeight) : input.y;
	fInputHandler(input);
}

// Only collects the values; HandleSurfaceConfigure, whose event closes the sequence, applies them.
void
WaylandSurface::HandleToplevelConfigure(
	void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array* states)
{
	auto& self = *static_cast<WaylandSurface*>(data);
	self.fPendingWidth = width;
	self.fPendingHeight = height;
	// Each event carries the full list of states, so one that no longer names full screen has to
	// clear it.
	self.fPendingFullScreen = false;
	const auto* state = static_cast<const uint32_t*>(states->data);
	// The array's size is in bytes, hence the division by the element size.
	for (size_t i = 0; i < states->size / sizeof *state; i++)
		self.fPendingFullScreen |= state[i] == XDG_TOPLEVEL_STATE_FULLSCREEN;
}

void
WaylandSurface::HandleSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial)
{
	auto& self = *static_cast<WaylandSurface*>(data);
	// Zero leaves the size to us: the one asked for, or for a cover the output's.
	if (self.fPendingWidth > 0)
		self.fWidth = self.fPendingWidth;
	if (self.fPendingHeight > 0)
		self.fHeight = self.fPendingHeight;
	// The acknowledgement has to precede the commit that answers this configuration; here that is
	// the next one Show makes.
	xdg_surface_ack_configure(surface, serial);
	// A size still unknown, as for a cover without an output that was told 0 x 0, leaves the
	// surface unconfigured, so no buffer of zero size is asked for.
	self.fConfigured = self.fWidth > 0 && self.fHeight > 0;
	// A cover that the compositor takes out of full screen no longer covers anything: most
	// often another saver (a second one the idle daemon started) took its place, which sway
	// allows one of on each output. Left running, it would be a saver nobody sees or can end.
	if (self.fCover && self.fPendingFullScreen)
		self.fCovering = true;
	else if (self.fCover && self.fCovering)
		self.fUncovered = true;
}

void
WaylandSurface::HandleToplevelClose(void* data, xdg_toplevel*)
{
	static_cast<WaylandSurface*>(data)->fClosed = true;
}

// A frame callback fires once. Clearing the pointer is what makes WantsFrame true again and lets
// the next Show through.
void
WaylandSurface::HandleFrameDone(void* data, wl_callback* callback, uint32_t)
{
	auto& self = *static_cast<WaylandSurface*>(data);
	wl_callback_destroy(callback);
	self.fFrameCallback = nullptr;
}

// A surface that straddles outputs enters each of them, so a list is kept, not a single output.
void
WaylandSurface::HandleEnter(void* data, wl_surface*, wl_output* output)
{
	static_cast<WaylandSurface*>(data)->fEntered.push_back(output);
}

void
WaylandSurface::HandleLeave(void* data, wl_surface*, wl_output* output)
{
	std::erase(static_cast<WaylandSurface*>(data)->fEntered, output);
}

void
WaylandSurface::HandlePreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale120)
{
	// Takes effect with the next Show, which sizes its buffer by it; 180 means a scale of 1.5.
	static_cast<WaylandSurface*>(data)->fPreferred120 = scale120;
}

int32
WaylandSurface::IntegerScale() const
{
	// Older surfaces take no buffer scale.
	if (wl_surface_get_version(fSurface) < WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION)
		return 1;
	const auto& outputs = fConnection.Outputs();
	const auto largest = [&](const auto& counts) {
		// Zero stands for no output matched, which sends the caller on to its next fallback.
		int32 scale = 0;
		for (const auto& output : outputs)
			if (counts(output->output))
				scale = std::max(scale, output->scale);
		return scale;
	};
	int32 scale = largest([&](wl_output* output) {
		return std::find(fEntered.begin(), fEntered.end(), output) != fEntered.end();
	});
	if (scale == 0 && fCovered != nullptr)
		scale = largest([&](wl_output* output) { return output == fCovered; });
	// A window not yet on an output takes the largest scale there is: with outputs at 1 and 2 it
	// draws at 2. A cover with a known output never gets here and falls back to 1.
	if (scale == 0 && fCovered == nullptr)
		scale = largest([](wl_output*) { return true; });
	return std::max(scale, 1);
}

int32
WaylandSurface::Scale120() const
{
	// Until the compositor has sent a preferred scale, the integer one serves even with a
	// viewport.
	if (fViewport != nullptr && fPreferred120 > 0)
		return int32(std::min<uint32_t>(fPreferred120, INT32_MAX));
	return IntegerScale() * kWholeScale;
}

PixelSize
WaylandSurface::Pixels() const
{
	const int64 scale = Scale120();
	const auto atScale = [&](int32 size) {
		// Adding half of 120 rounds to the nearest pixel, halves upwards: 1001 at scale 180 is
		// 1501.5 and becomes 1502.
		return int32(
			std::clamp<int64>((size * scale + kWholeScale / 2) / kWholeScale, 0, INT32_MAX));
	};
	return {atScale(fWidth), atScale(fHeight)};
}

void
WaylandSurface::SetBufferScale(int32 scale120)
{
	if (fViewport != nullptr) {
		// The viewport sets the surface's size, whatever the buffer's: one buffer pixel is one
		// of the output's at any scale.
		if (fToldSize != PixelSize{fWidth, fHeight}) {
			fToldSize = {fWidth, fHeight};
			wp_viewport_set_destination(fViewport, fWidth, fHeight);
		}
		return;
	}
	// Without a viewport the scale came from IntegerScale, so the division is exact: 240 gives 2.
	const int32 scale = scale120 / kWholeScale;
	if (scale != fToldScale
		&& wl_surface_get_version(fSurface) >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) {
		fToldScale = scale;
		wl_surface_set_buffer_scale(fSurface, scale);
	}
}

// Everything that can refuse the frame comes before the frame callback is requested, so a false
// return leaves WantsFrame as it was and the caller may try again.
bool
WaylandSurface::Show(
	const host::PixelBuffer& frame, const std::function<void(host::PixelBuffer&)>& drawOver)
{
	if (!WantsFrame() || frame.Width() <= 0 || frame.Height() <= 0)
		return false;
	const int32 scale = Scale120();
	const PixelSize pixels = Pixels();
	ShmBuffer* buffer = fBuffers.Free(pixels.width, pixels.height);
	if (buffer == nullptr)
		return false;
	scaleInto(frame, *buffer);
	// Drawn after the scaling, in buffer pixels, so the overlay is not stretched with the frame.
	if (drawOver)
		drawOver(buffer->Pixels());
	// Kept for HandleInput, which maps the pointer onto the frame last shown.
	fFrameWidth = frame.Width();
	fFrameHeight = frame.Height();

	static const wl_callback_listener frameListener = {HandleFrameDone};
	// The callback, scale, buffer and damage are pending state that the commit applies together,
	// so all must be set before it.
	fFrameCallback = wl_surface_frame(fSurface);
	wl_callback_add_listener(fFrameCallback, &frameListener, this);
	SetBufferScale(scale);
	wl_surface_attach(fSurface, buffer->Buffer(), 0, 0);
	// Buffer damage is measured in buffer pixels, the older request in surface units, hence the
	// different sizes.
	if (wl_surface_get_version(fSurface) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION)
		wl_surface_damage_buffer(fSurface, 0, 0, buffer->Width(), buffer->Height());
	else
		wl_surface_damage(fSurface, 0, 0, fWidth, fHeight);
	wl_surface_commit(fSurface);
	// Marked before Dispatch, so that no event handled there finds the buffer committed but not
	// marked.
	buffer->MarkBusy();
	fConnection.Dispatch(0);
	return true;
}

} // namespace saverhost

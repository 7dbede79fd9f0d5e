// A surface that shows frames, full screen on an output or as a window, when the compositor asks.
#ifndef SAVERHOST_WAYLAND_SURFACE_H
#define SAVERHOST_WAYLAND_SURFACE_H

#include "display/DisplayInput.h"
#include "pictures/Rgb32.h"
#include "display/wayland/ShmBuffers.h"
#include "display/wayland/WaylandConnection.h"
#include "support/PixelSize.h"

#include <SupportDefs.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct wl_array;
struct wl_callback;
struct wl_output;
struct wl_surface;
struct wp_fractional_scale_v1;
struct wp_viewport;
struct xdg_surface;
struct xdg_toplevel;

namespace saverhost {

// A desktop-shell surface that shows frames: full screen on one output, or an ordinary window.
// Frames are scaled to the pixels it covers: the size the compositor gives it at the scale of the
// outputs it is on (a fractional one where the compositor tells one); a frame is taken only when the
// compositor has asked for one (its frame callback), so a surface that nobody sees draws nothing.
class WaylandSurface {
public:
	// Full screen on the output (nullptr: the one the compositor picks), no cursor.
	static std::unique_ptr<WaylandSurface> CoverOutput(
		WaylandConnection& connection, WaylandOutput* output, const std::string& title);
	// A window of that size that the compositor places; closing it ends it.
	static std::unique_ptr<WaylandSurface> Open(WaylandConnection& connection,
		const std::string& title, int32 width, int32 height, bool resizable);

	~WaylandSurface();
	WaylandSurface(const WaylandSurface&) = delete;
	WaylandSurface& operator=(const WaylandSurface&) = delete;

	wl_surface* Surface() const { return fSurface; }
	// The size the compositor gave, else the one asked for, in the layout's units; 0 while
	// unknown.
	int32 Width() const { return fWidth; }
	int32 Height() const { return fHeight; }
	// The size of the buffers it shows: the pixels it covers on its output, its size at its
	// scale. It changes with the scale as with the size.
	PixelSize Pixels() const;
	// The scale its buffers are drawn at, in 120ths (the fractional-scale protocol's unit).
	int32 Scale120() const;
	// The compositor's first configuration has come.
	bool Configured() const { return fConfigured; }
	// The compositor is waiting for a frame: configured, and the last frame's callback has come.
	bool WantsFrame() const { return fConfigured && fFrameCallback == nullptr && !Ended(); }
	// Closed by the compositor, a cover it never showed or took out of full screen, the
	// connection lost, or ended by input as SetEndOn asks.
	bool Ended() const;

	void SetEndOn(const EndOnInput& endOn) { fEndOn = endOn; }
	// Receives every key and pointer event on the surface.
	void SetInputHandler(std::function<void(const DisplayInput&)> handler);
	// From the seat: input on this surface, in surface coordinates.
	void HandleInput(DisplayInput input);
	// From the seat: the pointer came over the surface, which is no move of the person's.
	void PointerEntered(int32 x, int32 y);
	// Whether the pointer is hidden over the surface.
	bool HidesCursor() const { return fCover; }

	// Shows the frame scaled to the surface's pixels, with what drawOver draws over it, and asks for the
	// next frame callback. False when nothing was shown: the compositor is not waiting for a
	// frame, or holds both buffers.
	bool Show(const host::PixelBuffer& frame,
		const std::function<void(host::PixelBuffer&)>& drawOver = nullptr);

private:
	WaylandSurface(WaylandConnection& connection, bool cover, int32 width, int32 height);
	void MakeToplevel(const std::string& title);

	static void HandleSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial);
	static void HandleToplevelConfigure(
		void* data, xdg_toplevel* toplevel, int32_t width, int32_t height, wl_array* states);
	static void HandleToplevelClose(void* data, xdg_toplevel* toplevel);
	static void HandleFrameDone(void* data, wl_callback* callback, uint32_t time);
	static void HandleEnter(void* data, wl_surface* surface, wl_output* output);
	static void HandleLeave(void* data, wl_surface* surface, wl_output* output);
	static void HandlePreferredScale(void* data, wp_fractional_scale_v1* scale, uint32_t scale120);
	void WaitForConfigure();
	// The largest scale of the outputs it is on; before it is on one, its output's (a cover)
	// or the largest there is (a window, most likely where it will be placed).
	int32 IntegerScale() const;
	// Tells the compositor the scale of the buffer about to be attached.
	void SetBufferScale(int32 scale120);

	WaylandConnection& fConnection;
	wl_surface* fSurface = nullptr;
	xdg_surface* fXdgSurface = nullptr;
	xdg_toplevel* fToplevel = nullptr;
	wl_callback* fFrameCallback = nullptr;
	ShmBufferPair fBuffers;
	// Where the compositor tells a fractional scale: the buffer is shown at the surface's size.
	wp_viewport* fViewport = nullptr;
	wp_fractional_scale_v1* fFractionalScale = nullptr;
	uint32_t fPreferred120 = 0;
	wl_output* fCovered = nullptr;
	std::vector<wl_output*> fEntered;
	// What the compositor was last told: the buffer scale, or the viewport's size.
	int32 fToldScale = 1;
	PixelSize fToldSize;

	int32 fWidth;
	int32 fHeight;
	int32 fPendingWidth = 0;
	int32 fPendingHeight = 0;
	bool fCover;
	bool fConfigured = false;
	bool fClosed = false;
	bool fPendingFullScreen = false;
	bool fCovering = false;  // the compositor has shown the cover full screen
	bool fUncovered = false; // and then taken it out, or never shown it
	bool fEndedByInput = false;
	EndOnInput fEndOn;
	std::function<void(const DisplayInput&)> fInputHandler;
	int32 fPointerX = -1;
	int32 fPointerY = -1;
	int32 fFrameWidth = 0;
	int32 fFrameHeight = 0;
};

} // namespace saverhost

#endif

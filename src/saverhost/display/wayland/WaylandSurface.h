#ifndef SAVERHOST_WAYLAND_SURFACE_H
#define SAVERHOST_WAYLAND_SURFACE_H

#include "display/DisplayInput.h"
#include "pictures/Rgb32.h"
#include "display/wayland/ShmBuffers.h"
#include "display/wayland/WaylandConnection.h"

#include <SupportDefs.h>

#include <functional>
#include <memory>
#include <string>

struct wl_array;
struct wl_callback;
struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;

namespace saverhost {

// A desktop-shell surface that shows frames: full screen on one output, or an ordinary window.
// Frames are scaled to the size the compositor gives it; a frame is taken only when the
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
	// The size the compositor gave, else the one asked for; 0 while unknown.
	int32 Width() const { return fWidth; }
	int32 Height() const { return fHeight; }
	// The compositor's first configuration has come.
	bool Configured() const { return fConfigured; }
	// The compositor is waiting for a frame: configured, and the last frame's callback has come.
	bool WantsFrame() const { return fConfigured && fFrameCallback == nullptr && !Ended(); }
	// Closed by the compositor, the connection lost, or ended by input as SetEndOn asks.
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

	// Shows the frame scaled to the surface, with what drawOver draws over it, and asks for the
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
	void WaitForConfigure();

	WaylandConnection& fConnection;
	wl_surface* fSurface = nullptr;
	xdg_surface* fXdgSurface = nullptr;
	xdg_toplevel* fToplevel = nullptr;
	wl_callback* fFrameCallback = nullptr;
	ShmBufferPair fBuffers;

	int32 fWidth;
	int32 fHeight;
	int32 fPendingWidth = 0;
	int32 fPendingHeight = 0;
	bool fCover;
	bool fConfigured = false;
	bool fClosed = false;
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

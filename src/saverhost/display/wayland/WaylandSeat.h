// The person's pointer and keyboard on a compositor, each event handed to the surface it is on.
#ifndef SAVERHOST_WAYLAND_SEAT_H
#define SAVERHOST_WAYLAND_SEAT_H

#include "display/wayland/KeyText.h"
#include "display/wayland/WaylandConnection.h"
#include "display/wayland/WaylandSurface.h"

#include <SupportDefs.h>

#include <vector>

struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct wl_surface;

namespace saverhost {

// The person's pointer and keyboard, handed to the surface they are on.
class WaylandSeat {
public:
	explicit WaylandSeat(WaylandConnection& connection);
	~WaylandSeat();
	WaylandSeat(const WaylandSeat&) = delete;
	WaylandSeat& operator=(const WaylandSeat&) = delete;

	// Input on the surface goes to it from now on, until Detach.
	void Attach(WaylandSurface& surface);
	void Detach(WaylandSurface& surface);

private:
	struct Listeners;

	void SetCapabilities(uint32_t capabilities);
	WaylandSurface* Find(wl_surface* surface) const;
	void Pointer(DisplayInput::Kind kind);

	WaylandConnection& fConnection;
	wl_pointer* fPointer = nullptr;
	wl_keyboard* fKeyboard = nullptr;
	std::vector<WaylandSurface*> fSurfaces;
	WaylandSurface* fPointerSurface = nullptr;
	WaylandSurface* fKeyboardSurface = nullptr;
	int32 fPointerX = 0;
	int32 fPointerY = 0;
	int32 fButtons = 0;
	KeyText fKeyText;
};

} // namespace saverhost

#endif

// The seat's pointer and keyboard listeners, turning buttons, motion and keys into DisplayInput.
#include "display/wayland/WaylandSeat.h"

#include "display/wayland/WaylandSurface.h"

#include <wayland-client.h>

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace saverhost {

namespace {

// The key code the kits' messages carry is X's: the evdev code plus 8.
constexpr uint32_t kEvdevOffset = 8;

// Gives each button its own bit, so that held buttons add up in one mask: left and middle together
// are 1 | 4 = 5. A button with no bit gives 0, on which Button drops the event.
int32
buttonBit(uint32_t button)
{
	switch (button) {
		case BTN_LEFT:
			return 1;
		case BTN_RIGHT:
			return 2;
		case BTN_MIDDLE:
			return 4;
		default:
			return 0;
	}
}

// wl_fixed_t counts in 1/256 of a unit, and the conversion cuts the fraction off: 2688, which is
// 10.5, becomes 10.
int32
pixel(wl_fixed_t coordinate)
{
	return int32(wl_fixed_to_int(coordinate));
}

// The data pointer is the seat that SetCapabilities passes as this when it adds the listeners.
WaylandSeat&
seatOf(void* data)
{
	return *static_cast<WaylandSeat*>(data);
}

} // namespace

// The protocol's callbacks, which reach the seat's private state.
struct WaylandSeat::Listeners {
	static void Enter(void* data, wl_pointer* pointer, uint32_t serial, wl_surface* surface,
		wl_fixed_t x, wl_fixed_t y)
	{
		WaylandSeat& seat = seatOf(data);
		seat.fPointerSurface = seat.Find(surface);
		seat.fPointerX = pixel(x);
		seat.fPointerY = pixel(y);
		// A surface that is not attached leaves the pointer without a target, and Pointer then
		// drops motion and buttons until the next enter.
		if (seat.fPointerSurface == nullptr)
			return;
		seat.fPointerSurface->PointerEntered(seat.fPointerX, seat.fPointerY);
		// The compositor takes a cursor change only with the serial of an enter, so the cursor is
		// hidden here, on every entry; a null surface means no cursor image.
		if (seat.fPointerSurface->HidesCursor())
			wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
	}
	static void Leave(void* data, wl_pointer*, uint32_t, wl_surface*)
	{
		seatOf(data).fPointerSurface = nullptr;
	}
	static void Motion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y)
	{
		WaylandSeat& seat = seatOf(data);
		seat.fPointerX = pixel(x);
		seat.fPointerY = pixel(y);
		seat.Pointer(DisplayInput::Kind::MouseMoved);
	}
	static void Button(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state)
	{
		WaylandSeat& seat = seatOf(data);
		const int32 bit = buttonBit(button);
		if (bit == 0)
			return;
		const bool pressed = state == WL_POINTER_BUTTON_STATE_PRESSED;
		// The mask is updated before the input is sent, so the input carries the buttons held
		// after the change: with left held, pressing right gives 1 | 2 = 3, and releasing left
		// then gives 2.
		seat.fButtons = pressed ? seat.fButtons | bit : seat.fButtons & ~bit;
		seat.Pointer(pressed ? DisplayInput::Kind::MouseDown : DisplayInput::Kind::MouseUp);
	}
	// Scrolling is ignored, but the slots must be filled: libwayland aborts when an event arrives
	// for a null handler.
	static void Axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
	static void Frame(void*, wl_pointer*) {}
	static void AxisSource(void*, wl_pointer*, uint32_t) {}
	static void AxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
	static void AxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
	static void AxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}

	static void Keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size)
	{
		if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
			void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
			if (map != MAP_FAILED) {
				const char* text = static_cast<const char*>(map);
				// The length is bounded by the mapping, so a text without a terminator is not read
				// past its end.
				seatOf(data).fKeyText.SetKeymap(std::string(text, strnlen(text, size)));
				munmap(map, size);
			}
		}
		// The descriptor belongs to the receiver, so it is closed whatever the format and whether
		// or not the mapping worked.
		close(fd);
	}
	static void KeyboardEnter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*)
	{
		seatOf(data).fKeyboardSurface = seatOf(data).Find(surface);
	}
	static void KeyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface*)
	{
		seatOf(data).fKeyboardSurface = nullptr;
	}
	static void Key(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state)
	{
		WaylandSurface* surface = seatOf(data).fKeyboardSurface;
		if (surface == nullptr)
			return;
		DisplayInput input;
		input.kind = state == WL_KEYBOARD_KEY_STATE_PRESSED ? DisplayInput::Kind::KeyDown
															: DisplayInput::Kind::KeyUp;
		// BytesOf takes the evdev code as it came, while the input's key carries the offset: KEY_A
		// is 30 here and 38 there.
		input.bytes = seatOf(data).fKeyText.BytesOf(key);
		input.key = int32(key + kEvdevOffset);
		surface->HandleInput(input);
	}
	static void Modifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
	static void RepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}
};

WaylandSeat::WaylandSeat(WaylandConnection& connection) :
	fConnection(connection)
{
	SetCapabilities(connection.SeatCapabilities());
	connection.SetSeatListener([this](uint32_t capabilities) { SetCapabilities(capabilities); });
}

WaylandSeat::~WaylandSeat()
{
	// The callback holds this, so it is removed before the seat goes; capabilities of 0 then give
	// up both devices, whose listeners hold this too.
	fConnection.SetSeatListener(nullptr);
	SetCapabilities(0);
}

void
WaylandSeat::SetCapabilities(uint32_t capabilities)
{
	// Static because libwayland keeps the pointer to a listener, not a copy. The entries must stay
	// in the protocol's event order.
	static const wl_pointer_listener pointerListener
		= {Listeners::Enter, Listeners::Leave, Listeners::Motion, Listeners::Button,
			Listeners::Axis, Listeners::Frame, Listeners::AxisSource, Listeners::AxisStop,
			Listeners::AxisDiscrete, Listeners::AxisValue120};
	static const wl_keyboard_listener keyboardListener
		= {Listeners::Keymap, Listeners::KeyboardEnter, Listeners::KeyboardLeave, Listeners::Key,
			Listeners::Modifiers, Listeners::RepeatInfo};
	const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
	// A device is made or dropped only when its capability changes, so repeating the same
	// capabilities does nothing.
	if (hasPointer && fPointer == nullptr) {
		fPointer = wl_seat_get_pointer(fConnection.Seat());
		wl_pointer_add_listener(fPointer, &pointerListener, this);
	} else if (!hasPointer && fPointer != nullptr) {
		// An older seat knows no release request; there only the client's proxy is destroyed.
		if (wl_pointer_get_version(fPointer) >= WL_POINTER_RELEASE_SINCE_VERSION)
			wl_pointer_release(fPointer);
		else
			wl_pointer_destroy(fPointer);
		fPointer = nullptr;
		fPointerSurface = nullptr;
	}
	const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
	if (hasKeyboard && fKeyboard == nullptr) {
		fKeyboard = wl_seat_get_keyboard(fConnection.Seat());
		wl_keyboard_add_listener(fKeyboard, &keyboardListener, this);
	} else if (!hasKeyboard && fKeyboard != nullptr) {
		if (wl_keyboard_get_version(fKeyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
			wl_keyboard_release(fKeyboard);
		else
			wl_keyboard_destroy(fKeyboard);
		fKeyboard = nullptr;
		fKeyboardSurface = nullptr;
	}
}

void
WaylandSeat::Attach(WaylandSurface& surface)
{
	// The seat keeps a bare pointer and does not own the surface, which must be detached before it
	// is destroyed.
	fSurfaces.push_back(&surface);
}

void
WaylandSeat::Detach(WaylandSurface& surface)
{
	fSurfaces.erase(std::remove(fSurfaces.begin(), fSurfaces.end(), &surface), fSurfaces.end());
	// Without this, later events would go to a surface that may be gone.
	if (fPointerSurface == &surface)
		fPointerSurface = nullptr;
	if (fKeyboardSurface == &surface)
		fKeyboardSurface = nullptr;
}

WaylandSurface*
WaylandSeat::Find(wl_surface* surface) const
{
	for (WaylandSurface* candidate : fSurfaces)
		if (candidate->Surface() == surface)
			return candidate;
	return nullptr;
}

void
WaylandSeat::Pointer(DisplayInput::Kind kind)
{
	if (fPointerSurface == nullptr)
		return;
	DisplayInput input;
	input.kind = kind;
	input.x = fPointerX;
	input.y = fPointerY;
	input.buttons = fButtons;
	fPointerSurface->HandleInput(input);
}

} // namespace saverhost

// A person's input on a live display, which input ends a run, and the kits' message for it.
#ifndef SAVERHOST_DISPLAY_INPUT_H
#define SAVERHOST_DISPLAY_INPUT_H

#include <Message.h>
#include <SupportDefs.h>

#include <WindowCanvas.h>

#include <string>

namespace saverhost {

// A person's input in a window or on a surface of a live display, in the coordinates of the
// frames shown there.
struct DisplayInput {
	enum class Kind { MouseDown, MouseUp, MouseMoved, KeyDown, KeyUp };
	Kind kind = Kind::MouseMoved;
	int32 x = 0;
	int32 y = 0;
	int32 buttons = 0; // held after the event: 1 primary, 2 secondary, 4 tertiary
	std::string bytes; // UTF-8 text of a key, or the kits' code of a function key
	int32 key = 0;     // the key code as X gives it (on Wayland, the evdev code plus 8)
};

// Which input ends what a window or surface shows.
struct EndOnInput {
	bool keys = false;
	bool clicks = false;
	bool motion = false;
};

// The kits' message for the input, as a panel window receives it.
inline BMessage
messageOf(const DisplayInput& input)
{
	using Kind = DisplayInput::Kind;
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

} // namespace saverhost

#endif

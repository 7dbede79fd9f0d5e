// X input events as DisplayInput: keys with their text or function-key code, buttons, motion.
#include "display/x11/X11Input.h"

#include "display/FunctionKeys.h"
#include "display/x11/XPixels.h"

#include <InterfaceDefs.h>

#include <X11/Xutil.h>

namespace saverhost {

namespace {

// X numbers the middle button 2 and the right one 3, while the kits call them tertiary and
// secondary, so the order is not kept.
int32
buttonBit(unsigned button)
{
	switch (button) {
		case Button1:
			return B_PRIMARY_MOUSE_BUTTON;
		case Button2:
			return B_TERTIARY_MOUSE_BUTTON;
		case Button3:
			return B_SECONDARY_MOUSE_BUTTON;
		default:
			return 0; // the wheel and extra buttons
	}
}

} // namespace

void
X11Input::SetHandler(std::function<void(const DisplayInput&)> handler)
{
	fHandler = std::move(handler);
}

// Turns one event into at most one call of the handler. Button state is carried in fButtons from
// event to event, so presses and releases must all pass through here in order.
void
X11Input::Handle(XEvent& event, PixelSize window, PixelSize frame)
{
	DisplayInput input;
	// Maps window coordinates to the frame's; when either size is still zero they pass unscaled,
	// which avoids a division by zero.
	auto place = [&](int x, int y) {
		input.x = frame.width > 0 && window.width > 0
			? scaledCoordinate(x, window.width, frame.width)
			: x;
		input.y = frame.height > 0 && window.height > 0
			? scaledCoordinate(y, window.height, frame.height)
			: y;
	};
	switch (event.type) {
		case KeyPress:
		case KeyRelease: {
			char text[32];
			KeySym symbol = NoSymbol;
			const int length = XLookupString(&event.xkey, text, sizeof text, &symbol, nullptr);
			input.kind
				= event.type == KeyPress ? DisplayInput::Kind::KeyDown : DisplayInput::Kind::KeyUp;
			// Function-key codes take precedence; the text is used only when there is none, and by
			// its length, since XLookupString does not terminate it.
			input.bytes = FunctionKeyBytes(uint32_t(symbol));
			if (input.bytes.empty())
				input.bytes.assign(text, size_t(length > 0 ? length : 0));
			input.key = int32(event.xkey.keycode);
			place(event.xkey.x, event.xkey.y);
			// Comes before the return for empty bytes, so a key that yields no bytes can still set
			// fEnded although the handler never hears of it.
			if (event.type == KeyPress && fEndOn.keys)
				fEnded = true;
			if (input.bytes.empty())
				return;
			break;
		}
		case ButtonPress:
		case ButtonRelease: {
			const int32 bit = buttonBit(event.xbutton.button);
			// Wheel turns arrive as presses of buttons 4 and 5; they leave here without setting
			// fEnded.
			if (bit == 0)
				return;
			if (event.type == ButtonPress) {
				fButtons |= bit;
				input.kind = DisplayInput::Kind::MouseDown;
				if (fEndOn.clicks)
					fEnded = true;
			} else {
				fButtons &= ~bit;
				input.kind = DisplayInput::Kind::MouseUp;
			}
			place(event.xbutton.x, event.xbutton.y);
			break;
		}
		case MotionNotify:
			// Mapping a window under a still pointer makes no motion event: any one is a move.
			if (fEndOn.motion)
				fEnded = true;
			input.kind = DisplayInput::Kind::MouseMoved;
			place(event.xmotion.x, event.xmotion.y);
			break;
		default:
			return;
	}
	// Filled in after the switch, so a press includes its own button and a release does not:
	// letting go of the secondary button while the primary is held reports the primary alone.
	input.buttons = fButtons;
	if (fHandler)
		fHandler(input);
}

} // namespace saverhost

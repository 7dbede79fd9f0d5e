// A settings panel shown in a live window: input posted to it, its pixels shown after a change.
#ifndef SAVERHOST_PANEL_LOOP_H
#define SAVERHOST_PANEL_LOOP_H

#include "display/DisplayInput.h"
#include "pictures/Rgb32.h"
#include "run/QuitRequest.h"

#include <Window.h>

#include <functional>

namespace saverhost {

// Shows a panel window of the kits in window, an X window or a Wayland surface, until that ends
// or a quit is requested. The person's input there goes to the panel as the kits' messages (a key
// that types nothing, such as a modifier, is none to the panel); after each, render gives the
// panel's pixels, shown once canShow says the window would show them. waitForEvents spends at
// most a moment on the display's events.
template <typename Window>
void
showPanel(Window& window, BWindow* panel, const std::function<host::PixelBuffer()>& render,
	const QuitRequest& quit, const std::function<bool()>& canShow,
	const std::function<void()>& waitForEvents)
{
	bool changed = true;
	window.SetInputHandler([&](const DisplayInput& input) {
		const bool key
			= input.kind == DisplayInput::Kind::KeyDown || input.kind == DisplayInput::Kind::KeyUp;
		if (key && input.bytes.empty())
			return;
		BMessage message = messageOf(input);
		panel->PostMessage(&message);
		changed = true;
	});
	while (!window.Ended() && !quit.Requested()) {
		if (changed && canShow()) {
			changed = false;
			window.Show(render());
		}
		waitForEvents();
	}
	window.SetInputHandler(nullptr);
}

} // namespace saverhost

#endif

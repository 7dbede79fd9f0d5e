// A saver's settings panel in a host view: tabs shown and controls moved as a person would.
#ifndef SAVERHOST_PANEL_SESSION_H
#define SAVERHOST_PANEL_SESSION_H

#include "run/HostView.h"
#include "pictures/Rgb32.h"

#include <ScreenSaver.h>

#include <memory>
#include <string>

namespace saverhost {

class SyncHandler;

// A saver's settings panel in a host view, as a preferences window holds it: StartConfig on
// construction; the window is closed (deleting the panel) on destruction, which must come before
// the saver goes, since the panel keeps a bare pointer to it.
class PanelSession {
public:
	PanelSession(BScreenSaver& saver, int32 width, int32 height);
	~PanelSession();
	PanelSession(const PanelSession&) = delete;
	PanelSession& operator=(const PanelSession&) = delete;

	// Shows the tab with this label, as a click on it would: the tab labelled so, else the one
	// label that differs only in case. Throws BadUsage naming the tabs when none is labelled so.
	void ShowTab(const std::string& label);
	// Moves the control whose view name is name to value as a person's input would: its tab is
	// brought to the front, the control takes the value and sends its message, and the call
	// returns once the window has handled it. A slider takes a whole number within its limits,
	// another control a whole number or true/false. Throws BadUsage naming the controls when
	// none has that name, or saying what the control takes when it refuses the value.
	void SetControl(const std::string& name, const std::string& value);
	// The panel as the window draws it now.
	host::PixelBuffer Render();

	// The kits' window the panel sits in, for a display that passes a person's input to it.
	BWindow* Window() const { return fHost.Window(); }
	// Returns once the shown window has handled everything posted to it so far.
	void WaitForWindow();

private:
	BScreenSaver& fSaver;
	HostView fHost;
	std::unique_ptr<SyncHandler> fSync;
	int64_t fSyncsPosted = 0;
};

} // namespace saverhost

#endif

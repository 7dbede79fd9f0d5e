#ifndef SAVERHOST_PANEL_SESSION_H
#define SAVERHOST_PANEL_SESSION_H

#include "HostView.h"
#include "Picture.h"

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

	// Selects the tab with this label. Throws Failure when the panel has no such tab.
	void ShowPage(const std::string& label);
	// Moves the "speed" slider to value as a person would: the window is shown and gets a press
	// on the thumb, a drag and a release, handled on its own thread. Throws Failure when the panel
	// has no such slider or the window does not answer.
	void DragSpeedSliderTo(int32 value);
	// The panel as the window draws it now.
	Picture Render();

	// The kits' window the panel sits in, for a display that passes a person's input to it.
	BWindow* Window() const { return fHost.Window(); }
	// Returns once the shown window has handled everything posted to it so far.
	void WaitForWindow();

private:
	BScreenSaver& fSaver;
	HostView fHost;
	std::unique_ptr<SyncHandler> fSync;
	std::string fPage;
	int64_t fSyncsPosted = 0;
};

} // namespace saverhost

#endif

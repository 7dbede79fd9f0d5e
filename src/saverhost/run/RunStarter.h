// Who started a run, and so whether a signal that ended it ended it early.
#ifndef SAVERHOST_RUN_STARTER_H
#define SAVERHOST_RUN_STARTER_H

namespace saverhost {

// XScreenSaver's daemon starts its programs on the root window, naming the window it gives them
// in XSCREENSAVER_WINDOW, and its settings dialog runs them in a window of its own by id; on a
// Wayland compositor the idle daemon (swayidle) starts a full run. Each ends the runs it starts
// with SIGTERM, which is then the run's ordinary end.
enum class RunStarter { Person, XScreenSaver, IdleDaemon };

// handedXWindow: the run draws into an X window it is given (--root, --window-id);
// waylandFullRun: a full run on a Wayland compositor.
RunStarter runStarter(bool handedXWindow, bool waylandFullRun);

// Whether a signal (quitSignal()) ended the run early, rather than as its starter ends its runs.
bool interruptedBySignal(RunStarter starter);

} // namespace saverhost

#endif

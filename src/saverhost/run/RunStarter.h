// Who started a run, and so whether a signal that ended it ended it early.
#ifndef SAVERHOST_RUN_STARTER_H
#define SAVERHOST_RUN_STARTER_H

namespace saverhost {

// XScreenSaver's daemon starts its programs on the root window, naming the window it gives them
// in XSCREENSAVER_WINDOW, and its settings dialog runs them in a window of its own by id; each
// ends the runs it starts with SIGTERM, which is then the run's ordinary end. Any other run, on
// X or on Wayland, is a person's, and a signal ends it early.
enum class RunStarter { Person, XScreenSaver };

// handedXWindow: the run draws into an X window it is given (--root, --window-id).
RunStarter runStarter(bool handedXWindow);

// Whether XScreenSaver's daemon itself started the run, naming its window in XSCREENSAVER_WINDOW;
// what the run prints then lands in the daemon's log.
bool startedByXScreenSaverDaemon();

// Whether a signal (quitSignal()) ended the run early, rather than as its starter ends its runs.
bool interruptedBySignal(RunStarter starter);

} // namespace saverhost

#endif

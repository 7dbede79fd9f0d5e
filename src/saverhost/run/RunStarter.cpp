// Telling a daemon's ordinary end of a run from a signal that stopped it early.
#include "run/RunStarter.h"

#include "run/QuitRequest.h"

#include <cstdlib>

namespace saverhost {

bool
startedByXScreenSaverDaemon()
{
	const char* window = std::getenv("XSCREENSAVER_WINDOW");
	return window != nullptr && window[0] != '\0';
}

RunStarter
runStarter(bool handedXWindow)
{
	if (handedXWindow || startedByXScreenSaverDaemon())
		return RunStarter::XScreenSaver;
	return RunStarter::Person;
}

bool
interruptedBySignal(RunStarter starter)
{
	return quitSignal() != 0 && starter == RunStarter::Person;
}

} // namespace saverhost

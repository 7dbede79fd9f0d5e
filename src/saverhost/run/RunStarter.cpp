// Telling a daemon's ordinary end of a run from a signal that stopped it early.
#include "run/RunStarter.h"

#include "run/QuitRequest.h"

#include <cstdlib>

namespace saverhost {

RunStarter
runStarter(bool handedXWindow)
{
	const char* window = std::getenv("XSCREENSAVER_WINDOW");
	if (handedXWindow || (window != nullptr && window[0] != '\0'))
		return RunStarter::XScreenSaver;
	return RunStarter::Person;
}

bool
interruptedBySignal(RunStarter starter)
{
	return quitSignal() != 0 && starter == RunStarter::Person;
}

} // namespace saverhost

#include "QuitRequest.h"

#include <csignal>

namespace saverhost {

namespace {

QuitRequest gSignalQuit;

extern "C" void
onQuitSignal(int)
{
	gSignalQuit.Request();
}

} // namespace

QuitRequest&
signalQuitRequest()
{
	return gSignalQuit;
}

void
quitOnSignals()
{
	struct sigaction action = {};
	action.sa_handler = onQuitSignal;
	action.sa_flags = SA_RESETHAND;
	sigemptyset(&action.sa_mask);
	sigaction(SIGINT, &action, nullptr);
	sigaction(SIGTERM, &action, nullptr);
}

} // namespace saverhost

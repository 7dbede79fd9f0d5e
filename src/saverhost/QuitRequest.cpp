/*
 * Turns termination signals into a request that the run polls, and into an immediate exit when
 * they persist. The handler notes the first signal and sets the shared request, which ordinary
 * code reads later. SIGQUIT, or a third signal within kAbortWindow of the first of those three,
 * removes the partial files and ends the process on the spot.
 */
#include "QuitRequest.h"

#include "PartialFiles.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <string.h>
#include <unistd.h>

namespace saverhost {

namespace {

QuitRequest gSignalQuit;
std::atomic<int> gFirstSignal{0};
// When the last two signals came, for the third that aborts.
std::atomic<long long> gSignalTimes[2] = {{-kAbortWindow - 1}, {-kAbortWindow - 1}};
static_assert(std::atomic<long long>::is_always_lock_free, "set from a signal handler");

long long
monotonicMicroseconds() noexcept
{
	timespec now{};
	clock_gettime(CLOCK_MONOTONIC, &now);
	return (long long)(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

[[noreturn]] void
abortNow(int signal) noexcept
{
	PartialFiles::RemoveAll();
	static const char kLine[] = "saverhost: aborted; the files being written are removed\n";
	[[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
	// _exit skips destructors and atexit handlers, which must not run inside a signal handler;
	// SIGINT gives status 130.
	_exit(128 + signal);
}

extern "C" void
onQuitSignal(int signal)
{
	const int savedErrno = errno;
	if (signal == SIGQUIT)
		abortNow(signal);
	const long long now = monotonicMicroseconds();
	// Shifts the history by one: with signals at t1, t2 and t3, the third call gets t1 back.
	const long long secondLast = gSignalTimes[0].exchange(gSignalTimes[1].load());
	gSignalTimes[1].store(now);
	if (now - secondLast <= kAbortWindow)
		abortNow(signal);
	int none = 0;
	// Succeeds only while the value is 0, so later signals never replace the first.
	gFirstSignal.compare_exchange_strong(none, signal);
	gSignalQuit.Request();
	errno = savedErrno;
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
	// Blocking all four during the handler keeps one from interrupting another halfway through the
	// shift of times.
	sigemptyset(&action.sa_mask);
	for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
		sigaddset(&action.sa_mask, signal);
	for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
		sigaction(signal, &action, nullptr);
	std::signal(SIGPIPE, SIG_IGN);
}

int
quitSignal()
{
	return gFirstSignal.load();
}

const char*
signalName(int signal)
{
	switch (signal) {
		case SIGINT:
			return "SIGINT";
		case SIGTERM:
			return "SIGTERM";
		case SIGHUP:
			return "SIGHUP";
		case SIGQUIT:
			return "SIGQUIT";
	}
	return "a signal";
}

} // namespace saverhost

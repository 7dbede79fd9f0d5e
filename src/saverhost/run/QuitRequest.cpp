// Signal handlers: quit, abort on a third signal or SIGQUIT, partial files removed on a crash.
#include "run/QuitRequest.h"

#include "support/PartialFiles.h"
#include "support/ProgramName.h"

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
	static const char kLine[] = ": aborted; the files being written are removed\n";
	const char* name = programName();
	[[maybe_unused]] const ssize_t named = ::write(STDERR_FILENO, name, strlen(name));
	[[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
	_exit(128 + signal);
}

extern "C" void
onQuitSignal(int signal)
{
	const int savedErrno = errno;
	if (signal == SIGQUIT)
		abortNow(signal);
	const long long now = monotonicMicroseconds();
	const long long secondLast = gSignalTimes[0].exchange(gSignalTimes[1].load());
	gSignalTimes[1].store(now);
	if (now - secondLast <= kAbortWindow)
		abortNow(signal);
	int none = 0;
	gFirstSignal.compare_exchange_strong(none, signal);
	gSignalQuit.Request();
	errno = savedErrno;
}

// The signals that end a program by default without asking it: a crash, an abort, a timer or a
// user signal nobody here sends. The files being written go, then the signal takes its course,
// through whatever handler was there before (a sanitizer's report, say).
constexpr int kFatalSignals[]
	= {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS, SIGALRM, SIGUSR1, SIGUSR2};
struct sigaction gPreviousActions[NSIG];

extern "C" void
onFatalSignal(int signal, siginfo_t* info, void* context)
{
	PartialFiles::RemoveAll();
	const struct sigaction& previous = gPreviousActions[signal];
	if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
		previous.sa_sigaction(signal, info, context);
	} else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
		previous.sa_handler(signal);
	}
	// SA_RESETHAND has put the default action back, and SA_NODEFER lets it come now.
	::raise(signal);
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
	sigemptyset(&action.sa_mask);
	for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
		sigaddset(&action.sa_mask, signal);
	for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
		sigaction(signal, &action, nullptr);
	// A closed pipe and a file past its size limit fail the write instead of ending the program.
	std::signal(SIGPIPE, SIG_IGN);
	std::signal(SIGXFSZ, SIG_IGN);

	struct sigaction fatal = {};
	fatal.sa_sigaction = onFatalSignal;
	fatal.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_NODEFER;
	sigemptyset(&fatal.sa_mask);
	for (int signal : kFatalSignals) {
		struct sigaction previous = {};
		sigaction(signal, nullptr, &previous);
		// Installed once: a second call must not take its own handler for the one before.
		if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction == onFatalSignal)
			continue;
		if (previous.sa_handler == SIG_IGN)
			continue;
		gPreviousActions[signal] = previous;
		sigaction(signal, &fatal, nullptr);
	}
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

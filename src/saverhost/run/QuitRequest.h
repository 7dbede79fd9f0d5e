// Ending a run early: the request a run polls, and the signals that set it or abort the program.
#ifndef SAVERHOST_QUIT_REQUEST_H
#define SAVERHOST_QUIT_REQUEST_H

#include <atomic>

namespace saverhost {

// A request to end the run early, answered at the next frame or sleep slice.
class QuitRequest {
public:
	void Request() noexcept { fRequested.store(true, std::memory_order_relaxed); }
	bool Requested() const noexcept { return fRequested.load(std::memory_order_relaxed); }

private:
	std::atomic<bool> fRequested{false};
	static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
};

// SIGINT, SIGTERM and SIGHUP end the drawing and the output is finished whole; further signals
// while it finishes are noted and wait. The third within kAbortWindow, or SIGQUIT, removes the
// files being written (PartialFiles.h) and exits at once with 128 + the signal.
inline constexpr long long kAbortWindow = 2000000; // microseconds

// The process's own request, set by the signals above once quitOnSignals() has run. SIGPIPE and
// SIGXFSZ are ignored from then on: a closed pipe or a full file is a failed write, reported like
// any other. A crash, an abort and the other signals that end a program remove the files being
// written too, before they take their course.
QuitRequest& signalQuitRequest();
void quitOnSignals();

// The first signal that asked the program to end, or 0.
int quitSignal();

// "SIGINT" for SIGINT, and so on.
const char* signalName(int signal);

} // namespace saverhost

#endif

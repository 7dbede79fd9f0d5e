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

// The process's own request, set by SIGINT and SIGTERM once quitOnSignals() has run; a second
// signal of the same kind ends the program the usual way.
QuitRequest& signalQuitRequest();
void quitOnSignals();

} // namespace saverhost

#endif

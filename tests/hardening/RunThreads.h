// For the tests of a run's worker threads: the thread count KIV_TUNNEL_THREADS pins while one
// of these lives, and how many threads the process has.
#ifndef KIV_TESTS_HARDENING_RUN_THREADS_H
#define KIV_TESTS_HARDENING_RUN_THREADS_H

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>

namespace hardening {

class PinnedThreads {
public:
	explicit PinnedThreads(int threads)
	{
		setenv("KIV_TUNNEL_THREADS", std::to_string(threads).c_str(), 1);
	}
	~PinnedThreads() { unsetenv("KIV_TUNNEL_THREADS"); }
	PinnedThreads(const PinnedThreads&) = delete;
	PinnedThreads& operator=(const PinnedThreads&) = delete;
};

inline int
processThreads()
{
	return int(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
		std::filesystem::directory_iterator()));
}

// A joined thread may stay listed a moment longer, until the kernel has reaped it.
inline int
processThreadsSettledAt(int expected)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	int threads = processThreads();
	while (threads != expected && std::chrono::steady_clock::now() < deadline) {
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
		threads = processThreads();
	}
	return threads;
}

// The count once no thread has come or gone for 20 ms.
inline int
settledProcessThreads()
{
	int threads = processThreads();
	for (int still = 0; still < 20; still++) {
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
		const int now = processThreads();
		if (now != threads) {
			threads = now;
			still = 0;
		}
	}
	return threads;
}

} // namespace hardening

#endif

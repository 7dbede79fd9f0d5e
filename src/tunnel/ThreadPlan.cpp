// Thread counts from measured per-pixel costs and the tick's budget, or KIV_TUNNEL_THREADS.
#include "ThreadPlan.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace tunnel {

namespace {

// One core's nanoseconds per pixel, rounded up from what a 4K run takes here (a frame 0.8 ns,
// the tables and the fold together 6 ns), and the share of the tick each may take.
constexpr double kFrameNanoseconds = 1.0;
constexpr double kStartNanoseconds = 8.0;
constexpr double kBudgetNanoseconds = 2.5e6;

int
threadsFor(int64_t pixelCount, double nanosecondsPerPixel, int cores)
{
	const double threads = double(pixelCount) * nanosecondsPerPixel / kBudgetNanoseconds;
	return threads <= 1 ? 1 : int(std::min<double>(cores, std::ceil(threads)));
}

// The count KIV_TUNNEL_THREADS asks for, or 0 when it asks for none.
int
pinnedThreads()
{
	const char* text = std::getenv("KIV_TUNNEL_THREADS");
	if (text == nullptr || *text == '\0')
		return 0;
	char* end = nullptr;
	errno = 0;
	const long threads = std::strtol(text, &end, 10);
	if (errno != 0 || *end != '\0' || threads < 1)
		return 0;
	return int(std::min<long>(threads, 1 << 16));
}

} // namespace

int
usableCores()
{
#if defined(__linux__)
	cpu_set_t mask;
	CPU_ZERO(&mask);
	if (sched_getaffinity(0, sizeof(mask), &mask) == 0 && CPU_COUNT(&mask) > 0)
		return CPU_COUNT(&mask);
#endif
	return std::max(1, int(std::thread::hardware_concurrency()));
}

ThreadPlan
planThreads(int64_t pixelCount)
{
	const int cores = usableCores();
	const int pinned = pinnedThreads();
	if (pinned > 0) {
		const int threads = std::min(pinned, cores);
		return {threads, threads};
	}
	return {threadsFor(pixelCount, kStartNanoseconds, cores),
		threadsFor(pixelCount, kFrameNanoseconds, cores)};
}

} // namespace tunnel

// How many threads a run's start and frames use, and how many cores the process may run on.
#ifndef TUNNEL_THREAD_PLAN_H
#define TUNNEL_THREAD_PLAN_H

#include <cstdint>

namespace tunnel {

// How many threads a run of pixelCount pixels uses for its start (the tables and the fold) and
// for each frame: as few as keep each within a quarter of the 10 ms tick by a per-pixel cost
// measured on one core, never more than the cores the process may run on. A whole number of 1
// or more in KIV_TUNNEL_THREADS sets both (1 being the single-threaded path), within that bound.
struct ThreadPlan {
	int start = 1;
	int frame = 1;
};

ThreadPlan planThreads(int64_t pixelCount);

// The cores this process may run on: its affinity mask, else what the library reports; >= 1.
int usableCores();

} // namespace tunnel

#endif

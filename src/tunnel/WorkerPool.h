// A run's threads: the caller's and sleeping workers, taking a task's bands until none are left.
#ifndef TUNNEL_WORKER_POOL_H
#define TUNNEL_WORKER_POOL_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tunnel {

// A run's threads: the caller's and workers that sleep between tasks. A task is a number of
// bands; the threads it asks for (only those are woken) take the next band not yet taken until
// none is left, so that a thread the system holds back delays only the band it has. A pool of
// one thread has no workers and runs everything on the caller's thread.
class WorkerPool {
public:
	// Starts threads - 1 workers (none for threads <= 1). When one cannot be started, those that
	// were are stopped and what std::thread threw is thrown.
	explicit WorkerPool(int threads);
	// Stops and joins the workers; any thread but a worker may do it.
	~WorkerPool();
	WorkerPool(const WorkerPool&) = delete;
	WorkerPool& operator=(const WorkerPool&) = delete;

	int threads() const { return int(fWorkers.size()) + 1; }

	// Calls task(band) once for every band in [0, bands) on at most `threads` threads (the
	// caller's among them; clamped to [1, threads()]) and returns when all bands are done. The
	// first exception a band throws is thrown here afterwards; the bands not yet begun are then
	// skipped.
	template <typename Task>
	void run(int threads, int bands, Task& task)
	{
		runBands(
			threads, bands, [](void* context, int band) { (*static_cast<Task*>(context))(band); },
			&task);
	}

private:
	using BandCall = void (*)(void* context, int band);
	struct Worker {
		std::condition_variable wake;
		std::thread thread;
	};

	void runBands(int threads, int bands, BandCall call, void* context);
	// Runs bands until none is left; false when one threw, its exception then in error.
	bool takeBands(std::exception_ptr& error);
	void work(int rank, Worker& self);
	void stop();

	std::mutex fLock;
	std::condition_variable fDone;
	std::vector<std::unique_ptr<Worker>> fWorkers;
	uint64_t fTask = 0; // counts the tasks handed out
	int fThreads = 0;   // threads the current task runs on
	int fPending = 0;   // workers still running the current task
	bool fStopping = false;
	BandCall fCall = nullptr;
	void* fContext = nullptr;
	int fBands = 0;
	std::atomic<int> fNextBand{0};
	std::exception_ptr fError;
};

} // namespace tunnel

#endif

#ifndef TUNNEL_WORKER_POOL_H
#define TUNNEL_WORKER_POOL_H

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tunnel {

// A run's threads: a task is split into bands, band 0 runs on the caller's thread and every
// other band on a worker of its own, which sleeps between tasks. Only the workers a task needs
// are woken. A pool of one thread has no workers and runs everything on the caller's thread.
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

	// Calls task(band) for every band in [0, bands), bands clamped to [1, threads()], and returns
	// when all have returned. The first exception a band throws is thrown here afterwards.
	template <typename Task>
	void run(int bands, Task& task)
	{
		runBands(
			bands, [](void* context, int band) { (*static_cast<Task*>(context))(band); }, &task);
	}

private:
	using BandCall = void (*)(void* context, int band);
	struct Worker {
		std::condition_variable wake;
		std::thread thread;
	};

	void runBands(int bands, BandCall call, void* context);
	void work(int band, Worker& self);
	void stop();

	std::mutex fLock;
	std::condition_variable fDone;
	std::vector<std::unique_ptr<Worker>> fWorkers;
	uint64_t fTask = 0; // counts the tasks handed out
	int fBands = 0;
	int fPending = 0; // workers still running the current task
	bool fStopping = false;
	BandCall fCall = nullptr;
	void* fContext = nullptr;
	std::exception_ptr fError;
};

} // namespace tunnel

#endif

#include "WorkerPool.h"

#include <algorithm>
#include <functional>

namespace tunnel {

WorkerPool::WorkerPool(int threads)
{
	const int workers = std::max(threads, 1) - 1;
	fWorkers.reserve(size_t(workers));
	try {
		for (int band = 1; band <= workers; band++) {
			fWorkers.push_back(std::make_unique<Worker>());
			Worker& worker = *fWorkers.back();
			worker.thread = std::thread(&WorkerPool::work, this, band, std::ref(worker));
		}
	} catch (...) {
		stop();
		throw;
	}
}

WorkerPool::~WorkerPool()
{
	stop();
}

void
WorkerPool::stop()
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		fStopping = true;
	}
	for (const std::unique_ptr<Worker>& worker : fWorkers) {
		worker->wake.notify_one();
		if (worker->thread.joinable())
			worker->thread.join();
	}
	fWorkers.clear();
}

void
WorkerPool::runBands(int bands, BandCall call, void* context)
{
	bands = std::clamp(bands, 1, threads());
	{
		std::lock_guard<std::mutex> lock(fLock);
		fTask++;
		fBands = bands;
		fPending = bands - 1;
		fCall = call;
		fContext = context;
		fError = nullptr;
	}
	for (int band = 1; band < bands; band++)
		fWorkers[size_t(band - 1)]->wake.notify_one();

	std::exception_ptr error;
	try {
		call(context, 0);
	} catch (...) {
		error = std::current_exception();
	}
	// The workers use the task's context, which lives on the caller's stack: wait for all.
	std::unique_lock<std::mutex> lock(fLock);
	fDone.wait(lock, [this] { return fPending == 0; });
	if (error == nullptr)
		error = fError;
	fError = nullptr;
	lock.unlock();
	if (error != nullptr)
		std::rethrow_exception(error);
}

void
WorkerPool::work(int band, Worker& self)
{
	uint64_t done = 0;
	std::unique_lock<std::mutex> lock(fLock);
	for (;;) {
		// A task that does not reach this band never wakes it, so any newer task with this
		// band in it is the current one.
		self.wake.wait(lock, [&] { return fStopping || (fTask != done && band < fBands); });
		if (fStopping)
			return;
		done = fTask;
		const BandCall call = fCall;
		void* const context = fContext;
		lock.unlock();
		std::exception_ptr error;
		try {
			call(context, band);
		} catch (...) {
			error = std::current_exception();
		}
		lock.lock();
		if (error != nullptr && fError == nullptr)
			fError = error;
		if (--fPending == 0)
			fDone.notify_one();
	}
}

} // namespace tunnel

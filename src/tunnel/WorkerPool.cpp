// Workers that sleep on condition variables, take bands by an atomic counter and pass on errors.
#include "WorkerPool.h"

#include <algorithm>
#include <functional>

namespace tunnel {

WorkerPool::WorkerPool(int threads)
{
	const int workers = std::max(threads, 1) - 1;
	fWorkers.reserve(size_t(workers));
	try {
		for (int rank = 1; rank <= workers; rank++) {
			fWorkers.push_back(std::make_unique<Worker>());
			Worker& worker = *fWorkers.back();
			worker.thread = std::thread(&WorkerPool::work, this, rank, std::ref(worker));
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

bool
WorkerPool::takeBands(std::exception_ptr& error)
{
	for (int band = fNextBand++; band < fBands; band = fNextBand++) {
		try {
			fCall(fContext, band);
		} catch (...) {
			error = std::current_exception();
			// The bands no one has begun are dropped.
			fNextBand = fBands;
			return false;
		}
	}
	return true;
}

void
WorkerPool::runBands(int threads, int bands, BandCall call, void* context)
{
	if (bands <= 0)
		return;
	threads = std::clamp(std::min(threads, bands), 1, this->threads());
	{
		std::lock_guard<std::mutex> lock(fLock);
		fTask++;
		fThreads = threads;
		fPending = threads - 1;
		fCall = call;
		fContext = context;
		fBands = bands;
		fNextBand = 0;
		fError = nullptr;
	}
	for (int rank = 1; rank < threads; rank++)
		fWorkers[size_t(rank - 1)]->wake.notify_one();

	std::exception_ptr error;
	takeBands(error);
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
WorkerPool::work(int rank, Worker& self)
{
	uint64_t done = 0;
	std::unique_lock<std::mutex> lock(fLock);
	for (;;) {
		// A task that does not use this thread never wakes it, so any newer task that does is
		// the current one.
		self.wake.wait(lock, [&] { return fStopping || (fTask != done && rank < fThreads); });
		if (fStopping)
			return;
		done = fTask;
		lock.unlock();
		std::exception_ptr error;
		takeBands(error);
		lock.lock();
		if (error != nullptr && fError == nullptr)
			fError = error;
		if (--fPending == 0)
			fDone.notify_one();
	}
}

} // namespace tunnel

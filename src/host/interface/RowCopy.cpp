// The banded row copy: a pool of a few threads, started on the first large copy, each taking
// bands from a shared counter while the caller takes its own.
#include "RowCopy.h"

#include <string.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace host {

namespace {

struct RowCopyJob {
	uint8* to;
	size_t toStride;
	const uint8* from;
	size_t fromStride;
	size_t rowBytes;
	int32 rows;
	int32 bands;
};

void
copyPlain(const RowCopyJob& job, int32 first, int32 count)
{
	uint8* to = job.to + size_t(first) * job.toStride;
	const uint8* from = job.from + size_t(first) * job.fromStride;
	if (job.toStride == job.rowBytes && job.fromStride == job.rowBytes) {
		memcpy(to, from, job.rowBytes * size_t(count));
		return;
	}
	for (int32 row = 0; row < count; row++, to += job.toStride, from += job.fromStride)
		memcpy(to, from, job.rowBytes);
}

class RowCopyPool {
public:
	RowCopyPool()
	{
		// More threads than this gain little: a few cores already move what memory allows.
		const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
		const unsigned helpers = std::min(cores, 4u) - 1;
		fThreads.reserve(helpers);
		try {
			for (unsigned i = 0; i < helpers; i++)
				fThreads.emplace_back([this] { Work(); });
		} catch (const std::system_error&) {
			// Fewer helpers, or none: the copy is still whole.
		}
	}

	~RowCopyPool()
	{
		{
			std::lock_guard<std::mutex> guard(fLock);
			fStop = true;
		}
		fWake.notify_all();
		for (std::thread& thread : fThreads)
			thread.join();
	}

	// False, copying nothing, when the pool has no helpers or serves another copy just now.
	bool Copy(RowCopyJob job)
	{
		std::unique_lock<std::mutex> turn(fTurn, std::try_to_lock);
		if (!turn.owns_lock() || fThreads.empty())
			return false;
		job.bands = int32(std::min<size_t>(size_t(job.rows), (fThreads.size() + 1) * 4));
		{
			std::lock_guard<std::mutex> guard(fLock);
			fJob = job;
			fNextBand.store(0);
			fCheckedIn = 0;
			fGeneration++;
		}
		fWake.notify_all();
		TakeBands(job);
		// Every helper checks in for this job before the next one resets the band counter.
		std::unique_lock<std::mutex> guard(fLock);
		fDone.wait(guard, [this] { return fCheckedIn == fThreads.size(); });
		return true;
	}

private:
	void TakeBands(const RowCopyJob& job)
	{
		for (;;) {
			const int32 band = fNextBand.fetch_add(1);
			if (band >= job.bands)
				return;
			const int32 first = int32(int64(job.rows) * band / job.bands);
			const int32 end = int32(int64(job.rows) * (band + 1) / job.bands);
			copyPlain(job, first, end - first);
		}
	}

	void Work()
	{
		uint64 seen = 0;
		std::unique_lock<std::mutex> guard(fLock);
		for (;;) {
			fWake.wait(guard, [&] { return fStop || fGeneration != seen; });
			if (fStop)
				return;
			seen = fGeneration;
			const RowCopyJob job = fJob;
			guard.unlock();
			TakeBands(job);
			guard.lock();
			fCheckedIn++;
			if (fCheckedIn == fThreads.size())
				fDone.notify_one();
		}
	}

	std::mutex fTurn; // one banded copy at a time
	std::mutex fLock;
	std::condition_variable fWake;
	std::condition_variable fDone;
	std::vector<std::thread> fThreads;
	RowCopyJob fJob = {};
	std::atomic<int32> fNextBand{0};
	size_t fCheckedIn = 0;
	uint64 fGeneration = 0;
	bool fStop = false;
};

} // namespace

void
copyRows(
	uint8* to, size_t toStride, const uint8* from, size_t fromStride, size_t rowBytes, int32 rows)
{
	if (rows <= 0 || rowBytes == 0)
		return;
	const RowCopyJob job{to, toStride, from, fromStride, rowBytes, rows, 1};
	if (rowBytes * size_t(rows) >= kBandedCopyFrom) {
		static RowCopyPool pool;
		if (pool.Copy(job))
			return;
	}
	copyPlain(job, 0, rows);
}

} // namespace host

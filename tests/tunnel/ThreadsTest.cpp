// The tunnel on several threads: bands that cover every item once, a pool that runs each band
// once on the threads asked for and hands back what a band threw, and a start and frames that
// equal the single-threaded ones pixel for pixel for every thread count, including more threads
// than pixels.
#include "Bands.h"
#include "Fold.h"
#include "IndexTable.h"
#include "Render.h"
#include "Tables.h"
#include "WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tunnel {
namespace {

TEST(tunnelBandsThreads, BandsCoverEveryItemOnceInAlignedPieces)
{
	for (const size_t grain : {size_t(1), size_t(3), size_t(64)}) {
		for (size_t total = 0; total <= 300; total++) {
			for (int bands = 1; bands <= 9; bands++) {
				size_t next = 0;
				size_t smallest = SIZE_MAX;
				size_t largest = 0;
				for (int band = 0; band < bands; band++) {
					const Band b = bandOf(total, bands, band, grain);
					ASSERT_EQ(b.begin, next) << total << " items, band " << band << " of " << bands;
					ASSERT_LE(b.begin, b.end);
					if (b.begin < total) {
						ASSERT_EQ(b.begin % grain, 0u) << total << " items, grain " << grain;
					}
					next = b.end;
					if (band + 1 < bands) {
						smallest = std::min(smallest, b.end - b.begin);
						largest = std::max(largest, b.end - b.begin);
					}
				}
				ASSERT_EQ(next, total) << total << " items in " << bands << " bands";
				if (bands > 1) {
					ASSERT_LE(largest - smallest, grain) << total << " items in " << bands;
				}
			}
		}
	}
}

TEST(WorkerPoolThreads, EveryBandRunsOnceOnAtMostTheThreadsAskedFor)
{
	WorkerPool pool(4);
	ASSERT_EQ(pool.threads(), 4);
	for (int round = 0; round < 300; round++) {
		const int threads = round % 6;
		const int bands = (round / 6) % 9;
		std::mutex lock;
		std::vector<int> calls(size_t(bands), 0);
		std::set<std::thread::id> ranOn;
		auto task = [&](int band) {
			std::lock_guard<std::mutex> guard(lock);
			calls[size_t(band)]++;
			ranOn.insert(std::this_thread::get_id());
		};
		pool.run(threads, bands, task);
		ASSERT_EQ(calls, std::vector<int>(size_t(bands), 1))
			<< threads << " threads, " << bands << " bands";
		ASSERT_LE(ranOn.size(), size_t(std::clamp(std::min(threads, bands), 1, 4)));
	}
}

TEST(WorkerPoolThreads, TheThreadsAskedForRunAtOnce)
{
	// Each band waits for all the others: the task ends only if that many threads run it.
	WorkerPool pool(5);
	for (const int threads : {2, 3, 5}) {
		std::atomic<int> arrived{0};
		std::atomic<bool> allMet{true};
		auto task = [&](int) {
			arrived++;
			const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
			while (arrived.load() < threads) {
				if (std::chrono::steady_clock::now() > deadline) {
					allMet = false;
					return;
				}
				std::this_thread::yield();
			}
		};
		pool.run(threads, threads, task);
		EXPECT_TRUE(allMet.load()) << threads << " threads never ran together";
	}
}

TEST(WorkerPoolThreads, WhatABandThrowsReachesTheCallerAfterEveryBandEnded)
{
	WorkerPool pool(3);
	for (const int thrower : {0, 1, 2, 7}) {
		std::atomic<int> running{0};
		std::atomic<int> runningAtReturn{-1};
		auto task = [&](int band) {
			running++;
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
			running--;
			if (band == thrower)
				throw std::runtime_error("band " + std::to_string(band));
		};
		try {
			pool.run(3, 8, task);
			ADD_FAILURE() << "band " << thrower << " threw nothing out";
		} catch (const std::runtime_error& error) {
			runningAtReturn = running.load();
			EXPECT_EQ(std::string(error.what()), "band " + std::to_string(thrower));
		}
		EXPECT_EQ(runningAtReturn.load(), 0) << "band " << thrower << " threw";
	}
	// The pool goes on with the next task.
	std::atomic<int> ran{0};
	auto count = [&](int) { ran++; };
	pool.run(3, 6, count);
	EXPECT_EQ(ran.load(), 6);
}

TEST(WorkerPoolThreads, OneThreadIsTheCallerAlone)
{
	for (const int threads : {-3, 0, 1}) {
		WorkerPool pool(threads);
		EXPECT_EQ(pool.threads(), 1);
		std::set<std::thread::id> ranOn;
		auto task = [&](int) { ranOn.insert(std::this_thread::get_id()); };
		pool.run(5, 5, task);
		EXPECT_EQ(ranOn, std::set<std::thread::id>{std::this_thread::get_id()});
	}
}

// Odd and even sizes, fewer pixels than threads, a single row or column, and sizes whose bands
// split rows unevenly.
constexpr Geometry kSizes[]
	= {{1, 1}, {2, 1}, {3, 2}, {1, 9}, {9, 1}, {13, 7}, {97, 3}, {64, 48}, {333, 201}, {641, 479}};
constexpr int kThreadCounts[] = {1, 2, 3, 4, 7};

TEST(tunnelIndexTableThreads, EqualsTablesAndFoldForEveryThreadCount)
{
	for (const Geometry g : kSizes) {
		const size_t count = size_t(pixelCount(g));
		std::vector<int32_t> expected(count);
		std::vector<int32_t> depth(count);
		ASSERT_TRUE(makeTables(g, expected.data(), depth.data()));
		foldTables(g, expected.data(), depth.data());
		for (const int threads : kThreadCounts) {
			WorkerPool pool(threads);
			std::vector<int32_t> index(count, -7);
			ASSERT_TRUE(makeIndexTable(pool, threads, g, index.data()));
			ASSERT_EQ(index, expected)
				<< g.rowPixels << " x " << g.height << ", " << threads << " threads";
		}
	}
}

TEST(tunnelIndexTableThreads, RefusesWhatMakeTablesRefuses)
{
	WorkerPool pool(3);
	std::vector<int32_t> index(8, 77);
	EXPECT_FALSE(makeIndexTable(pool, 3, {65536, 32768}, index.data()));
	EXPECT_FALSE(makeIndexTable(pool, 3, {2, 4}, nullptr));
	EXPECT_TRUE(makeIndexTable(pool, 3, {0, 4}, index.data()));
	EXPECT_EQ(index, std::vector<int32_t>(8, 77));
}

template <typename Pixel>
class tunnelRenderThreads : public ::testing::Test {
};
using PixelTypes = ::testing::Types<uint8_t, uint16_t, uint32_t>;
TYPED_TEST_SUITE(tunnelRenderThreads, PixelTypes);

// The frame in bands against one plain loop over the whole frame, on a destination that starts
// out filled, so that a pixel a band skipped or wrote twice from the wrong source shows.
TYPED_TEST(tunnelRenderThreads, BandsDrawWhatOneThreadDraws)
{
	using Pixel = TypeParam;
	for (const Geometry g : kSizes) {
		const uint32_t n = uint32_t(pixelCount(g));
		std::vector<int32_t> index(n);
		std::vector<int32_t> depth(n);
		makeTables(g, index.data(), depth.data());
		foldTables(g, index.data(), depth.data());
		std::vector<Pixel> src(n);
		for (uint32_t s = 0; s < n; s++)
			src[s] = Pixel(s * 2654435761u >> 7);
		// Whole frames, a source shorter than N, and fewer pixels than the destination holds.
		const struct {
			size_t srcPixels, count;
		} shapes[] = {{n, n}, {n / 2, n}, {n, n - n / 3}};
		for (const auto& shape : shapes) {
			for (const uint32_t offset : {0u, 1u, n / 2 + 3, n - 1}) {
				std::vector<Pixel> expected(n, Pixel(0x5a));
				renderFrame(src.data(), shape.srcPixels, expected.data(), n, index.data(),
					shape.count, offset, n, FramePath::Scalar);
				for (const int threads : kThreadCounts) {
					WorkerPool pool(threads);
					for (const FramePath path : {FramePath::Fastest, FramePath::Scalar}) {
						std::vector<Pixel> dst(n, Pixel(0x5a));
						renderFrame(pool, threads, src.data(), shape.srcPixels, dst.data(), n,
							index.data(), shape.count, offset, n, path);
						ASSERT_EQ(dst, expected)
							<< g.rowPixels << " x " << g.height << ", " << threads << " threads, "
							<< (path == FramePath::Scalar ? "scalar" : "fastest") << ", offset "
							<< offset << ", source " << shape.srcPixels << ", count "
							<< shape.count;
					}
				}
			}
		}
	}
}

TYPED_TEST(tunnelRenderThreads, NullBuffersDrawNothingOnAnyThread)
{
	using Pixel = TypeParam;
	WorkerPool pool(3);
	const std::vector<int32_t> index(64, 1);
	std::vector<Pixel> dst(64, Pixel(9));
	renderFrame(pool, 3, static_cast<const Pixel*>(nullptr), 0, dst.data(), dst.size(),
		index.data(), index.size(), 0, 64);
	renderFrame(pool, 3, static_cast<const Pixel*>(nullptr), 0, static_cast<Pixel*>(nullptr), 0,
		nullptr, 0, 0, 64);
	EXPECT_EQ(dst, std::vector<Pixel>(64, Pixel(9)));
}

} // namespace
} // namespace tunnel

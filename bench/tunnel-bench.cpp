// Frame and table costs of the tunnel effect against straightforward readings of it, on one
// thread and on several.
#include "Bands.h"
#include "Tunnel.h"
#include "TunnelOracle.h"

#include <benchmark/benchmark.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <atomic>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr int32_t kSpeed = 2;

tunnel::Geometry
geometryOf(const benchmark::State& state, int first)
{
	return {static_cast<int32_t>(state.range(first)), static_cast<int32_t>(state.range(first + 1))};
}

struct Tables {
	std::vector<int32_t> angle;
	std::vector<int32_t> depth;

	explicit Tables(tunnel::Geometry g) :
		angle(size_t(tunnel::pixelCount(g))),
		depth(size_t(tunnel::pixelCount(g)))
	{
		tunnel::makeTables(g, angle.data(), depth.data());
	}
};

template <typename Pixel>
std::vector<Pixel>
numberedPixels(size_t count)
{
	std::vector<Pixel> pixels(count);
	std::iota(pixels.begin(), pixels.end(), Pixel(0));
	return pixels;
}

// The CPU time of every thread of the process, so that what the workers cost shows next to the
// wall-clock time of a frame.
double
processSeconds()
{
	timespec now;
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
	return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

class ProcessTime {
public:
	explicit ProcessTime(benchmark::State& state) :
		fState(state),
		fStart(processSeconds())
	{
	}
	~ProcessTime()
	{
		// Milliseconds per iteration, all threads together.
		fState.counters["cpu_ms"] = benchmark::Counter(
			(processSeconds() - fStart) * 1e3, benchmark::Counter::kAvgIterations);
	}

private:
	benchmark::State& fState;
	double fStart;
};

template <typename Pixel>
void
frame(benchmark::State& state, tunnel::Geometry g)
{
	const uint32_t count = uint32_t(tunnel::pixelCount(g));
	Tables tables(g);
	tunnel::foldTables(g, tables.angle.data(), tables.depth.data());
	const std::vector<Pixel> src = numberedPixels<Pixel>(count);
	std::vector<Pixel> dst(count);
	tunnel::Motion motion(g);
	for (auto _ : state) {
		tunnel::renderFrame(src.data(), src.size(), dst.data(), dst.size(), tables.angle.data(),
			count, motion.offset(), count);
		motion.advance(kSpeed, kSpeed);
		benchmark::DoNotOptimize(dst.data());
		benchmark::ClobberMemory();
	}
}

#if defined(__x86_64__)
// Writes back and drops every cache line of the bytes, at all levels, on every core.
void
flushFromCaches(const void* data, size_t bytes)
{
	const uintptr_t end = reinterpret_cast<uintptr_t>(data) + bytes;
	for (uintptr_t line = reinterpret_cast<uintptr_t>(data) & ~uintptr_t(63); line < end;
		 line += 64)
		_mm_clflush(reinterpret_cast<const void*>(line));
	_mm_mfence();
}
#endif

// The frame with none of its memory in the caches, as a live frame finds it after the X
// server's copy and ten milliseconds of other work: before each frame (untimed) the index
// table, the screen copy and the destination are flushed from every cache.
template <typename Pixel>
void
frameCold(benchmark::State& state, tunnel::Geometry g)
{
#if defined(__x86_64__)
	const uint32_t count = uint32_t(tunnel::pixelCount(g));
	Tables tables(g);
	tunnel::foldTables(g, tables.angle.data(), tables.depth.data());
	const std::vector<Pixel> src = numberedPixels<Pixel>(count);
	std::vector<Pixel> dst(count);
	tunnel::Motion motion(g);
	for (auto _ : state) {
		state.PauseTiming();
		flushFromCaches(tables.angle.data(), count * sizeof(int32_t));
		flushFromCaches(src.data(), count * sizeof(Pixel));
		flushFromCaches(dst.data(), count * sizeof(Pixel));
		state.ResumeTiming();
		tunnel::renderFrame(src.data(), src.size(), dst.data(), dst.size(), tables.angle.data(),
			count, motion.offset(), count);
		motion.advance(kSpeed, kSpeed);
		benchmark::DoNotOptimize(dst.data());
		benchmark::ClobberMemory();
	}
#else
	(void)g;
	state.SkipWithError("no cache flush on this processor");
#endif
}

// The frame on a pool of range(3) threads, one band each.
template <typename Pixel>
void
frameThreads(benchmark::State& state, tunnel::Geometry g)
{
	const int threads = int(state.range(3));
	const uint32_t count = uint32_t(tunnel::pixelCount(g));
	Tables tables(g);
	tunnel::foldTables(g, tables.angle.data(), tables.depth.data());
	const std::vector<Pixel> src = numberedPixels<Pixel>(count);
	std::vector<Pixel> dst(count);
	tunnel::Motion motion(g);
	tunnel::WorkerPool pool(threads);
	ProcessTime cpu(state);
	for (auto _ : state) {
		tunnel::renderFrame(pool, threads, src.data(), src.size(), dst.data(), dst.size(),
			tables.angle.data(), count, motion.offset(), count);
		motion.advance(kSpeed, kSpeed);
		benchmark::DoNotOptimize(dst.data());
		benchmark::ClobberMemory();
	}
}

// The loop as it reads at first sight (the oracle's literal frame): a 64-bit index and
// remainder per pixel, both tables advanced in place, the speed loaded atomically for every
// pixel.
template <typename Pixel>
void
frameReference(benchmark::State& state, tunnel::Geometry g)
{
	const int64_t count = tunnel::pixelCount(g);
	Tables tables(g);
	const std::vector<Pixel> src = numberedPixels<Pixel>(size_t(count));
	std::vector<Pixel> dst(static_cast<size_t>(count));
	std::atomic<int32_t> speed{kSpeed};
	for (auto _ : state) {
		tunnel::test::literalFrame(
			g, src.data(), dst.data(), tables.angle.data(), tables.depth.data(), kSpeed, speed);
		benchmark::DoNotOptimize(dst.data());
		benchmark::ClobberMemory();
	}
}

// The traffic no frame avoids: both tables read in order, the destination written, no gather.
template <typename Pixel>
void
frameProbe(benchmark::State& state, tunnel::Geometry g)
{
	const size_t count = size_t(tunnel::pixelCount(g));
	Tables tables(g);
	std::vector<Pixel> dst(count);
	for (auto _ : state) {
		for (size_t k = 0; k < count; k++)
			dst[k] = Pixel(tables.angle[k] ^ tables.depth[k]);
		benchmark::DoNotOptimize(dst.data());
		benchmark::ClobberMemory();
	}
}

// The size of the largest cache as the system lists it (the processor's own report, which
// sysconf passes on, can be a hypervisor's invention), else 64 MiB.
size_t
lastLevelCacheBytes()
{
	size_t largest = 0;
	int deepest = 0;
	for (int i = 0; i < 16; i++) {
		const std::string dir = "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(i);
		std::ifstream levelFile(dir + "/level");
		std::ifstream sizeFile(dir + "/size");
		int level = 0;
		size_t size = 0;
		std::string unit;
		if (!(levelFile >> level) || !(sizeFile >> size))
			continue;
		sizeFile >> unit;
		size *= unit == "K" ? 1024 : unit == "M" ? 1024 * 1024 : 1;
		if (level >= deepest) {
			deepest = level;
			largest = size;
		}
	}
	return largest > 0 ? largest : size_t(64) << 20;
}

// One frame copied as the X server copies a shared-memory image into its framebuffer (fbBlt,
// from fbPutZImage: one memcpy per row), from memory in none of the caches into memory in none
// either. The copies go round pairs of frames, so many that twice the last-level cache has
// passed through between two turns of a pair. A rotation rather than a second thread writing
// the source: the result then does not hang on which cores the two threads land on, and it is
// what a copy costs once the frame has left the caches, as it has under this machine's load
// and always at 3840x2160, whose frame is larger than the cache. A frame just written on a core
// that shares the cache with the server's copies faster: this is the upper one of the two.
template <typename Pixel>
void
frameCopyCold(benchmark::State& state, tunnel::Geometry g)
{
	const size_t rowBytes = size_t(g.rowPixels) * sizeof(Pixel);
	const size_t frameBytes = rowBytes * size_t(g.height);
	const size_t pairs = 1 + (lastLevelCacheBytes() + frameBytes - 1) / frameBytes;
	// Filled, so that every page is faulted in before the copies are timed.
	std::vector<std::vector<uint8_t>> sources;
	std::vector<std::vector<uint8_t>> destinations;
	for (size_t pair = 0; pair < pairs; pair++) {
		sources.emplace_back(frameBytes, uint8_t(pair));
		destinations.emplace_back(frameBytes, uint8_t(~pair));
	}
	size_t turn = 0;
	for (auto _ : state) {
		const uint8_t* from = sources[turn].data();
		uint8_t* to = destinations[turn].data();
		for (size_t row = 0; row < size_t(g.height); row++)
			std::memcpy(to + row * rowBytes, from + row * rowBytes, rowBytes);
		turn = turn + 1 == pairs ? 0 : turn + 1;
		benchmark::DoNotOptimize(to);
		benchmark::ClobberMemory();
	}
	state.counters["pairs"] = double(pairs);
}

template <template <typename> class Case>
void
byPixelSize(benchmark::State& state)
{
	const tunnel::Geometry g = geometryOf(state, 1);
	switch (state.range(0)) {
		case 8:
			Case<uint8_t>::run(state, g);
			break;
		case 16:
			Case<uint16_t>::run(state, g);
			break;
		default:
			Case<uint32_t>::run(state, g);
			break;
	}
}

template <typename Pixel>
struct FrameCase {
	static void run(benchmark::State& state, tunnel::Geometry g) { frame<Pixel>(state, g); }
};
template <typename Pixel>
struct FrameColdCase {
	static void run(benchmark::State& state, tunnel::Geometry g) { frameCold<Pixel>(state, g); }
};
template <typename Pixel>
struct FrameCopyColdCase {
	static void run(benchmark::State& state, tunnel::Geometry g) { frameCopyCold<Pixel>(state, g); }
};
template <typename Pixel>
struct FrameThreadsCase {
	static void run(benchmark::State& state, tunnel::Geometry g) { frameThreads<Pixel>(state, g); }
};
template <typename Pixel>
struct FrameReferenceCase {
	static void run(benchmark::State& state, tunnel::Geometry g)
	{
		frameReference<Pixel>(state, g);
	}
};
template <typename Pixel>
struct FrameProbeCase {
	static void run(benchmark::State& state, tunnel::Geometry g) { frameProbe<Pixel>(state, g); }
};

void
BM_Frame(benchmark::State& state)
{
	byPixelSize<FrameCase>(state);
}

void
BM_FrameCold(benchmark::State& state)
{
	byPixelSize<FrameColdCase>(state);
}

void
BM_FrameCopyCold(benchmark::State& state)
{
	byPixelSize<FrameCopyColdCase>(state);
}

void
BM_FrameThreads(benchmark::State& state)
{
	byPixelSize<FrameThreadsCase>(state);
}

void
BM_FrameReference(benchmark::State& state)
{
	byPixelSize<FrameReferenceCase>(state);
}

void
BM_FrameProbe(benchmark::State& state)
{
	byPixelSize<FrameProbeCase>(state);
}

// What a 32-bit frame must stream on range(2) threads, each its band: the index table read and
// the frame written in order, without the gather from the screen copy. The memory's limit for
// that many cores.
void
BM_ProbeThreads(benchmark::State& state)
{
	const tunnel::Geometry g = geometryOf(state, 0);
	const int threads = int(state.range(2));
	const size_t count = size_t(tunnel::pixelCount(g));
	Tables tables(g);
	std::vector<uint32_t> dst(count);
	tunnel::WorkerPool pool(threads);
	const int32_t* index = tables.angle.data();
	uint32_t* out = dst.data();
	uint32_t salt = 0;
	// The frame's bands: four a thread, on 64-byte lines.
	const int bands = threads == 1 ? 1 : 4 * threads;
	auto band = [&](int b) {
		const tunnel::Band mine = tunnel::bandOf(count, bands, b, 64);
		for (size_t k = mine.begin; k < mine.end; k++)
			out[k] = uint32_t(index[k]) ^ salt;
	};
	ProcessTime cpu(state);
	for (auto _ : state) {
		pool.run(threads, bands, band);
		salt++;
		benchmark::DoNotOptimize(dst.data());
		benchmark::ClobberMemory();
	}
}

void
BM_Tables(benchmark::State& state)
{
	const tunnel::Geometry g = geometryOf(state, 0);
	std::vector<int32_t> angle(size_t(tunnel::pixelCount(g)));
	std::vector<int32_t> depth(angle.size());
	for (auto _ : state) {
		tunnel::makeTables(g, angle.data(), depth.data());
		benchmark::DoNotOptimize(angle.data());
		benchmark::DoNotOptimize(depth.data());
		benchmark::ClobberMemory();
	}
}

// The tables pixel by pixel, one atan2 and one square root each (the oracle's literal tables).
void
BM_TablesReference(benchmark::State& state)
{
	const tunnel::Geometry g = geometryOf(state, 0);
	std::vector<int32_t> angleTable(size_t(tunnel::pixelCount(g)));
	std::vector<int32_t> depthTable(angleTable.size());
	for (auto _ : state) {
		tunnel::test::fillLiteralTables(g, angleTable.data(), depthTable.data());
		benchmark::DoNotOptimize(angleTable.data());
		benchmark::DoNotOptimize(depthTable.data());
		benchmark::ClobberMemory();
	}
}

// A run's start on range(2) threads as the saver makes it: both tables and the frame newly
// allocated (their pages first touched by the bands that fill them), the tables made and
// folded (row by row, with no depth table), and the first 32-bit frame rendered. The wall-clock time
// leaves out freeing the index table and the frame, which a run does at its stop; cpu_ms counts
// everything.
void
BM_Start(benchmark::State& state)
{
	const tunnel::Geometry g = geometryOf(state, 0);
	const int threads = int(state.range(2));
	const size_t count = size_t(tunnel::pixelCount(g));
	const std::vector<uint32_t> src = numberedPixels<uint32_t>(count);
	tunnel::WorkerPool pool(threads);
	ProcessTime cpu(state);
	for (auto _ : state) {
		std::unique_ptr<int32_t[]> index(new int32_t[count]);
		std::unique_ptr<uint32_t[]> dst(new uint32_t[count]);
		tunnel::makeIndexTable(pool, threads, g, index.get());
		tunnel::renderFrame(pool, threads, src.data(), count, dst.get(), count, index.get(), count,
			0, uint32_t(count));
		benchmark::DoNotOptimize(dst.get());
		benchmark::ClobberMemory();
		// A run frees these at its stop, not in its start.
		state.PauseTiming();
		index.reset();
		dst.reset();
		state.ResumeTiming();
	}
}

// The floor under BM_Start: the same three fresh buffers with one write to each page, in the
// same bands on as many threads, which is what the system's page faults alone cost.
void
BM_FaultThreads(benchmark::State& state)
{
	const tunnel::Geometry g = geometryOf(state, 0);
	const int threads = int(state.range(2));
	const size_t count = size_t(tunnel::pixelCount(g));
	constexpr size_t kPageEntries = 4096 / sizeof(int32_t);
	tunnel::WorkerPool pool(threads);
	const int bands = threads == 1 ? 1 : 4 * threads;
	ProcessTime cpu(state);
	for (auto _ : state) {
		std::unique_ptr<int32_t[]> index(new int32_t[count]);
		std::unique_ptr<int32_t[]> depth(new int32_t[count]);
		std::unique_ptr<uint32_t[]> dst(new uint32_t[count]);
		auto band = [&](int b) {
			const tunnel::Band mine = tunnel::bandOf(count, bands, b, kPageEntries);
			for (size_t k = mine.begin; k < mine.end; k += kPageEntries) {
				index[k] = 1;
				depth[k] = 1;
				dst[k] = 1;
			}
		};
		pool.run(threads, bands, band);
		benchmark::DoNotOptimize(index.get());
		benchmark::DoNotOptimize(depth.get());
		benchmark::DoNotOptimize(dst.get());
		benchmark::ClobberMemory();
		state.PauseTiming();
		index.reset();
		depth.reset();
		dst.reset();
		state.ResumeTiming();
	}
}

// One 32-bit frame copied into a view of its size: what a host's Draw adds to the frame itself.
void
BM_ViewCopy(benchmark::State& state)
{
	const tunnel::Geometry g = geometryOf(state, 0);
	const std::vector<uint32_t> frame = numberedPixels<uint32_t>(size_t(tunnel::pixelCount(g)));
	std::vector<uint32_t> view(frame.size());
	for (auto _ : state) {
		std::memcpy(view.data(), frame.data(), frame.size() * sizeof(uint32_t));
		benchmark::DoNotOptimize(view.data());
		benchmark::ClobberMemory();
	}
}

constexpr int64_t kScreens[][2]
	= {{640, 480}, {1280, 800}, {1920, 1080}, {3840, 2160}, {7680, 4320}};
constexpr int64_t kLargeScreens[][2] = {{1920, 1080}, {3840, 2160}, {7680, 4320}};

// 1, 2, 4 and 8 threads, and every core this process may use.
std::vector<int64_t>
threadCounts()
{
	std::vector<int64_t> counts;
	for (const int64_t threads : {1, 2, 4, 8}) {
		if (threads < tunnel::usableCores())
			counts.push_back(threads);
	}
	counts.push_back(tunnel::usableCores());
	return counts;
}

void
framesBySize(benchmark::internal::Benchmark* b)
{
	for (const int64_t bits : {8, 16, 32}) {
		for (const auto& screen : kScreens)
			b->Args({bits, screen[0], screen[1]});
	}
}

void
framesByThreads(benchmark::internal::Benchmark* b)
{
	for (const int64_t bits : {8, 16, 32}) {
		for (const auto& screen : kLargeScreens) {
			for (const int64_t threads : threadCounts())
				b->Args({bits, screen[0], screen[1], threads});
		}
	}
}

void
screensByThreads(benchmark::internal::Benchmark* b)
{
	for (const auto& screen : kLargeScreens) {
		for (const int64_t threads : threadCounts())
			b->Args({screen[0], screen[1], threads});
	}
}

// The live run's sizes, in the depths an X display has for them.
void
liveFrames(benchmark::internal::Benchmark* b)
{
	for (const int64_t bits : {16, 32}) {
		for (const auto& screen : kScreens) {
			if (screen[0] >= 1280 && screen[0] <= 3840)
				b->Args({bits, screen[0], screen[1]});
		}
	}
}

void
tablesBySize(benchmark::internal::Benchmark* b)
{
	for (const auto& screen : kScreens)
		b->Args({screen[0], screen[1]});
}

} // namespace

BENCHMARK(BM_Frame)->Apply(framesBySize)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCold)->Apply(liveFrames)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameReference)->Apply(framesBySize)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameProbe)->Apply(framesBySize)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameThreads)
	->Apply(framesByThreads)
	->UseRealTime()
	->MeasureProcessCPUTime()
	->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProbeThreads)
	->Apply(screensByThreads)
	->UseRealTime()
	->MeasureProcessCPUTime()
	->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tables)->Apply(tablesBySize)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TablesReference)->Apply(tablesBySize)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Start)
	->Apply(screensByThreads)
	->UseRealTime()
	->MeasureProcessCPUTime()
	->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FaultThreads)
	->Apply(screensByThreads)
	->UseRealTime()
	->MeasureProcessCPUTime()
	->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewCopy)->Apply(tablesBySize)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCopyCold)->Apply(liveFrames)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// Frame and table costs of the tunnel effect against straightforward readings of it.
#include "Tunnel.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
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

// The loop as it reads at first sight: a 64-bit index and remainder per pixel, both tables
// advanced in place, the speed loaded atomically for every pixel.
template <typename Pixel>
void
frameReference(benchmark::State& state, tunnel::Geometry g)
{
	const int64_t count = tunnel::pixelCount(g);
	Tables tables(g);
	const std::vector<Pixel> src = numberedPixels<Pixel>(size_t(count));
	std::vector<Pixel> dst(static_cast<size_t>(count));
	std::atomic<int32_t> speed{kSpeed};
	const int32_t turnStep = kSpeed;
	int32_t* angle = tables.angle.data();
	int32_t* depth = tables.depth.data();
	for (auto _ : state) {
		for (int64_t k = 0; k < count; k++) {
			int64_t source = int64_t(g.rowPixels) * depth[k] + angle[k];
			source %= count;
			if (source < 0)
				source += count;
			dst[k] = src[source];
			// Unsigned sums: a benchmark run never wraps, and if it did it would not be UB.
			angle[k] = int32_t(uint32_t(angle[k]) + uint32_t(turnStep));
			depth[k]
				= int32_t(uint32_t(depth[k]) + uint32_t(speed.load(std::memory_order_relaxed)));
		}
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
BM_FrameReference(benchmark::State& state)
{
	byPixelSize<FrameReferenceCase>(state);
}

void
BM_FrameProbe(benchmark::State& state)
{
	byPixelSize<FrameProbeCase>(state);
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

// The tables pixel by pixel, one atan2 and one square root each.
void
BM_TablesReference(benchmark::State& state)
{
	const tunnel::Geometry g = geometryOf(state, 0);
	const int32_t R = g.rowPixels;
	const int32_t H = g.height;
	std::vector<int32_t> angleTable(size_t(tunnel::pixelCount(g)));
	std::vector<int32_t> depthTable(angleTable.size());
	for (auto _ : state) {
		for (int32_t i = 0; i < H; i++) {
			for (int32_t j = 0; j < R; j++) {
				const int32_t x = j - (R >> 1);
				const int32_t y = i - (H >> 1);
				const double angle = (x == 0 && y == 0) ? 1.0 : std::atan2(double(y), double(x));
				double distance = std::sqrt(double(x * x + y * y));
				if (distance == 0.0)
					distance = 1.0;
				double depth = H / distance * 16.0;
				if (depth > R)
					depth = depth / 5.0;
				const size_t k = size_t(i) * size_t(R) + size_t(j);
				depthTable[k] = (H >> 1) + int32_t(depth);
				angleTable[k] = (R >> 1) + int32_t(angle / 3.141592653589793 * R);
			}
		}
		benchmark::DoNotOptimize(angleTable.data());
		benchmark::DoNotOptimize(depthTable.data());
		benchmark::ClobberMemory();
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

constexpr int64_t kScreens[][2] = {{640, 480}, {1920, 1080}, {3840, 2160}};

void
framesBySize(benchmark::internal::Benchmark* b)
{
	for (const int64_t bits : {8, 16, 32}) {
		for (const auto& screen : kScreens)
			b->Args({bits, screen[0], screen[1]});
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
BENCHMARK(BM_FrameReference)->Apply(framesBySize)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameProbe)->Apply(framesBySize)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tables)->Apply(tablesBySize)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TablesReference)->Apply(tablesBySize)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewCopy)->Apply(tablesBySize)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

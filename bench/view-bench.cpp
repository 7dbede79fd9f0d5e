// The kits' painter: a frame bitmap drawn into a window's canvas at its size, in each colour space
// a screen can have (BM_DrawBitmap/<space>/<width>/<height>), against converting its rows one by
// one as PixelConvert does (BM_DrawBitmapRows, the road every space took before pixman), and a
// solid fill of the whole canvas (BM_FillRect).
#include <Bitmap.h>
#include <View.h>
#include <Window.h>

#include <BitmapPrivate.h>
#include <PixelConvert.h>
#include <WindowCanvas.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

const char*
spaceName(color_space space)
{
	switch (space) {
		case B_CMAP8:
			return "B_CMAP8";
		case B_RGB15:
			return "B_RGB15";
		case B_RGB16:
			return "B_RGB16";
		default:
			return "B_RGB32";
	}
}

// A window of the size with one view covering it, and a bitmap of the size whose bytes all
// differ, for as long as the object lives.
class Stage {
public:
	Stage(int32 width, int32 height, color_space space) :
		fWindow(new BWindow(
			BRect(0, 0, float(width - 1), float(height - 1)), "bench", B_NO_BORDER_WINDOW, 0)),
		fView(new BView(
			BRect(0, 0, float(width - 1), float(height - 1)), "view", B_FOLLOW_ALL, B_WILL_DRAW)),
		fBitmap(BRect(0, 0, float(width - 1), float(height - 1)), space)
	{
		fWindow->Lock();
		fWindow->AddChild(fView);
		uint8* bits = static_cast<uint8*>(fBitmap.Bits());
		for (int32 i = 0; i < fBitmap.BitsLength(); i++)
			bits[i] = uint8(i * 7 + i / 251);
	}
	~Stage() { fWindow->Quit(); }

	BView* View() const { return fView; }
	const BBitmap& Bitmap() const { return fBitmap; }
	host::PixelBuffer& Canvas() const { return host::canvasOf(fWindow); }

private:
	BWindow* fWindow;
	BView* fView;
	BBitmap fBitmap;
};

void
BM_DrawBitmap(benchmark::State& state)
{
	Stage stage(int32(state.range(1)), int32(state.range(2)), color_space(state.range(0)));
	state.SetLabel(spaceName(color_space(state.range(0))));
	for (auto _ : state) {
		stage.View()->DrawBitmap(&stage.Bitmap(), B_ORIGIN);
		benchmark::ClobberMemory();
	}
}

void
BM_DrawBitmapRows(benchmark::State& state)
{
	Stage stage(int32(state.range(1)), int32(state.range(2)), color_space(state.range(0)));
	state.SetLabel(spaceName(color_space(state.range(0))));
	const host::PixelBuffer& bitmap = *host::pixelsOf(&stage.Bitmap());
	host::PixelBuffer& canvas = stage.Canvas();
	std::vector<uint32> row(size_t(bitmap.Width()));
	for (auto _ : state) {
		for (int32 y = 0; y < bitmap.Height(); y++) {
			host::rowToBGRA(bitmap.ColorSpace(), bitmap.RowBits(y), row.data(), bitmap.Width());
			std::memcpy(canvas.Row32(y), row.data(), row.size() * sizeof(uint32));
		}
		benchmark::ClobberMemory();
	}
}

void
BM_FillRect(benchmark::State& state)
{
	Stage stage(int32(state.range(0)), int32(state.range(1)), B_RGB32);
	stage.View()->SetHighColor(51, 102, 152);
	for (auto _ : state) {
		stage.View()->FillRect(stage.View()->Bounds());
		benchmark::ClobberMemory();
	}
}

void
spacesBySize(benchmark::internal::Benchmark* b)
{
	for (const color_space space : {B_CMAP8, B_RGB15, B_RGB16, B_RGB32}) {
		for (const int64_t size : {1920, 3840})
			b->Args({int64_t(space), size, size * 9 / 16});
	}
}

} // namespace

BENCHMARK(BM_DrawBitmap)->Apply(spacesBySize)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBitmapRows)->Apply(spacesBySize)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillRect)
	->Args({1920, 1080})
	->Args({3840, 2160})
	->UseRealTime()
	->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

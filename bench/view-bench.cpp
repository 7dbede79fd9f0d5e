// The kits' painter: a frame bitmap drawn into a window's canvas at its size, in each colour space
// a screen can have (BM_DrawBitmap/<space>/<width>/<height>, the canvas asked for after each
// drawing, so that the copy is made), against the same drawing that the window shows without a
// copy (BM_DrawBitmapShown: a B_RGB32 bitmap, or one in lent memory in the other spaces), against
// converting its rows one by one as PixelConvert does (BM_DrawBitmapRows, the road every space
// took before pixman), a bitmap of two thirds the size scaled up to the whole canvas to the
// nearest pixel (BM_DrawBitmapScaled), and a solid fill of the whole canvas (BM_FillRect).
#include <Bitmap.h>
#include <View.h>
#include <Window.h>

#include <BitmapMemory.h>
#include <BitmapPrivate.h>
#include <PixelConvert.h>
#include <WindowCanvas.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <optional>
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

// Memory as an output would lend it: zero-filled, of the layout asked for.
struct HeapSource : host::BitmapMemorySource {
	std::optional<host::LentBitmapMemory> Lend(
		int32 width, int32 height, color_space space, int32 bytesPerRow) override
	{
		auto bytes = std::make_shared<std::vector<uint8>>(size_t(bytesPerRow) * size_t(height));
		return host::LentBitmapMemory{
			host::PixelBuffer::Wrap(bytes->data(), width, height, space, bytesPerRow), bytes,
			host::nextLentMemoryId()};
	}
};

// A window of the size with one view covering it, and a bitmap of the size whose bytes all
// differ (in lent memory when asked), for as long as the object lives.
class Stage {
public:
	Stage(int32 width, int32 height, color_space space, bool lent = false) :
		fWindow(new BWindow(
			BRect(0, 0, float(width - 1), float(height - 1)), "bench", B_NO_BORDER_WINDOW, 0)),
		fView(new BView(
			BRect(0, 0, float(width - 1), float(height - 1)), "view", B_FOLLOW_ALL, B_WILL_DRAW)),
		fLender(lent ? &fSource : nullptr),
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
	const host::PixelBuffer& Shown() const { return host::shownPixels(fWindow); }

private:
	BWindow* fWindow;
	BView* fView;
	HeapSource fSource;
	host::BitmapMemoryScope fLender;
	BBitmap fBitmap;
};

void
BM_DrawBitmap(benchmark::State& state)
{
	Stage stage(int32(state.range(1)), int32(state.range(2)), color_space(state.range(0)));
	state.SetLabel(spaceName(color_space(state.range(0))));
	for (auto _ : state) {
		stage.View()->DrawBitmap(&stage.Bitmap(), B_ORIGIN);
		benchmark::DoNotOptimize(stage.Canvas().Bits());
		benchmark::ClobberMemory();
	}
}

void
BM_DrawBitmapShown(benchmark::State& state)
{
	const color_space space = color_space(state.range(0));
	Stage stage(int32(state.range(1)), int32(state.range(2)), space, space != B_RGB32);
	state.SetLabel(spaceName(space));
	for (auto _ : state) {
		stage.View()->DrawBitmap(&stage.Bitmap(), B_ORIGIN);
		benchmark::DoNotOptimize(stage.Shown().Bits());
		benchmark::ClobberMemory();
	}
	if (stage.Shown().Bits() != stage.Bitmap().Bits())
		state.SkipWithError("the window copied the bitmap");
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
BM_DrawBitmapScaled(benchmark::State& state)
{
	const color_space space = color_space(state.range(0));
	const int32 width = int32(state.range(1));
	const int32 height = int32(state.range(2));
	Stage stage(width, height, space);
	BBitmap small(BRect(0, 0, float(width * 2 / 3 - 1), float(height * 2 / 3 - 1)), space);
	uint8* bits = static_cast<uint8*>(small.Bits());
	for (int32 i = 0; i < small.BitsLength(); i++)
		bits[i] = uint8(i * 7 + i / 251);
	state.SetLabel(spaceName(space));
	for (auto _ : state) {
		stage.View()->DrawBitmap(&small, small.Bounds(), stage.View()->Bounds());
		benchmark::DoNotOptimize(stage.Canvas().Bits());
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
BENCHMARK(BM_DrawBitmapScaled)->Apply(spacesBySize)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBitmapShown)->Apply(spacesBySize)->UseRealTime()->Unit(benchmark::kNanosecond);
BENCHMARK(BM_DrawBitmapRows)->Apply(spacesBySize)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillRect)
	->Args({1920, 1080})
	->Args({3840, 2160})
	->UseRealTime()
	->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

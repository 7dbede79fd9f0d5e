// A full start of the saver and a few frames, on a screen and a view whose geometry comes from
// the input: screen size, bytes per row and colour space, the view's bounds (any floats), the
// stored speed and the number of frames. A start either fails with B_ERROR and leaves nothing
// behind a stop, or succeeds, and then every frame pixel is the screen pixel its table entry
// and the run's motion name. AddressSanitizer watches every pixel read and written.
#include "SaverFields.h"

#include <Bitmap.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <HostScreen.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

[[noreturn]] void
fault(const char* what)
{
	std::fprintf(stderr, "saver_fuzzer: %s\n", what);
	std::abort();
}

const color_space kSpaces[] = {B_CMAP8, B_RGB15, B_RGB16, B_RGB32, B_RGBA32, B_RGB24, B_GRAY8,
	B_RGB15_BIG, B_RGB32_BIG, B_NO_COLOR_SPACE};

float
edge(FuzzedDataProvider& input, float exact)
{
	switch (input.ConsumeIntegralInRange(0, 3)) {
		case 0:
			return exact;
		case 1:
			return exact + input.ConsumeFloatingPointInRange<float>(-2.0f, 2.0f);
		case 2:
			return input.ConsumeIntegralInRange<int32_t>(-70, 70);
		default:
			return input.ConsumeFloatingPoint<float>();
	}
}

uint32
pixelAt(const BBitmap* bitmap, size_t bytes, int64 index)
{
	uint32 value = 0;
	std::memcpy(&value, static_cast<const uint8*>(bitmap->Bits()) + index * int64(bytes), bytes);
	return value;
}

// The frame drawn at the given motion offset: pixel k shows source (index[k] + offset) mod N.
void
checkFrame(const Kiv_SSInspector& inspect, size_t bytes, uint32 offset)
{
	const BBitmap* screen = inspect.screenBitmap();
	const BBitmap* frame = inspect.frameBitmap();
	const int64 rowPixels = screen->BytesPerRow() / int64(bytes);
	const int64 count = rowPixels * inspect.height();
	if (count * int64(bytes) > screen->BitsLength() || count * int64(bytes) > frame->BitsLength())
		fault("a run whose tables cover more than its bitmaps");
	const int32* index = inspect.angleMap();
	for (int64 k = 0; k < count; k++) {
		if (index[k] < 0 || index[k] >= count)
			fault("a table entry outside the screen copy");
		const int64 source = (index[k] + int64(offset)) % count;
		if (pixelAt(frame, bytes, k) != pixelAt(screen, bytes, source))
			fault("a frame pixel that is not the one its table entry names");
	}
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	FuzzedDataProvider input(data, size);
	const color_space space = input.PickValueInArray(kSpaces);
	const int32 width = input.ConsumeIntegralInRange<int32>(1, 48);
	const int32 height = input.ConsumeIntegralInRange<int32>(1, 48);
	const size_t pixelBytes = bytes_per_pixel_of(space) > 0 ? bytes_per_pixel_of(space) : 1;
	const int32 bytesPerRow = input.ConsumeBool()
		? 0
		: width * int32(pixelBytes) + input.ConsumeIntegralInRange<int32>(-4, 64);
	BRect bounds;
	bounds.left = edge(input, 0);
	bounds.top = edge(input, 0);
	bounds.right = edge(input, float(width - 1));
	bounds.bottom = edge(input, float(height - 1));
	const int32 speed = input.ConsumeIntegral<int32>();
	const int32 frames = input.ConsumeIntegralInRange<int32>(0, 6);
	const bool previewFirst = input.ConsumeBool();

	auto device = std::make_shared<host::FramebufferScreen>(width, height, space, bytesPerRow);
	if (device->Pixels().Bits() != NULL) {
		uint8* bits = device->Pixels().Bits();
		const size_t length = device->Pixels().BitsLength();
		for (size_t i = 0; i < length; i++)
			bits[i] = uint8(i * 131 + 7);
	}
	host::setMainScreen(device);

	BMessage state;
	state.AddInt32("speed", speed);
	{
		BWindow* window
			= new BWindow(BRect(0, 0, width - 1, height - 1), "fuzz", B_NO_BORDER_WINDOW, 0);
		BView* view = new BView(bounds, "saver", B_FOLLOW_NONE, B_WILL_DRAW);
		window->Lock();
		window->AddChild(view);
		Kiv_SS saver(&state, 1);
		Kiv_SSInspector inspect(saver);
		if (previewFirst) {
			// Image 1 is no image here: the preview must fail and leave nothing.
			if (saver.StartSaver(view, true) != B_ERROR)
				fault("a preview without an image started");
		}
		const status_t status = saver.StartSaver(view, false);
		if (status != B_OK && status != B_ERROR)
			fault("a start returned neither B_OK nor B_ERROR");
		if (status == B_OK) {
			if (inspect.width() != width || inspect.height() != height)
				fault("a run on a view that does not cover the screen");
			for (int32 frame = 0; frame < frames; frame++) {
				const uint32 offset = inspect.motionOffset();
				saver.Draw(view, frame);
				checkFrame(inspect, pixelBytes, offset);
			}
		}
		saver.StopSaver();
		if (!inspect.idle())
			fault("a stop left resources behind");
		window->Quit();
	}
	host::setMainScreen(nullptr);
	return 0;
}

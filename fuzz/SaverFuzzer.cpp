// A full start of the saver and a few frames, on a screen and a view whose geometry comes from
// the input: screen size, bytes per row and colour space, the view's bounds (any floats), the
// stored speed and the number of frames. A start either fails with B_ERROR and draws nothing
// after, or succeeds on a view that covers the screen, and then every frame is the screen copy
// remapped: each pixel one of the copy's, each frame a whole shift of the first. After the stop
// nothing is drawn. AddressSanitizer watches every pixel read and written.
#include "DrawCalls.h"
#include "Kiv_Tunnel.h"

#include <Bitmap.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <DrawingLog.h>
#include <HostScreen.h>
#include <PixelConvert.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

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

// Every frame pixel is a pixel of the screen copy. Where its value is found only once in the
// copy it names its source, and every such source must have moved by the same amount since the
// first frame (its sources in first; empty for the first frame itself).
std::vector<int64>
checkFrame(const BBitmap* screen, const BBitmap* frame, size_t bytes, int32 height,
	const std::vector<int64>& first)
{
	const int64 count = screen->BytesPerRow() / int64(bytes) * height;
	if (count * int64(bytes) > screen->BitsLength() || count * int64(bytes) > frame->BitsLength())
		fault("a run whose frame covers more than its bitmaps");
	std::map<uint32, int64> sourceOf; // -1 where the value is found more than once
	for (int64 i = 0; i < count; i++) {
		auto [place, made] = sourceOf.emplace(pixelAt(screen, bytes, i), i);
		if (!made)
			place->second = -1;
	}
	std::vector<int64> sources(size_t(count), -1);
	int64 shift = -1;
	for (int64 k = 0; k < count; k++) {
		auto found = sourceOf.find(pixelAt(frame, bytes, k));
		if (found == sourceOf.end())
			fault("a frame pixel that is not in the screen copy");
		sources[size_t(k)] = found->second;
		if (first.empty() || found->second < 0 || first[size_t(k)] < 0)
			continue;
		const int64 moved = ((found->second - first[size_t(k)]) % count + count) % count;
		if (shift < 0)
			shift = moved;
		else if (moved != shift)
			fault("a frame that is not a whole shift of the first");
	}
	return sources;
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
		for (size_t i = 0; i + pixelBytes <= length; i += pixelBytes) {
			const uint32 number = uint32(i / pixelBytes);
			std::memcpy(bits + i, &number, pixelBytes);
		}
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
		if (previewFirst) {
			// Image 1 is no image here: the preview must fail and draw nothing.
			if (saver.StartSaver(view, true) != B_ERROR)
				fault("a preview without an image started");
			if (!drawCallsOf(saver, view, 0).empty())
				fault("a failed preview drew");
		}
		const status_t status = saver.StartSaver(view, false);
		if (status != B_OK && status != B_ERROR)
			fault("a start returned neither B_OK nor B_ERROR");
		if (status == B_OK) {
			std::vector<int64> first;
			const BBitmap* screen = NULL;
			const BBitmap* frameBitmap = NULL;
			for (int32 frame = 0; frame < frames; frame++) {
				std::vector<host::DrawCall> calls = drawCallsOf(saver, view, frame);
				if (calls.size() != (frame == 0 ? 3u : 2u))
					fault("a frame that is not the copy, the tunnel and a sync");
				if (frame == 0) {
					screen = calls[0].bitmap;
					frameBitmap = calls[1].bitmap;
					const BRect covered(0, 0, width - 1, height - 1);
					if (screen->Bounds() != covered || frameBitmap->Bounds() != covered)
						fault("a run on a view that does not cover the screen");
				}
				std::vector<int64> sources
					= checkFrame(screen, frameBitmap, pixelBytes, height, first);
				if (frame == 0)
					first = sources;
			}
		} else if (!drawCallsOf(saver, view, 0).empty()) {
			fault("a failed start drew");
		}
		saver.StopSaver();
		if (!drawCallsOf(saver, view, 0).empty())
			fault("a stopped saver drew");
		window->Quit();
	}
	host::setMainScreen(nullptr);
	return 0;
}

// A million frames on a tiny screen at speeds whose sums wrap 32-bit arithmetic thousands of
// times: every pixel of every frame is the screen pixel that the tunnel's definition names, with
// the index worked out from the literal tables in exact arithmetic.
#include "HardeningSupport.h"
#include "SaverProbe.h"
#include "SaverStage.h"
#include "TunnelOracle.h"

#include <Bitmap.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Stress {
	const char* name;
	color_space space;
	int32 width;
	int32 height;
	int32 speed;
};

int64
modulo(int64 value, int64 count)
{
	const int64 remainder = value % count;
	return remainder < 0 ? remainder + count : remainder;
}

uint32
pixelAt(const BBitmap* bitmap, size_t bytesPerPixel, int64 index)
{
	uint32 value = 0;
	std::memcpy(
		&value, static_cast<const uint8*>(bitmap->Bits()) + index * bytesPerPixel, bytesPerPixel);
	return value;
}

class TunnelStress : public testing::TestWithParam<Stress> {};

TEST_P(TunnelStress, EveryFrameShowsTheExactPixels)
{
	const Stress& stress = GetParam();
	hardening::SaverStage stage(stress.width, stress.height, stress.space);
	BMessage state;
	state.AddInt32("speed", stress.speed);
	Kiv_SS saver(&state, 1);
	ASSERT_TRUE(stage.Window()->Lock());
	ASSERT_EQ(saver.StartSaver(stage.View(), false), B_OK);

	// Frame 0 shows the screen copy and queues the frame bitmap, drawn into again every frame.
	const std::vector<host::DrawCall> firstCalls = drawCallsOf(saver, stage.View(), 0);
	ASSERT_EQ(firstCalls.size(), 3u);
	const BBitmap* screen = firstCalls[0].bitmap;
	const BBitmap* frame = firstCalls[1].bitmap;
	const size_t pixelBytes = bytes_per_pixel_of(stress.space);
	const int32 rowPixels = screen->BytesPerRow() / int32(pixelBytes);
	ASSERT_EQ(frame->BytesPerRow(), screen->BytesPerRow());
	const int64 count = int64(rowPixels) * stress.height;
	const std::vector<int64_t> sources
		= tunnel::test::literalSources({rowPixels, stress.height}, 0, 0, 0);
	// The turn keeps the speed of the start; with both at the stored speed every index moves by
	// R * speed + speed a frame.
	const int64 step = modulo(int64(rowPixels) * stress.speed + stress.speed, count);

	const int64 frames = hardening::scaled(1000000);
	int64 offset = 0;
	for (int64 n = 0; n < frames; n++) {
		if (n > 0)
			saver.Draw(stage.View(), int32(n));
		for (int64 k = 0; k < count; k++) {
			const int64 source = modulo(sources[size_t(k)] + offset, count);
			const uint32 shown = pixelAt(frame, pixelBytes, k);
			const uint32 expected = pixelAt(screen, pixelBytes, source);
			if (shown != expected) {
				FAIL() << "frame " << n << ", pixel " << k << " shows " << shown
					   << " instead of source pixel " << source << " (" << expected << ")";
			}
		}
		offset = modulo(offset + step, count);
	}
	saver.StopSaver();
	EXPECT_TRUE(drawCallsOf(saver, stage.View(), 0).empty());
	stage.Window()->Unlock();
}

INSTANTIATE_TEST_SUITE_P(TinyScreens, TunnelStress,
	testing::Values(Stress{"rgb32_4x3_int32_max", B_RGB32, 4, 3, INT32_MAX},
		Stress{"rgb32_4x3_int32_min", B_RGB32, 4, 3, INT32_MIN},
		Stress{"cmap8_3x3_padded_rows", B_CMAP8, 3, 3, 0x7ffffff1},
		Stress{"rgb16_5x2_backwards", B_RGB16, 5, 2, -0x40000001},
		Stress{"rgb15_4x3_quarter_range", B_RGB15, 4, 3, 0x40000003}),
	[](const testing::TestParamInfo<Stress>& param) { return std::string(param.param.name); });

} // namespace

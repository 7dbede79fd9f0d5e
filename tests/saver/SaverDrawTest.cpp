// What the saver draws each frame, as the host's view records it.
#include "SaverFixture.h"
#include "SaverProbe.h"

#include <Bitmap.h>
#include <View.h>

#include <DrawingLog.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Op = host::DrawCall::Op;

std::vector<Op>
opsOf(const std::vector<host::DrawCall>& calls)
{
	std::vector<Op> ops;
	for (const host::DrawCall& call : calls)
		ops.push_back(call.op);
	return ops;
}

struct PreviewLayout {
	const char* what;
	BRect bounds;
	BPoint icon;
};

class SaverPreviewDraw : public testing::TestWithParam<PreviewLayout> {};

TEST_P(SaverPreviewDraw, FillsLightBlueAndCentresTheIconOnce)
{
	LoadedImage addOn(addOnPath());
	BView view(GetParam().bounds, "preview", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, addOn.id);
	ASSERT_EQ(saver.StartSaver(&view, true), B_OK);

	host::recordDrawing(&view, true);
	saver.Draw(&view, 0);
	std::vector<host::DrawCall> calls = host::drawCalls(&view);
	ASSERT_EQ(opsOf(calls),
		(std::vector<Op>{Op::SetHighColor, Op::FillRect, Op::SetDrawingMode, Op::DrawBitmapAt}));
	EXPECT_EQ(calls[0].color, (rgb_color{102, 203, 255, 0}));
	EXPECT_EQ(calls[1].rect, view.Bounds());
	EXPECT_EQ(calls[2].mode, B_OP_OVER);
	EXPECT_EQ(calls[3].point, GetParam().icon);
	ASSERT_NE(calls[3].bitmap, nullptr);
	EXPECT_EQ(calls[3].bitmap->Bounds(), BRect(0, 0, 31, 31));

	host::clearDrawCalls(&view);
	for (int32 frame : {1, 2, 50})
		saver.Draw(&view, frame);
	EXPECT_TRUE(host::drawCalls(&view).empty());
	saver.StopSaver();
}

INSTANTIATE_TEST_SUITE_P(Sizes, SaverPreviewDraw,
	testing::Values(PreviewLayout{"at_origin", BRect(0, 0, 119, 89), BPoint(43.5f, 28.5f)},
		PreviewLayout{"moved", BRect(10, 10, 129, 99), BPoint(43.5f, 28.5f)},
		PreviewLayout{"large", BRect(0, 0, 639, 479), BPoint(303.5f, 223.5f)}),
	[](const testing::TestParamInfo<PreviewLayout>& param) {
		return std::string(param.param.what);
	});

TEST(SaverFullDraw, FrameZeroShowsTheCopyThenTheTunnel)
{
	MainScreen screen(40, 30, B_RGB32);
	BView view(BRect(0, 0, 39, 29), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, 1);

	for (int run = 0; run < 2; run++) {
		ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
		std::vector<host::DrawCall> calls = drawCallsOf(saver, &view, 0);
		ASSERT_EQ(opsOf(calls), (std::vector<Op>{Op::DrawBitmap, Op::DrawBitmapAsync, Op::Sync}));
		EXPECT_EQ(static_cast<const uint8*>(calls[0].bitmap->Bits())[1],
			screen.device().Pixels().Bits()[1]);
		const BBitmap* frame = calls[1].bitmap;
		EXPECT_NE(frame, calls[0].bitmap);

		// Later frames queue the same frame bitmap again, redrawn.
		calls = drawCallsOf(saver, &view, 7);
		ASSERT_EQ(opsOf(calls), (std::vector<Op>{Op::DrawBitmapAsync, Op::Sync}));
		EXPECT_EQ(calls[0].bitmap, frame);
		saver.StopSaver();
	}
}

TEST(SaverFullDraw, NothingWithoutASuccessfulStart)
{
	MainScreen screen(40, 30, B_RGB24);
	BView view(BRect(0, 0, 39, 29), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, 1);
	host::recordDrawing(&view, true);

	saver.Draw(&view, 0);
	EXPECT_EQ(saver.StartSaver(&view, false), B_ERROR);
	host::clearDrawCalls(&view);
	saver.Draw(&view, 0);
	saver.Draw(&view, 1);
	EXPECT_TRUE(host::drawCalls(&view).empty());
	saver.StartSaver(&view, true); // image 1 is not loaded: the preview fails too
	saver.Draw(&view, 0);
	EXPECT_TRUE(host::drawCalls(&view).empty());
}

// Padding pixels of the screen copy's rows are part of the texture: a 5-pixel 8-bit row is
// 8 pixels long, which makes this the 8 x 4 texture whose first frame's source indexes are known
// pixel by pixel. The padding of the frame's rows is remapped too.
TEST(SaverFullDraw, PaddedRowsRemapAsWholeRows)
{
	MainScreen screen(5, 4, B_CMAP8);
	screen.numberPixels();
	BView view(BRect(0, 0, 4, 3), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, 1);
	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);

	std::vector<host::DrawCall> calls = drawCallsOf(saver, &view, 0);
	ASSERT_EQ(calls.size(), 3u);
	ASSERT_EQ(calls[0].bitmap->BytesPerRow(), 8);
	std::vector<uint8> texture = bytesOf(calls[0].bitmap);
	std::vector<uint8> frame = bytesOf(calls[1].bitmap);
	ASSERT_EQ(texture.size(), 32u);
	ASSERT_EQ(frame.size(), 32u);

	const uint8 firstSources[32] = {30, 6, 14, 23, 0, 26, 18, 11, 5, 13, 22, 22, 16, 26, 27, 20, 20,
		28, 12, 28, 22, 20, 4, 20, 19, 27, 2, 2, 24, 30, 29, 20};
	for (int k = 0; k < 32; k++)
		EXPECT_EQ(frame[k], texture[firstSources[k]]) << "pixel " << k;

	// Speed 2: every source index of the next frame is 8 * 2 + 2 = 18 further on, modulo 32.
	frame = drawFrame(saver, &view, 1);
	ASSERT_EQ(frame.size(), 32u);
	for (int k = 0; k < 32; k++)
		EXPECT_EQ(frame[k], texture[(firstSources[k] + 18) % 32]) << "pixel " << k;
	saver.StopSaver();
}

} // namespace

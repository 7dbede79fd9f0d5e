// What the saver draws each frame, as the host's view records it.
#include "SaverFields.h"
#include "SaverFixture.h"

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
	EXPECT_EQ(calls[3].bitmap, Kiv_SSInspector(saver).icon());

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
	Kiv_SSInspector inspect(saver);

	for (int run = 0; run < 2; run++) {
		ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
		host::recordDrawing(&view, true);
		host::clearDrawCalls(&view);
		saver.Draw(&view, 0);
		std::vector<host::DrawCall> calls = host::drawCalls(&view);
		ASSERT_EQ(opsOf(calls), (std::vector<Op>{Op::DrawBitmap, Op::DrawBitmapAsync, Op::Sync}));
		EXPECT_EQ(calls[0].bitmap, inspect.screenBitmap());
		EXPECT_EQ(calls[1].bitmap, inspect.frameBitmap());

		host::clearDrawCalls(&view);
		saver.Draw(&view, 7);
		calls = host::drawCalls(&view);
		ASSERT_EQ(opsOf(calls), (std::vector<Op>{Op::DrawBitmapAsync, Op::Sync}));
		EXPECT_EQ(calls[0].bitmap, inspect.frameBitmap());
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
// 8 pixels long, which makes this the 8 x 4 picture whose first frame is known pixel by pixel.
TEST(SaverFullDraw, PaddedRowsRemapAsWholeRows)
{
	MainScreen screen(5, 4, B_CMAP8);
	BView view(BRect(0, 0, 4, 3), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, 1);
	Kiv_SSInspector inspect(saver);
	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	ASSERT_EQ(inspect.screenBitmap()->BytesPerRow(), 8);

	uint8* texture = static_cast<uint8*>(inspect.screenBitmap()->Bits());
	for (int k = 0; k < 32; k++)
		texture[k] = uint8(k);
	saver.Draw(&view, 0);

	const uint8 firstFrame[32] = {30, 6, 14, 23, 0, 26, 18, 11, 5, 13, 22, 22, 16, 26, 27, 20, 20,
		28, 12, 28, 22, 20, 4, 20, 19, 27, 2, 2, 24, 30, 29, 20};
	const uint8* frame = static_cast<const uint8*>(inspect.frameBitmap()->Bits());
	for (int k = 0; k < 32; k++)
		EXPECT_EQ(frame[k], firstFrame[k]) << "pixel " << k;

	// Speed 2: every index of the next frame is 8 * 2 + 2 = 18 further on, modulo 32.
	saver.Draw(&view, 1);
	for (int k = 0; k < 32; k++)
		EXPECT_EQ(frame[k], (firstFrame[k] + 18) % 32) << "pixel " << k;
	saver.StopSaver();
}

TEST(SaverFullDraw, ASpeedChangeMovesTheWholeNextFrame)
{
	MainScreen screen(5, 4, B_CMAP8);
	BView view(BRect(0, 0, 4, 3), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, 1);
	Kiv_SSInspector inspect(saver);
	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	uint8* texture = static_cast<uint8*>(inspect.screenBitmap()->Bits());
	for (int k = 0; k < 32; k++)
		texture[k] = uint8(k);

	saver.Draw(&view, 0);
	const uint8* frame = static_cast<const uint8*>(inspect.frameBitmap()->Bits());
	std::vector<uint8> first(frame, frame + 32);
	inspect.setSpeed(5); // forward by 5 rows, turning still by the start's 2 columns
	saver.Draw(&view, 1);
	saver.Draw(&view, 2);
	for (int k = 0; k < 32; k++)
		EXPECT_EQ(frame[k], (first[k] + 18 + 8 * 5 + 2) % 32) << "pixel " << k;
	saver.StopSaver();
}

} // namespace

// Starting and stopping runs of the saver, on a main screen of the test's choosing.
#include "SaverFields.h"
#include "SaverFixture.h"

#include <DrawingLog.h>

#include <Bitmap.h>
#include <Message.h>
#include <View.h>
#include <image.h>

#include <AllocationFaults.h>

#include <gtest/gtest.h>

namespace {

struct FullStart {
	const char* what;
	color_space space;
	int32 width;
	int32 height;
	int32 bytesPerRow; // as the screen copy reports it
	int32 rowPixels;
};

class SaverFullStart : public testing::TestWithParam<FullStart> {};

TEST_P(SaverFullStart, PreparesTheRun)
{
	const FullStart& start = GetParam();
	MainScreen screen(start.width, start.height, start.space);
	BView view(BRect(0, 0, start.width - 1, start.height - 1), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, 1);
	Kiv_SSInspector inspect(saver);

	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	EXPECT_EQ(inspect.width(), start.width);
	EXPECT_EQ(inspect.height(), start.height);
	EXPECT_EQ(inspect.colorSpace(), start.space);
	ASSERT_NE(inspect.screenBitmap(), nullptr);
	ASSERT_NE(inspect.frameBitmap(), nullptr);
	EXPECT_EQ(inspect.screenBitmap()->BytesPerRow(), start.bytesPerRow);
	EXPECT_EQ(inspect.frameBitmap()->Bounds(), BRect(0, 0, start.width - 1, start.height - 1));
	EXPECT_NE(inspect.angleMap(), nullptr);
	// The depth table serves only the fold, and goes with it.
	EXPECT_EQ(inspect.depthMap(), nullptr);
	EXPECT_EQ(saver.TickSize(), 10000);
	EXPECT_FALSE(inspect.preview());

	int bytes = int(bytes_per_pixel_of(start.space));
	const void* screenBits = inspect.screenBitmap()->Bits();
	const void* frameBits = inspect.frameBitmap()->Bits();
	EXPECT_EQ(inspect.src8(), bytes == 1 ? screenBits : nullptr);
	EXPECT_EQ(inspect.dst8(), bytes == 1 ? frameBits : nullptr);
	EXPECT_EQ(inspect.src16(), bytes == 2 ? screenBits : nullptr);
	EXPECT_EQ(inspect.dst16(), bytes == 2 ? frameBits : nullptr);
	EXPECT_EQ(inspect.src32(), bytes == 4 ? screenBits : nullptr);
	EXPECT_EQ(inspect.dst32(), bytes == 4 ? frameBits : nullptr);

	// Every table entry is a pixel of the screen copy: the folded index lies in [0, N).
	int64 entries = int64(start.rowPixels) * start.height;
	for (int64 k = 0; k < entries; k++) {
		ASSERT_GE(inspect.angleMap()[k], 0) << k;
		ASSERT_LT(inspect.angleMap()[k], entries) << k;
	}

	saver.StopSaver();
	EXPECT_TRUE(inspect.idle());
}

INSTANTIATE_TEST_SUITE_P(Screens, SaverFullStart,
	testing::Values(FullStart{"rgb32_1024x768", B_RGB32, 1024, 768, 4096, 1024},
		FullStart{"cmap8_800x600", B_CMAP8, 800, 600, 800, 800},
		FullStart{"rgb16_1023_padded", B_RGB16, 1023, 20, 2048, 1024},
		FullStart{"rgb15_1023_padded", B_RGB15, 1023, 20, 2048, 1024},
		FullStart{"cmap8_801_padded", B_CMAP8, 801, 6, 804, 804},
		FullStart{"rgb32_one_pixel", B_RGB32, 1, 1, 4, 1}),
	[](const testing::TestParamInfo<FullStart>& param) { return std::string(param.param.what); });

class SaverRefusedSpace : public testing::TestWithParam<color_space> {};

TEST_P(SaverRefusedSpace, LeavesBothBitmapsUnmade)
{
	MainScreen screen(64, 48, GetParam());
	BView view(BRect(0, 0, 63, 47), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, 1);
	Kiv_SSInspector inspect(saver);
	saver.SetTickSize(123);

	EXPECT_EQ(saver.StartSaver(&view, false), B_ERROR);
	EXPECT_EQ(inspect.screenBitmap(), nullptr);
	EXPECT_EQ(inspect.frameBitmap(), nullptr);
	EXPECT_EQ(inspect.colorSpace(), GetParam());
	EXPECT_EQ(inspect.width(), 64);
	EXPECT_EQ(inspect.height(), 48);
	EXPECT_EQ(saver.TickSize(), 123);
	EXPECT_EQ(view.DrawingMode(), B_OP_COPY);
	saver.StopSaver();
	EXPECT_TRUE(inspect.idle());
}

INSTANTIATE_TEST_SUITE_P(Spaces, SaverRefusedSpace,
	testing::Values(B_RGB24, B_RGBA32, B_GRAY8, B_RGBA15, B_RGB32_BIG),
	[](const testing::TestParamInfo<color_space>& param) {
		return "space_" + std::to_string(int(param.param));
	});

TEST(SaverFullStart, TruncatesFractionalBoundsThenAddsOne)
{
	MainScreen screen(800, 600, B_RGB32);
	BView view(BRect(0, 0, 799.5f, 599.9f), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, 1);
	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	EXPECT_EQ(Kiv_SSInspector(saver).width(), 800);
	EXPECT_EQ(Kiv_SSInspector(saver).height(), 600);
	saver.StopSaver();
}

TEST(SaverFullStart, RefusesAViewThatDoesNotCoverTheScreen)
{
	MainScreen screen(800, 600, B_RGB32);
	Kiv_SS saver(NULL, 1);
	for (BRect bounds : {BRect(0, 0, 399, 599), BRect(0, 0, 799, 799), BRect(0, 0, -1, -1)}) {
		BView view(bounds, "saver", B_FOLLOW_NONE, 0);
		EXPECT_EQ(saver.StartSaver(&view, false), B_ERROR);
		saver.StopSaver();
		EXPECT_TRUE(Kiv_SSInspector(saver).idle());
	}
}

TEST(SaverFullStart, RefusesWithoutAMainScreen)
{
	NoMainScreen none;
	BView view(BRect(0, 0, 9, 9), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, 1);
	EXPECT_EQ(saver.StartSaver(&view, false), B_ERROR);
	saver.StopSaver();
}

TEST(SaverFullStart, RefusesAScreenWhoseDistancesDoNotFitIn32Bits)
{
	// 100 000 rows of one pixel: few pixels, but the corner's y * y passes 2^31.
	MainScreen screen(1, 100000, B_CMAP8);
	BView view(BRect(0, 0, 0, 99999), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, 1);
	EXPECT_EQ(saver.StartSaver(&view, false), B_ERROR);
	saver.StopSaver();
	EXPECT_TRUE(Kiv_SSInspector(saver).idle());
}

// The screen copy is the first bitmap a full start makes, the frame the second: failing the
// first leaves neither, failing the second keeps the copy already taken.
class SaverBitmapFailure : public testing::TestWithParam<int32> {};

TEST_P(SaverBitmapFailure, LeavesWhatWasMadeAndDrawsNothing)
{
	const bool copyMade = GetParam() == 2;
	MainScreen screen(32, 16, B_RGB32);
	BView view(BRect(0, 0, 31, 15), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, 1);
	Kiv_SSInspector inspect(saver);
	saver.SetTickSize(77);

	host::failBitmapAllocation(GetParam());
	EXPECT_EQ(saver.StartSaver(&view, false), B_ERROR);
	host::failBitmapAllocation(0);
	EXPECT_EQ(inspect.frameBitmap(), nullptr);
	EXPECT_EQ(inspect.width(), 32);
	EXPECT_EQ(inspect.colorSpace(), B_RGB32);
	EXPECT_EQ(saver.TickSize(), 77);
	if (copyMade) {
		ASSERT_NE(inspect.screenBitmap(), nullptr);
		EXPECT_EQ(static_cast<const uint8*>(inspect.screenBitmap()->Bits())[1],
			screen.device().Pixels().Bits()[1]);
	} else {
		EXPECT_EQ(inspect.screenBitmap(), nullptr);
	}

	host::recordDrawing(&view, true);
	saver.Draw(&view, 0);
	EXPECT_TRUE(host::drawCalls(&view).empty()) << "no frame after a failed start";
	saver.StopSaver();
	EXPECT_TRUE(inspect.idle());
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, SaverBitmapFailure, testing::Values(1, 2),
	[](const testing::TestParamInfo<int32>& param) {
		return param.param == 1 ? std::string("screen_copy") : std::string("frame");
	});

TEST(SaverPreviewStart, IconThatCannotBeMade)
{
	LoadedImage addOn(addOnPath());
	Kiv_SS saver(NULL, addOn.id);
	host::failBitmapAllocation(1);
	EXPECT_EQ(saver.StartSaver(NULL, true), B_ERROR);
	host::failBitmapAllocation(0);
	EXPECT_TRUE(Kiv_SSInspector(saver).idle());
}

TEST(SaverFullStart, TurnStepKeepsTheSpeedOfTheStart)
{
	MainScreen screen(16, 8, B_RGB32);
	BView view(BRect(0, 0, 15, 7), "saver", B_FOLLOW_NONE, 0);
	BMessage state;
	state.AddInt32("speed", 3);
	Kiv_SS saver(&state, 1);
	Kiv_SSInspector inspect(saver);

	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	inspect.setSpeed(7);
	EXPECT_EQ(inspect.turnStep(), 3);
	saver.Draw(&view, 0);
	EXPECT_EQ(inspect.turnStep(), 3);
	saver.StopSaver();

	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	EXPECT_EQ(inspect.turnStep(), 7);
	saver.StopSaver();
}

TEST(SaverPreviewStart, LoadsTheIconOfTheAddOnFile)
{
	LoadedImage addOn(addOnPath());
	ASSERT_GT(addOn.id, 0);
	Kiv_SS saver(NULL, addOn.id);
	Kiv_SSInspector inspect(saver);

	ASSERT_EQ(saver.StartSaver(NULL, true), B_OK);
	ASSERT_NE(inspect.icon(), nullptr);
	EXPECT_EQ(inspect.icon()->Bounds(), BRect(0, 0, 31, 31));
	EXPECT_EQ(inspect.icon()->ColorSpace(), B_CMAP8);
	EXPECT_TRUE(inspect.preview());
	EXPECT_EQ(saver.TickSize(), 1000000);
	EXPECT_EQ(inspect.screenBitmap(), nullptr);

	saver.StopSaver();
	EXPECT_TRUE(inspect.idle());
}

TEST(SaverPreviewStart, FailsForAFileWithoutAnIcon)
{
	LoadedImage plain(testAddOnPath("kiv_plain_addon"));
	ASSERT_GT(plain.id, 0);
	Kiv_SS saver(NULL, plain.id);
	saver.SetTickSize(555);

	EXPECT_EQ(saver.StartSaver(NULL, true), B_ERROR);
	EXPECT_TRUE(Kiv_SSInspector(saver).idle());
	EXPECT_EQ(saver.TickSize(), 555);
}

TEST(SaverPreviewStart, FailsForAnImageThatIsNotLoaded)
{
	Kiv_SS saver(NULL, 999999);
	EXPECT_EQ(saver.StartSaver(NULL, true), B_ERROR);
	EXPECT_TRUE(Kiv_SSInspector(saver).idle());
}

TEST(SaverRuns, StartStopAndStartAgain)
{
	LoadedImage addOn(addOnPath());
	MainScreen screen(32, 16, B_RGB32);
	BView view(BRect(0, 0, 31, 15), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, addOn.id);
	Kiv_SSInspector inspect(saver);

	ASSERT_EQ(saver.StartSaver(&view, true), B_OK);
	saver.StopSaver();
	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	EXPECT_FALSE(inspect.preview());
	EXPECT_EQ(inspect.icon(), nullptr);
	saver.StopSaver();

	// A full run after a full run starts its motion from the beginning.
	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	saver.Draw(&view, 0);
	EXPECT_NE(inspect.motionOffset(), 0u);
	saver.StopSaver();
	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	EXPECT_EQ(inspect.motionOffset(), 0u);
	saver.StopSaver();
	saver.StopSaver();
	EXPECT_TRUE(inspect.idle());
}

TEST(SaverRuns, ASecondStartWithoutAStopReleasesTheFirst)
{
	LoadedImage addOn(addOnPath());
	MainScreen screen(32, 16, B_RGB32);
	BView view(BRect(0, 0, 31, 15), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, addOn.id);
	Kiv_SSInspector inspect(saver);

	ASSERT_EQ(saver.StartSaver(&view, true), B_OK);
	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	EXPECT_FALSE(inspect.preview());
	EXPECT_EQ(inspect.icon(), nullptr);
	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	ASSERT_EQ(saver.StartSaver(&view, true), B_OK);
	EXPECT_EQ(inspect.screenBitmap(), nullptr);
	EXPECT_EQ(inspect.angleMap(), nullptr);
	// No StopSaver: deleting the saver releases the run; the sanitizer build checks for leaks.
}

} // namespace

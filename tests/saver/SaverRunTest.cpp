// Starting and stopping runs of the saver, on a main screen of the test's choosing, seen as the
// host sees them: the status, the tick asked for, and what the following frames draw.
#include "SaverFixture.h"
#include "SaverProbe.h"

#include <Bitmap.h>
#include <File.h>
#include <Message.h>
#include <NodeInfo.h>
#include <View.h>
#include <image.h>

#include <AllocationFaults.h>
#include <BitmapPrivate.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Op = host::DrawCall::Op;

struct FullStart {
	const char* what;
	color_space space;
	int32 width;
	int32 height;
	int32 bytesPerRow; // as the screen copy reports it
	int32 rowPixels;
};

class SaverFullStart : public testing::TestWithParam<FullStart> {};

// The first frame shows the screen copy, then queues a frame of the view's size whose every
// pixel is one of the copy's; after the stop nothing is drawn.
TEST_P(SaverFullStart, CopiesTheScreenAndRemapsItIntoTheFrame)
{
	const FullStart& start = GetParam();
	MainScreen screen(start.width, start.height, start.space);
	screen.numberPixels();
	BView view(BRect(0, 0, start.width - 1, start.height - 1), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, 1);

	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	EXPECT_EQ(saver.TickSize(), 10000);
	std::vector<host::DrawCall> calls = drawCallsOf(saver, &view, 0);
	ASSERT_EQ(opsOf(calls), (std::vector<Op>{Op::DrawBitmap, Op::DrawBitmapAsync, Op::Sync}));

	const BBitmap* copy = calls[0].bitmap;
	EXPECT_EQ(copy->Bounds(), BRect(0, 0, start.width - 1, start.height - 1));
	EXPECT_EQ(copy->ColorSpace(), start.space);
	ASSERT_EQ(copy->BytesPerRow(), start.bytesPerRow);
	for (int32 y = 0; y < start.height; y++) {
		std::vector<uint8> row = screen.rowBytes(y);
		ASSERT_EQ(std::memcmp(host::pixelsOf(copy)->RowBits(y), row.data(), row.size()), 0)
			<< "row " << y;
	}

	const BBitmap* frame = calls[1].bitmap;
	EXPECT_EQ(frame->Bounds(), view.Bounds());
	EXPECT_EQ(frame->ColorSpace(), start.space);
	ASSERT_EQ(frame->BytesPerRow(), start.bytesPerRow);
	// Pixel i of the screen holds i, cut to the pixel's bytes: each frame pixel names its source,
	// which must be one of the copy's row pixels × height.
	size_t pixelBytes = size_t(screen.device().Pixels().BytesPerPixel());
	int64 entries = int64(start.rowPixels) * start.height;
	int64 names
		= pixelBytes >= 4 ? entries : std::min<int64>(entries, int64(1) << (8 * pixelBytes));
	const uint8* frameBits = static_cast<const uint8*>(frame->Bits());
	for (int64 k = 0; k < entries; k++) {
		uint32 source = 0;
		std::memcpy(&source, frameBits + size_t(k) * pixelBytes, pixelBytes);
		ASSERT_LT(int64(source), names) << "pixel " << k;
	}

	saver.StopSaver();
	expectDrawsNothing(saver, &view);
}

INSTANTIATE_TEST_SUITE_P(Screens, SaverFullStart,
	testing::Values(FullStart{"rgb32_1024x768", B_RGB32, 1024, 768, 4096, 1024},
		FullStart{"cmap8_800x600", B_CMAP8, 800, 600, 800, 800},
		FullStart{"rgb16_1023_padded", B_RGB16, 1023, 20, 2048, 1024},
		FullStart{"rgb15_1023_padded", B_RGB15, 1023, 20, 2048, 1024},
		FullStart{"cmap8_801_padded", B_CMAP8, 801, 6, 804, 804},
		FullStart{"rgb32_one_pixel", B_RGB32, 1, 1, 4, 1}),
	[](const testing::TestParamInfo<FullStart>& param) { return std::string(param.param.what); });

// A start that fails leaves the tick and the view's drawing mode as they were and draws nothing.
void
expectRefused(Kiv_SS& saver, BView& view)
{
	saver.SetTickSize(123);
	EXPECT_EQ(saver.StartSaver(&view, false), B_ERROR);
	EXPECT_EQ(saver.TickSize(), 123);
	EXPECT_EQ(view.DrawingMode(), B_OP_COPY);
	expectDrawsNothing(saver, &view);
	saver.StopSaver();
	expectDrawsNothing(saver, &view);
}

class SaverRefusedSpace : public testing::TestWithParam<color_space> {};

TEST_P(SaverRefusedSpace, DrawsNothing)
{
	MainScreen screen(64, 48, GetParam());
	BView view(BRect(0, 0, 63, 47), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, 1);
	expectRefused(saver, view);
}

INSTANTIATE_TEST_SUITE_P(Spaces, SaverRefusedSpace,
	testing::Values(B_RGB24, B_RGBA32, B_GRAY8, B_RGBA15, B_RGB32_BIG),
	[](const testing::TestParamInfo<color_space>& param) {
		return "space_" + std::to_string(int(param.param));
	});

// 799.5 - 0 truncates to 799, so the view is 800 pixels wide and covers the 800-pixel screen.
TEST(SaverFullStart, TruncatesFractionalBoundsThenAddsOne)
{
	MainScreen screen(800, 600, B_RGB32);
	BView view(BRect(0, 0, 799.5f, 599.9f), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, 1);
	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	const BBitmap* frame = queuedBitmap(drawCallsOf(saver, &view, 0));
	ASSERT_NE(frame, nullptr);
	EXPECT_EQ(frame->Bounds(), BRect(0, 0, 799, 599));
	saver.StopSaver();
}

TEST(SaverFullStart, RefusesAViewThatDoesNotCoverTheScreen)
{
	MainScreen screen(800, 600, B_RGB32);
	Kiv_SS saver(NULL, 1);
	for (BRect bounds : {BRect(0, 0, 399, 599), BRect(0, 0, 799, 799), BRect(0, 0, -1, -1)}) {
		BView view(bounds, "saver", B_FOLLOW_NONE, 0);
		expectRefused(saver, view);
	}
}

TEST(SaverFullStart, RefusesWithoutAMainScreen)
{
	NoMainScreen none;
	BView view(BRect(0, 0, 9, 9), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, 1);
	expectRefused(saver, view);
}

TEST(SaverFullStart, RefusesAScreenWhoseDistancesDoNotFitIn32Bits)
{
	// 100 000 rows of one pixel: few pixels, but the corner's y * y passes 2^31.
	MainScreen screen(1, 100000, B_CMAP8);
	BView view(BRect(0, 0, 0, 99999), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, 1);
	expectRefused(saver, view);
}

// A screen whose pixels cannot be read: the start has no texture and must fail.
class UnreadableScreen : public host::ScreenDevice {
public:
	BRect Frame() const override { return BRect(0, 0, 31, 15); }
	color_space ColorSpace() const override { return B_RGB32; }
	status_t ReadPixels(host::PixelBuffer&, BRect, bool) override { return B_IO_ERROR; }
};

TEST(SaverFullStart, RefusesAScreenThatCannotBeRead)
{
	host::setMainScreen(std::make_shared<UnreadableScreen>());
	BView view(BRect(0, 0, 31, 15), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, 1);
	expectRefused(saver, view);
	host::setMainScreen(nullptr);
}

// The screen copy is the first bitmap a full start makes, the frame the second; either failing
// fails the start, and what the start had made goes at the stop (the sanitizer build sees leaks).
class SaverBitmapFailure : public testing::TestWithParam<int32> {};

TEST_P(SaverBitmapFailure, FailsTheStart)
{
	MainScreen screen(32, 16, B_RGB32);
	BView view(BRect(0, 0, 31, 15), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, 1);
	host::failBitmapAllocation(GetParam());
	saver.SetTickSize(77);
	EXPECT_EQ(saver.StartSaver(&view, false), B_ERROR);
	host::failBitmapAllocation(0);
	EXPECT_EQ(saver.TickSize(), 77);
	expectDrawsNothing(saver, &view);
	saver.StopSaver();
	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	EXPECT_FALSE(drawFrame(saver, &view, 0).empty());
	saver.StopSaver();
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, SaverBitmapFailure, testing::Values(1, 2),
	[](const testing::TestParamInfo<int32>& param) {
		return param.param == 1 ? std::string("screen_copy") : std::string("frame");
	});

// The run's turning keeps the speed of its start, while its forward motion follows the panel;
// a new run takes the speed of its own start. On an 8 x 4 screen each frame moves every source
// index by 8 × speed + turn, modulo 32, the step made after each frame is drawn.
TEST(SaverFullStart, TurningKeepsTheSpeedOfTheStart)
{
	MainScreen screen(8, 4, B_CMAP8);
	screen.numberPixels();
	BView view(BRect(0, 0, 7, 3), "saver", B_FOLLOW_NONE, 0);
	BMessage state;
	state.AddInt32("speed", 3);
	Kiv_SS saver(&state, 1);

	auto expectStep = [](const std::vector<uint8>& from, const std::vector<uint8>& to, int step) {
		ASSERT_EQ(from.size(), 32u);
		ASSERT_EQ(to.size(), 32u);
		for (size_t k = 0; k < 32; k++)
			EXPECT_EQ(to[k], (from[k] + step) % 32) << "pixel " << k;
	};
	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	std::vector<uint8> frame0 = drawFrame(saver, &view, 0);
	setSpeedOnPanel(saver, 5);
	std::vector<uint8> frame1 = drawFrame(saver, &view, 1);
	std::vector<uint8> frame2 = drawFrame(saver, &view, 2);
	expectStep(frame0, frame1, (8 * 3 + 3) % 32);
	expectStep(frame1, frame2, (8 * 5 + 3) % 32);
	saver.StopSaver();

	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	frame0 = drawFrame(saver, &view, 0);
	frame1 = drawFrame(saver, &view, 1);
	expectStep(frame0, frame1, (8 * 5 + 5) % 32);
	saver.StopSaver();
}

// The Tracker icon of the add-on's own file, as the preview shows it.
std::vector<uint8>
iconOfFile(const std::string& path)
{
	BFile file(path.c_str(), B_READ_ONLY);
	BNodeInfo info(&file);
	BBitmap icon(BRect(0, 0, 31, 31), B_CMAP8);
	if (info.GetTrackerIcon(&icon, B_LARGE_ICON) != B_OK)
		return std::vector<uint8>();
	return bytesOf(&icon);
}

TEST(SaverPreviewStart, ShowsTheIconOfTheAddOnFile)
{
	LoadedImage addOn(addOnPath());
	ASSERT_GT(addOn.id, 0);
	BView view(BRect(0, 0, 119, 89), "preview", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, addOn.id);

	ASSERT_EQ(saver.StartSaver(&view, true), B_OK);
	EXPECT_EQ(saver.TickSize(), 1000000);
	std::vector<host::DrawCall> calls = drawCallsOf(saver, &view, 0);
	ASSERT_FALSE(calls.empty());
	ASSERT_EQ(calls.back().op, Op::DrawBitmapAt);
	const BBitmap* icon = calls.back().bitmap;
	EXPECT_EQ(icon->Bounds(), BRect(0, 0, 31, 31));
	EXPECT_EQ(icon->ColorSpace(), B_CMAP8);
	std::vector<uint8> expected = iconOfFile(addOnPath());
	ASSERT_FALSE(expected.empty());
	EXPECT_EQ(bytesOf(icon), expected);

	saver.StopSaver();
	expectDrawsNothing(saver, &view);
}

struct PreviewFailure {
	const char* what;
	bool plainImage;  // an image that loads but has no icon, or else one that is not loaded
	int32 failBitmap; // the bitmap allocation to fail, 0 for none
};

class SaverPreviewFailure : public testing::TestWithParam<PreviewFailure> {};

TEST_P(SaverPreviewFailure, DrawsNothingAndKeepsTheTick)
{
	const PreviewFailure& test = GetParam();
	LoadedImage addOn(test.plainImage ? testAddOnPath("kiv_plain_addon") : addOnPath());
	ASSERT_GT(addOn.id, 0);
	BView view(BRect(0, 0, 119, 89), "preview", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, test.failBitmap != 0 || test.plainImage ? addOn.id : 999999);
	saver.SetTickSize(555);

	host::failBitmapAllocation(test.failBitmap);
	EXPECT_EQ(saver.StartSaver(&view, true), B_ERROR);
	host::failBitmapAllocation(0);
	EXPECT_EQ(saver.TickSize(), 555);
	expectDrawsNothing(saver, &view);
	saver.StopSaver();
}

INSTANTIATE_TEST_SUITE_P(Cases, SaverPreviewFailure,
	testing::Values(PreviewFailure{"icon_cannot_be_made", false, 1},
		PreviewFailure{"file_without_an_icon", true, 0},
		PreviewFailure{"image_not_loaded", false, 0}),
	[](const testing::TestParamInfo<PreviewFailure>& param) {
		return std::string(param.param.what);
	});

// Each full run starts its motion from the beginning: the same screen gives the same frames.
TEST(SaverRuns, EachFullRunStartsFromTheBeginning)
{
	LoadedImage addOn(addOnPath());
	MainScreen screen(32, 16, B_RGB32);
	BView view(BRect(0, 0, 31, 15), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, addOn.id);

	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	std::vector<uint8> first = drawFrame(saver, &view, 0);
	std::vector<uint8> second = drawFrame(saver, &view, 1);
	EXPECT_NE(first, second);
	saver.StopSaver();

	ASSERT_EQ(saver.StartSaver(&view, true), B_OK);
	saver.StopSaver();
	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	EXPECT_EQ(drawFrame(saver, &view, 0), first);
	EXPECT_EQ(drawFrame(saver, &view, 1), second);
	saver.StopSaver();
	saver.StopSaver();
	expectDrawsNothing(saver, &view);
}

// A start without a stop in between replaces the run: the frames are the new run's kind.
TEST(SaverRuns, ASecondStartWithoutAStopReplacesTheFirst)
{
	LoadedImage addOn(addOnPath());
	MainScreen screen(32, 16, B_RGB32);
	BView view(BRect(0, 0, 31, 15), "saver", B_FOLLOW_NONE, 0);
	Kiv_SS saver(NULL, addOn.id);
	const std::vector<Op> fullFrame{Op::DrawBitmap, Op::DrawBitmapAsync, Op::Sync};

	ASSERT_EQ(saver.StartSaver(&view, true), B_OK);
	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	EXPECT_EQ(opsOf(drawCallsOf(saver, &view, 0)), fullFrame);
	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	ASSERT_EQ(saver.StartSaver(&view, true), B_OK);
	std::vector<host::DrawCall> preview = drawCallsOf(saver, &view, 0);
	ASSERT_FALSE(preview.empty());
	EXPECT_EQ(preview.back().op, Op::DrawBitmapAt);
	// No StopSaver: deleting the saver releases the run; the sanitizer build checks for leaks.
}

} // namespace

// What the saver draws each frame, seen in the pixels of the window it draws into.
#include "SaverFixture.h"
#include "SaverProbe.h"
#include "TunnelOracle.h"

#include "../host/CanvasFixture.h"

#include <Bitmap.h>
#include <File.h>
#include <NodeInfo.h>
#include <View.h>

#include <BitmapPrivate.h>
#include <DrawingLog.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Op = host::DrawCall::Op;

const uint32 kLightBlue = 0x66cbff;

// The canvas pixel without its alpha byte, which carries no meaning.
uint32
colourAt(const host::PixelBuffer& canvas, int32 x, int32 y)
{
	return canvas.Pixel32(x, y) & 0x00ffffffu;
}

// Where the canvas differs from what was expected, and how often; empty when it does not.
std::string
firstDifference(const host::PixelBuffer& canvas, const std::vector<uint32>& expected)
{
	int differences = 0;
	std::string first;
	for (int32 y = 0; y < canvas.Height(); y++) {
		for (int32 x = 0; x < canvas.Width(); x++) {
			const uint32 want = expected[size_t(y * canvas.Width() + x)];
			if (colourAt(canvas, x, y) == want)
				continue;
			if (differences++ == 0) {
				char text[96];
				snprintf(text, sizeof text, "(%d, %d) is %06x, not %06x", int(x), int(y),
					unsigned(colourAt(canvas, x, y)), unsigned(want));
				first = text;
			}
		}
	}
	return differences == 0 ? std::string()
							: first + " (" + std::to_string(differences) + " pixels differ)";
}

struct PreviewLayout {
	const char* what;
	int32 windowWidth;
	int32 windowHeight;
	BRect frame;    // of the saver's view in the window
	int32 iconLeft; // the icon's top left pixel in the window
	int32 iconTop;
};

void
PrintTo(const PreviewLayout& layout, std::ostream* out)
{
	*out << layout.what;
}

class SaverPreviewDraw : public CanvasTest, public testing::WithParamInterface<PreviewLayout> {};

// The view's own bounds are light blue, the icon lies over them in the middle, its transparent
// pixels showing the blue; the window outside the view is untouched, and later frames draw
// nothing.
TEST_P(SaverPreviewDraw, FillsLightBlueAndCentresTheIconOnce)
{
	const PreviewLayout& layout = GetParam();
	LoadedImage addOn(addOnPath());
	BFile file(addOnPath().c_str(), B_READ_ONLY);
	BNodeInfo nodeInfo(&file);
	BBitmap icon(BRect(0, 0, 31, 31), B_CMAP8);
	ASSERT_EQ(nodeInfo.GetTrackerIcon(&icon, B_LARGE_ICON), B_OK);

	makeWindow(layout.windowWidth, layout.windowHeight, layout.frame);
	std::vector<uint32> expected(size_t(layout.windowWidth * layout.windowHeight), 0);
	for (int32 y = int32(layout.frame.top); y <= int32(layout.frame.bottom); y++)
		for (int32 x = int32(layout.frame.left); x <= int32(layout.frame.right); x++)
			expected[size_t(y * layout.windowWidth + x)] = kLightBlue;
	for (int32 y = 0; y < 32; y++) {
		uint32 row[32];
		host::rowToBGRA(B_CMAP8, host::pixelsOf(&icon)->RowBits(y), row, 32);
		for (int32 x = 0; x < 32; x++) {
			if ((row[x] >> 24) != 0)
				expected[size_t((layout.iconTop + y) * layout.windowWidth + layout.iconLeft + x)]
					= row[x] & 0x00ffffffu;
		}
	}

	Kiv_SS saver(NULL, addOn.id);
	ASSERT_EQ(saver.StartSaver(fView, true), B_OK);
	saver.Draw(fView, 0);
	EXPECT_EQ(firstDifference(host::canvasOf(fWindow), expected), "");

	clear(kBlack);
	for (int32 frame : {1, 2, 50})
		saver.Draw(fView, frame);
	EXPECT_EQ(firstDifference(host::canvasOf(fWindow), std::vector<uint32>(expected.size(), 0)), "")
		<< "a later frame drew";
	saver.StopSaver();
}

INSTANTIATE_TEST_SUITE_P(Sizes, SaverPreviewDraw,
	testing::Values(PreviewLayout{"at_origin", 120, 90, BRect(0, 0, 119, 89), 44, 29},
		PreviewLayout{"moved", 140, 110, BRect(10, 10, 129, 99), 54, 39},
		PreviewLayout{"large", 640, 480, BRect(0, 0, 639, 479), 304, 224}),
	[](const testing::TestParamInfo<PreviewLayout>& param) {
		return std::string(param.param.what);
	});

class SaverFullDraw : public CanvasTest {};

// Frame 0 puts up the screen copy, then queues the tunnel's frame and waits for it: what stays
// is the tunnel, pixel for pixel the screen's pixels where the literal tunnel takes them from.
// Later frames queue the same bitmap, redrawn one step on.
TEST_F(SaverFullDraw, FrameZeroShowsTheCopyThenTheTunnel)
{
	MainScreen screen(40, 30, B_RGB32);
	makeWindow(40, 30, BRect(0, 0, 39, 29));
	const host::PixelBuffer& shown = screen.device().Pixels();
	const tunnel::Geometry geometry{40, 30};
	// The default speed, 2, is both the turn and the depth step.
	auto tunnelAfter = [&](int64_t frames) {
		std::vector<uint32> pixels;
		for (int64_t source : tunnel::test::literalSources(geometry, frames, 2, 2))
			pixels.push_back(shown.Pixel32(int32(source % 40), int32(source / 40)) & 0x00ffffffu);
		return pixels;
	};
	Kiv_SS saver(NULL, 1);

	for (int run = 0; run < 2; run++) {
		ASSERT_EQ(saver.StartSaver(fView, false), B_OK);
		std::vector<host::DrawCall> calls = drawCallsOf(saver, fView, 0);
		ASSERT_EQ(opsOf(calls), (std::vector<Op>{Op::DrawBitmap, Op::DrawBitmapAsync, Op::Sync}));
		EXPECT_EQ(bytesOf(calls[0].bitmap),
			std::vector<uint8>(shown.Bits(), shown.Bits() + shown.BitsLength()))
			<< "the first bitmap is not the screen copy";
		EXPECT_EQ(firstDifference(host::canvasOf(fWindow), tunnelAfter(0)), "") << "run " << run;
		const BBitmap* frame = calls[1].bitmap;

		calls = drawCallsOf(saver, fView, 7);
		ASSERT_EQ(opsOf(calls), (std::vector<Op>{Op::DrawBitmapAsync, Op::Sync}));
		EXPECT_EQ(calls[0].bitmap, frame);
		EXPECT_EQ(firstDifference(host::canvasOf(fWindow), tunnelAfter(1)), "") << "run " << run;
		saver.StopSaver();
	}
}

// Whatever a saver without a run is asked to draw, the window keeps its pixels.
TEST_F(SaverFullDraw, NothingWithoutASuccessfulStart)
{
	MainScreen screen(40, 30, B_RGB24);
	makeWindow(40, 30, BRect(0, 0, 39, 29));
	clear(kRed);
	const std::vector<std::string> allRed = mask(kRed);
	Kiv_SS saver(NULL, 1);

	saver.Draw(fView, 0);
	EXPECT_EQ(saver.StartSaver(fView, false), B_ERROR);
	saver.Draw(fView, 0);
	saver.Draw(fView, 1);
	EXPECT_EQ(mask(kRed), allRed) << "drawn after a refused start";
	saver.StartSaver(fView, true); // image 1 is not loaded: the preview fails too
	saver.Draw(fView, 0);
	EXPECT_EQ(mask(kRed), allRed) << "drawn after a refused preview";
}

// Padding pixels of the screen copy's rows are part of the texture: a 5-pixel 8-bit row is
// 8 pixels long, which makes this the 8 x 4 texture whose first frame's source indexes are known
// pixel by pixel. The padding of the frame's rows is remapped too, which no window shows: the
// frame's bytes are read from the bitmap itself.
TEST_F(SaverFullDraw, PaddedRowsRemapAsWholeRows)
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

// BScreen on the main screen the host sets: its frame, its space and copies of its pixels.
#include <Bitmap.h>
#include <Screen.h>

#include "BitmapPrivate.h"
#include "HostScreen.h"
#include "Palette.h"
#include "PixelConvert.h"

#include <gtest/gtest.h>

#include <string.h>

#include <memory>

namespace {

class ScreenTest : public testing::Test {
protected:
	// The main screen outlives a single test, so it is cleared here to keep one test's device from
	// reaching the next.
	void TearDown() override { host::setMainScreen(NULL); }

	// A screen whose every byte says where it is: row * 16 + byte offset in the row.
	std::shared_ptr<host::FramebufferScreen> paintedScreen(
		int32 width, int32 height, color_space space, int32 bytesPerRow)
	{
		auto screen = std::make_shared<host::FramebufferScreen>(width, height, space, bytesPerRow);
		// An EXPECT, because a failing ASSERT returns without a value and this method has one to
		// return.
		EXPECT_EQ(screen->InitCheck(), B_OK);
		host::PixelBuffer& pixels = screen->Pixels();
		// Padding is painted too, so a copy that took it along would be noticed. Values wrap at
		// 256: row 1 byte 2 holds 18, and row 16 byte 0 holds 0 again.
		for (int32 y = 0; y < height; y++)
			for (int32 i = 0; i < pixels.BytesPerRow(); i++)
				pixels.RowBits(y)[i] = uint8(y * 16 + i);
		host::setMainScreen(screen);
		return screen;
	}
};

TEST_F(ScreenTest, WithoutAMainScreenNothingIsThere)
{
	host::setMainScreen(NULL);
	BScreen screen(B_MAIN_SCREEN_ID);
	EXPECT_FALSE(screen.IsValid());
	EXPECT_FALSE(screen.Frame().IsValid());
	EXPECT_EQ(screen.ColorSpace(), B_NO_COLOR_SPACE);
	// The bitmap itself is usable, so the error can only come from the absent screen; misfit
	// bitmaps get B_BAD_VALUE instead.
	BBitmap bitmap(BRect(0, 0, 9, 9), B_RGB32);
	EXPECT_EQ(screen.ReadBitmap(&bitmap, false, NULL), B_ERROR);
}

TEST_F(ScreenTest, ReportsTheDevicesFrameAndSpace)
{
	paintedScreen(1024, 768, B_RGB32, 0);
	BScreen screen(B_MAIN_SCREEN_ID);
	EXPECT_TRUE(screen.IsValid());
	// BRect edges are inclusive, so 1024 columns end at 1023.
	EXPECT_EQ(screen.Frame(), BRect(0, 0, 1023, 767));
	EXPECT_EQ(screen.ColorSpace(), B_RGB32);
}

// The screen's stride is asked for, while the bitmap's is what BBitmap must choose by itself: 5
// one-byte pixels are padded to 8 bytes.
struct Layout {
	const char* what;
	int32 width;
	int32 height;
	color_space space;
	int32 screenBytesPerRow;
	int32 bitmapBytesPerRow;
};

class ScreenCopy : public ScreenTest, public testing::WithParamInterface<Layout> {};

// Both sides' rows are padded differently; only the pixels cross, row by row.
TEST_P(ScreenCopy, CopiesEveryPixelRowByRowAndNoPadding)
{
	const Layout& layout = GetParam();
	auto device
		= paintedScreen(layout.width, layout.height, layout.space, layout.screenBytesPerRow);
	BScreen screen;
	BBitmap bitmap(screen.Frame(), layout.space);
	ASSERT_EQ(bitmap.BytesPerRow(), layout.bitmapBytesPerRow);
	// Marks every byte, padding included. The painted values in these layouts stay below 0xee, so
	// a marked byte cannot be mistaken for a copied one.
	memset(bitmap.Bits(), 0xee, size_t(bitmap.BitsLength()));
	ASSERT_EQ(screen.ReadBitmap(&bitmap, true, NULL), B_OK);

	size_t rowBytes = size_t(layout.width) * bytes_per_pixel_of(layout.space);
	const host::PixelBuffer& copy = *host::pixelsOf(&bitmap);
	for (int32 y = 0; y < layout.height; y++) {
		for (int32 i = 0; i < copy.BytesPerRow(); i++) {
			// For three B_RGB16 pixels rowBytes is 6, so bytes 0 to 5 come from the screen and the
			// two padding bytes of the 8-byte row keep their mark.
			uint8 expected = size_t(i) < rowBytes ? uint8(y * 16 + i) : 0xee;
			ASSERT_EQ(copy.RowBits(y)[i], expected) << "row " << y << " byte " << i;
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Layouts, ScreenCopy,
	testing::Values(Layout{"cmap8_padded_screen", 5, 3, B_CMAP8, 12, 8},
		Layout{"cmap8_tight", 8, 2, B_CMAP8, 8, 8}, Layout{"rgb16_odd_width", 3, 4, B_RGB16, 10, 8},
		Layout{"rgb15_wide_rows", 2, 2, B_RGB15, 64, 4},
		Layout{"rgb32_padded", 3, 3, B_RGB32, 16, 12}),
	[](const testing::TestParamInfo<Layout>& param) { return std::string(param.param.what); });

TEST_F(ScreenTest, CopiesAPartGivenByBounds)
{
	paintedScreen(6, 4, B_CMAP8, 8);
	BScreen screen;
	// Columns 2 to 4 and rows 1 to 2, both ends included: 3 x 2 pixels, the size of the bitmap
	// below. Screen pixel (2, 1) lands at (0, 0), hence 1 * 16 + 2 = 18.
	BRect part(2, 1, 4, 2);
	BBitmap bitmap(BRect(0, 0, 2, 1), B_CMAP8);
	ASSERT_EQ(screen.ReadBitmap(&bitmap, false, &part), B_OK);
	const host::PixelBuffer& copy = *host::pixelsOf(&bitmap);
	EXPECT_EQ(*copy.PixelAt(0, 0), 1 * 16 + 2);
	EXPECT_EQ(*copy.PixelAt(2, 0), 1 * 16 + 4);
	EXPECT_EQ(*copy.PixelAt(1, 1), 2 * 16 + 3);
}

TEST_F(ScreenTest, RefusesBitmapsOfAnotherSizeOrSpace)
{
	paintedScreen(8, 8, B_RGB16, 0);
	BScreen screen;
	BBitmap otherSpace(BRect(0, 0, 7, 7), B_RGB32);
	BBitmap smaller(BRect(0, 0, 6, 7), B_RGB16);
	BBitmap larger(BRect(0, 0, 8, 7), B_RGB16);
	BBitmap fits(BRect(0, 0, 7, 7), B_RGB16);
	// Right and bottom 8 lie one past the last pixel, 7.
	BRect outside(4, 4, 8, 8);
	EXPECT_EQ(screen.ReadBitmap(&otherSpace, false, NULL), B_BAD_VALUE);
	EXPECT_EQ(screen.ReadBitmap(&smaller, false, NULL), B_BAD_VALUE);
	EXPECT_EQ(screen.ReadBitmap(&larger, false, NULL), B_BAD_VALUE);
	EXPECT_EQ(screen.ReadBitmap(&fits, false, &outside), B_BAD_VALUE);
	EXPECT_EQ(screen.ReadBitmap(NULL, false, NULL), B_BAD_VALUE);
	// The same bitmap succeeds with the whole screen, so the refusal above came from the bounds.
	EXPECT_EQ(screen.ReadBitmap(&fits, false, NULL), B_OK);
}

TEST_F(ScreenTest, CursorIsDrawnIntoTheCopyOnlyWhenAsked)
{
	auto device = paintedScreen(20, 20, B_CMAP8, 0);
	// One byte is one pixel in B_CMAP8, so a memset paints the whole screen blue.
	memset(device->Pixels().Bits(), host::nearestPaletteIndex(0, 0, 255),
		device->Pixels().BitsLength());
	device->SetCursor(BPoint(5, 6));
	BScreen screen;
	BBitmap with(screen.Frame(), B_CMAP8), without(screen.Frame(), B_CMAP8);
	ASSERT_EQ(screen.ReadBitmap(&with, true, NULL), B_OK);
	ASSERT_EQ(screen.ReadBitmap(&without, false, NULL), B_OK);

	auto at
		= [](BBitmap& bitmap, int32 x, int32 y) { return *host::pixelsOf(&bitmap)->PixelAt(x, y); };
	uint8 blue = host::nearestPaletteIndex(0, 0, 255);
	uint8 black = host::nearestPaletteIndex(0, 0, 0);
	uint8 white = host::nearestPaletteIndex(255, 255, 255);
	EXPECT_EQ(at(with, 5, 6), black); // the tip
	EXPECT_EQ(at(with, 6, 9), white); // inside the arrow
	EXPECT_EQ(at(with, 4, 6), blue);  // left of it
	EXPECT_EQ(at(without, 5, 6), blue);
	// The screen itself is left as it was.
	EXPECT_EQ(*device->Pixels().PixelAt(5, 6), blue);

	device->HideCursor();
	// The earlier copy in this bitmap had the arrow; reading again must overwrite it with plain
	// blue.
	ASSERT_EQ(screen.ReadBitmap(&with, true, NULL), B_OK);
	EXPECT_EQ(at(with, 5, 6), blue);
}

TEST_F(ScreenTest, AnOpenScreenKeepsItsDevice)
{
	paintedScreen(4, 4, B_RGB32, 0);
	BScreen screen;
	// The open BScreen goes on using the device it found when it was made; only a BScreen made
	// afterwards sees that the main screen is gone.
	host::setMainScreen(NULL);
	EXPECT_TRUE(screen.IsValid());
	EXPECT_EQ(screen.Frame(), BRect(0, 0, 3, 3));
	EXPECT_FALSE(BScreen().IsValid());
}

TEST(FramebufferScreen, RefusesImpossibleLayouts)
{
	EXPECT_EQ(host::FramebufferScreen(0, 4, B_RGB32).InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(host::FramebufferScreen(4, 4, B_GRAY1).InitCheck(), B_BAD_VALUE);
	// A row of four 32-bit pixels needs 16 bytes, so a stride of 12 is refused.
	EXPECT_EQ(host::FramebufferScreen(4, 4, B_RGB32, 12).InitCheck(), B_BAD_VALUE);
	host::FramebufferScreen broken(4, 4, B_RGB32, 12);
	// A refused screen can still be asked: it reports an invalid frame and has no pixels.
	EXPECT_FALSE(broken.Frame().IsValid());
	EXPECT_EQ(broken.Pixels().Bits(), nullptr);
}

} // namespace

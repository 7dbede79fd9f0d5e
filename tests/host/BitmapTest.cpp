// BBitmap: row padding by colour space, and pixel memory that fails without throwing.
#include <Bitmap.h>

#include "AllocationFaults.h"
#include "CountingAllocator.h"

#include <gtest/gtest.h>

#include <math.h>

#include <string>

namespace {

// A width in pixels and the row length expected for it, rounded up to a multiple of four bytes.
struct Padding {
	int32 width;
	color_space space;
	int32 bytesPerRow;
};

class BitmapPadding : public testing::TestWithParam<Padding> {};

TEST_P(BitmapPadding, RowsArePaddedToWholeWords)
{
	const Padding& padding = GetParam();
	// Bounds include both edges, so the right edge is width - 1, and a bottom edge of 2 gives the
	// three rows used for BitsLength below.
	BBitmap bitmap(BRect(0, 0, float(padding.width - 1), 2), padding.space);
	ASSERT_EQ(bitmap.InitCheck(), B_OK);
	ASSERT_NE(bitmap.Bits(), nullptr);
	EXPECT_EQ(bitmap.BytesPerRow(), padding.bytesPerRow);
	EXPECT_EQ(bitmap.BitsLength(), padding.bytesPerRow * 3);
	EXPECT_EQ(bitmap.ColorSpace(), padding.space);
}

// Widths sit on both sides of a word boundary. Five B_RGB24 pixels take 15 bytes and are padded to
// 16; four B_CMAP8 pixels fill a word exactly, and a fifth starts another.
INSTANTIATE_TEST_SUITE_P(Spaces, BitmapPadding,
	testing::Values(Padding{1, B_CMAP8, 4}, Padding{4, B_CMAP8, 4}, Padding{5, B_CMAP8, 8},
		Padding{32, B_CMAP8, 32}, Padding{800, B_CMAP8, 800}, Padding{7, B_GRAY8, 8},
		Padding{1, B_RGB15, 4}, Padding{3, B_RGB15, 8}, Padding{3, B_RGBA15, 8},
		Padding{5, B_RGB16, 12}, Padding{1024, B_RGB16, 2048}, Padding{1, B_RGB24, 4},
		Padding{2, B_RGB24, 8}, Padding{5, B_RGB24, 16}, Padding{3, B_RGB32, 12},
		Padding{1024, B_RGB32, 4096}, Padding{3, B_RGBA32, 12}, Padding{3, B_RGB16_BIG, 8},
		Padding{3, B_RGB32_BIG, 12}, Padding{3, B_RGBA32_BIG, 12}),
	[](const testing::TestParamInfo<Padding>& param) {
		// The names must be unique within the suite and widths repeat, so the number of the space
		// is added.
		return "w" + std::to_string(param.param.width) + "_space"
			+ std::to_string(int(param.param.space));
	});

struct Refused {
	const char* what;
	BRect bounds;
	color_space space;
	status_t status;
};

class BitmapRefused : public testing::TestWithParam<Refused> {};

TEST_P(BitmapRefused, HasNoPixelsAndSaysWhy)
{
	const Refused& refused = GetParam();
	BBitmap bitmap(refused.bounds, refused.space);
	EXPECT_EQ(bitmap.InitCheck(), refused.status);
	EXPECT_FALSE(bitmap.IsValid());
	EXPECT_EQ(bitmap.Bits(), nullptr);
	EXPECT_EQ(bitmap.BitsLength(), 0);
}

// Bounds or spaces that make no sense give B_BAD_VALUE; sizes that are only too large give
// B_NO_MEMORY. A row of 1e9 + 1 pixels needs about 4e9 bytes, past int32. At 65536 x 65536 a row
// is just 262144 bytes, but the whole is 17179869184. A width of 1e12 does not itself fit in
// int32, which counts as a bad value.
INSTANTIATE_TEST_SUITE_P(Cases, BitmapRefused,
	testing::Values(Refused{"inverted", BRect(0, 0, -1, 5), B_RGB32, B_BAD_VALUE},
		Refused{"nan", BRect(0, 0, NAN, 5), B_RGB32, B_BAD_VALUE},
		Refused{"no_space", BRect(0, 0, 9, 9), B_NO_COLOR_SPACE, B_BAD_VALUE},
		Refused{"one_bit", BRect(0, 0, 9, 9), B_GRAY1, B_BAD_VALUE},
		Refused{"unknown_space", BRect(0, 0, 9, 9), color_space(0x0777), B_BAD_VALUE},
		Refused{"row_past_int32", BRect(0, 0, 1e9f, 0), B_RGB32, B_NO_MEMORY},
		Refused{"bytes_past_int32", BRect(0, 0, 65535, 65535), B_RGB32, B_NO_MEMORY},
		Refused{"width_past_int32", BRect(0, 0, 1e12f, 0), B_CMAP8, B_BAD_VALUE}),
	[](const testing::TestParamInfo<Refused>& param) { return std::string(param.param.what); });

TEST(Bitmap, InjectedFailureHitsTheNthPixelAllocationOnly)
{
	// The counter runs on across tests, so only the difference is checked. It comes to 3 because
	// the failed attempt is counted too.
	int64 before = host::bitmapAllocationCount();
	host::failBitmapAllocation(2);
	BBitmap first(BRect(0, 0, 9, 9), B_CMAP8);
	BBitmap second(BRect(0, 0, 9, 9), B_CMAP8);
	BBitmap third(BRect(0, 0, 9, 9), B_CMAP8);
	EXPECT_EQ(first.InitCheck(), B_OK);
	EXPECT_EQ(second.InitCheck(), B_NO_MEMORY);
	EXPECT_EQ(second.Bits(), nullptr);
	EXPECT_EQ(third.InitCheck(), B_OK);
	EXPECT_EQ(host::bitmapAllocationCount() - before, 3);
}

TEST(Bitmap, FailingOperatorNewLeavesABitmapWithoutPixels)
{
	// Made and deleted before any failure is armed, so that anything allocated just once, on first
	// use, is not counted as the nth allocation.
	BBitmap* bitmap = new BBitmap(BRect(0, 0, 99, 99), B_RGB32);
	delete bitmap;
	// A bitmap on the stack allocates its pixels, then the record that holds them; either may fail.
	for (uint64_t nth : {1, 2}) {
		// Armed before the bitmap is made and disarmed at the end of each round, so the next round
		// counts from one again.
		testsupport::ScopedAllocationFailure failure(nth);
		BBitmap local(BRect(0, 0, 99, 99), B_RGB32);
		EXPECT_TRUE(testsupport::allocationFailed()) << nth;
		EXPECT_EQ(local.InitCheck(), B_NO_MEMORY) << nth;
		EXPECT_EQ(local.Bits(), nullptr) << nth;
		EXPECT_EQ(local.BitsLength(), 0) << nth;
	}
}

TEST(Bitmap, NewPixelsAreZero)
{
	BBitmap bitmap(BRect(0, 0, 6, 3), B_RGB24);
	ASSERT_EQ(bitmap.InitCheck(), B_OK);
	const uint8* bytes = static_cast<const uint8*>(bitmap.Bits());
	// BitsLength includes the padding, so that is checked too: seven pixels take 21 bytes in a row
	// of 24, and four rows make 96.
	for (int32 i = 0; i < bitmap.BitsLength(); i++)
		ASSERT_EQ(bytes[i], 0) << i;
}

TEST(Bitmap, SetBitsConvertsFromAnotherSpace)
{
	BBitmap bitmap(BRect(0, 0, 2, 1), B_RGB16);
	// Two rows of three B_RGB32 pixels: red, green, blue, then white, black, red.
	const uint32 pixels[6]
		= {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu, 0xff000000u, 0xffff0000u};
	// The source rows are not padded: three 4-byte pixels make 12 bytes, while the bitmap's own
	// rows take 8. Both rows are checked, since a mixed-up row length would show in the second.
	bitmap.SetBits(pixels, sizeof(pixels), 0, B_RGB32);
	const uint16* rows = static_cast<const uint16*>(bitmap.Bits());
	// Counted in 16-bit pixels: a row of 8 bytes gives 4, so rows[3] is padding and the second row
	// starts at rows[4].
	int32 stride = bitmap.BytesPerRow() / 2;
	// Five bits of red, six of green and five of blue, from the top down; alpha is dropped. Full
	// red sets the top five bits, 0xf800.
	EXPECT_EQ(rows[0], 0xf800);
	EXPECT_EQ(rows[1], 0x07e0);
	EXPECT_EQ(rows[2], 0x001f);
	EXPECT_EQ(rows[stride], 0xffff);
	EXPECT_EQ(rows[stride + 1], 0x0000);
	EXPECT_EQ(rows[stride + 2], 0xf800);
}

} // namespace

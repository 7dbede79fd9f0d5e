// Pixel buffers: row strides, sizes that cannot be, wrapped memory, areas and conversion.
#include "PixelBuffer.h"

#include <gtest/gtest.h>

#include <stdint.h>

#include <algorithm>
#include <vector>

namespace {

using host::PixelBuffer;

struct Layout {
	int32 width;
	color_space space;
	int32 bytesPerRow; // asked for; 0 for packed rows padded to words
	int32 expected;
};

class PixelBufferLayout : public testing::TestWithParam<Layout> {};

TEST_P(PixelBufferLayout, RowsAreStrideApartAndZeroed)
{
	const Layout& layout = GetParam();
	PixelBuffer buffer(layout.width, 3, layout.space, layout.bytesPerRow);
	ASSERT_EQ(buffer.InitCheck(), B_OK);
	EXPECT_TRUE(buffer.OwnsBits());
	EXPECT_EQ(buffer.BytesPerRow(), layout.expected);
	EXPECT_EQ(buffer.BitsLength(), size_t(layout.expected) * 3);
	EXPECT_EQ(buffer.RowBits(2) - buffer.RowBits(0), 2 * layout.expected);
	EXPECT_EQ(buffer.PixelAt(1, 1) - buffer.RowBits(1), buffer.BytesPerPixel());
	for (size_t i = 0; i < buffer.BitsLength(); i++)
		ASSERT_EQ(buffer.Bits()[i], 0) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Spaces, PixelBufferLayout,
	testing::Values(Layout{5, B_CMAP8, 0, 8}, Layout{3, B_RGB16, 0, 8}, Layout{5, B_RGB24, 0, 16},
		Layout{3, B_RGB32, 0, 12}, Layout{3, B_RGB32, 20, 20}, Layout{2, B_RGB24, 7, 7},
		// Large buffers come from another allocator.
		Layout{1 << 20, B_RGB32, 0, 4 << 20}));

TEST(PixelBuffer, EveryNewBufferIsZeroEvenWhereAFreedOneWasWritten)
{
	for (int32 width : {64, 1 << 20}) {
		for (int round = 0; round < 3; round++) {
			PixelBuffer buffer(width, 2, B_RGB32);
			ASSERT_EQ(buffer.InitCheck(), B_OK);
			for (size_t i = 0; i < buffer.BitsLength(); i += 61)
				ASSERT_EQ(buffer.Bits()[i], 0) << width << " round " << round << " byte " << i;
			std::fill(buffer.Bits(), buffer.Bits() + buffer.BitsLength(), uint8(0xa5));
			// Moved and freed through the new owner, as bitmaps hand their pixels on.
			PixelBuffer owner = std::move(buffer);
		}
	}
}

TEST(PixelBuffer, RefusesSizesSpacesAndStridesThatCannotBe)
{
	struct Case {
		int32 width;
		int32 height;
		color_space space;
		int32 bytesPerRow;
	};
	const Case cases[] = {
		{-1, 4, B_RGB32, 0},
		{4, -1, B_RGB32, 0},
		{4, 4, B_NO_COLOR_SPACE, 0},
		{4, 4, B_RGB32, 15}, // shorter than a row of pixels
		{4, 4, B_RGB32, -16},
		{65536, 65536, B_RGB32, 0}, // more than 2^31 - 1 bytes
		{INT32_MAX, 1, B_RGB32, 0},
	};
	for (const Case& c : cases) {
		PixelBuffer owned(c.width, c.height, c.space, c.bytesPerRow);
		EXPECT_EQ(owned.InitCheck(), B_BAD_VALUE) << c.width << "x" << c.height;
		EXPECT_EQ(owned.Bits(), nullptr);
		uint32 memory = 0;
		PixelBuffer wrapped = PixelBuffer::Wrap(&memory, c.width, c.height, c.space, c.bytesPerRow);
		EXPECT_EQ(wrapped.InitCheck(), B_BAD_VALUE) << c.width << "x" << c.height;
	}
	EXPECT_EQ(
		PixelBuffer::Wrap(static_cast<void*>(NULL), 2, 2, B_RGB32, 8).InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(PixelBuffer().InitCheck(), B_NO_INIT);
}

// A 3 x 2 buffer over memory whose rows are 5 pixels apart: rows land at the stride, the
// padding stays as it was, and the memory is not the buffer's to free.
TEST(PixelBuffer, WrapsMemoryItDoesNotOwn)
{
	std::vector<uint32> memory(10, 0xdeadbeef);
	PixelBuffer buffer = PixelBuffer::Wrap(memory.data(), 3, 2, B_RGB32, 5 * 4);
	ASSERT_EQ(buffer.InitCheck(), B_OK);
	EXPECT_FALSE(buffer.OwnsBits());
	EXPECT_FALSE(buffer.IsPacked());
	for (int32 y = 0; y < 2; y++) {
		for (int32 x = 0; x < 3; x++)
			buffer.Row32(y)[x] = uint32(10 * y + x);
	}
	const std::vector<uint32> expected
		= {0, 1, 2, 0xdeadbeef, 0xdeadbeef, 10, 11, 12, 0xdeadbeef, 0xdeadbeef};
	EXPECT_EQ(memory, expected);
	EXPECT_EQ(buffer.Pixel32(2, 1), 12u);
}

TEST(PixelBuffer, AreaDrawsIntoItsBufferAndStaysInside)
{
	PixelBuffer buffer(4, 3, B_RGB32);
	PixelBuffer area = buffer.Area(1, 1, 2, 2);
	ASSERT_EQ(area.InitCheck(), B_OK);
	EXPECT_EQ(area.BytesPerRow(), buffer.BytesPerRow());
	area.Row32(0)[0] = 1;
	area.Row32(1)[1] = 2;
	EXPECT_EQ(buffer.Pixel32(1, 1), 1u);
	EXPECT_EQ(buffer.Pixel32(2, 2), 2u);
	EXPECT_EQ(buffer.Pixel32(0, 0), 0u);

	EXPECT_EQ(buffer.Area(3, 0, 2, 1).InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(buffer.Area(0, 2, 1, 2).InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(buffer.Area(-1, 0, 1, 1).InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(buffer.Area(4, 3, 0, 0).InitCheck(), B_OK);
}

// RGB16 pixels into RGB32: each channel widened by repeating its top bits; only the 2 x 1
// overlap of a 3 x 1 source and a 2 x 2 destination is written.
TEST(PixelBuffer, CopyFromConvertsTheSharedPart)
{
	const uint16 source[] = {0xf800, 0x07e0, 0x001f, 0};
	PixelBuffer destination(2, 2, B_RGB32);
	destination.Row32(1)[0] = 0x12345678;
	ASSERT_TRUE(destination.CopyFrom(PixelBuffer::Wrap(source, 3, 1, B_RGB16, 8)));
	EXPECT_EQ(destination.Pixel32(0, 0), 0xffff0000u);
	EXPECT_EQ(destination.Pixel32(1, 0), 0xff00ff00u);
	EXPECT_EQ(destination.Pixel32(0, 1), 0x12345678u);
	EXPECT_FALSE(destination.CopyFrom(PixelBuffer()));
}

TEST(PixelBuffer, MovingHandsTheMemoryOver)
{
	PixelBuffer first(2, 2, B_RGB32);
	uint8* bits = first.Bits();
	PixelBuffer second = std::move(first);
	EXPECT_EQ(second.Bits(), bits);
	EXPECT_TRUE(second.OwnsBits());
	EXPECT_EQ(first.Bits(), nullptr);
	EXPECT_EQ(first.Width(), 0);
	EXPECT_EQ(first.InitCheck(), B_NO_INIT);
}

#ifdef KIV_PIXEL_BOUNDS_CHECKS
TEST(PixelBufferDeathTest, RowsAndPixelsOutsideStop)
{
	testing::FLAGS_gtest_death_test_style = "threadsafe";
	PixelBuffer buffer(3, 2, B_RGB32);
	EXPECT_DEATH(buffer.RowBits(2), "row 2 outside 0 to 1");
	EXPECT_DEATH(buffer.RowBits(-1), "row -1 outside");
	EXPECT_DEATH(buffer.PixelAt(3, 0), "column 3 outside 0 to 2");
	PixelBuffer bytes(3, 2, B_CMAP8);
	EXPECT_DEATH(bytes.Row32(0), "32-bit row");
}
#endif

} // namespace

// Pixels between the kits' B_RGB32 and the layouts of X images, and the scaling to a window.
#include "display/x11/XPixels.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace saverhost;

namespace {

struct LayoutCase {
	const char* name;
	XPixelLayout layout;
	uint32_t rgb;               // B_RGB32 colour
	std::vector<uint8_t> bytes; // the one X pixel that shows it
	uint32_t decoded;           // what those bytes read back as
	color_space kits;           // the kits' space that stores pixels alike, if any
};

const XPixelLayout kRgb888Lsb32{32, false, 0xff0000, 0x00ff00, 0x0000ff};
const XPixelLayout kRgb888Msb32{32, true, 0xff0000, 0x00ff00, 0x0000ff};
const XPixelLayout kBgr888Lsb32{32, false, 0x0000ff, 0x00ff00, 0xff0000};
const XPixelLayout kRgb888Lsb24{24, false, 0xff0000, 0x00ff00, 0x0000ff};
const XPixelLayout kRgb565Lsb{16, false, 0xf800, 0x07e0, 0x001f};
const XPixelLayout kRgb565Msb{16, true, 0xf800, 0x07e0, 0x001f};
const XPixelLayout kRgb555Lsb{16, false, 0x7c00, 0x03e0, 0x001f};
const XPixelLayout kRgb101010Lsb{32, false, 0x3ff00000, 0x000ffc00, 0x000003ff};

// Each row: the bytes are worked out by hand from the masks; a channel narrower than 8 bits
// loses its low bits and reads back widened to the full 0..255 range.
const std::array<LayoutCase, 9> kLayoutCases = {{
	{"rgb888-lsb-32", kRgb888Lsb32, 0x123456, {0x56, 0x34, 0x12, 0x00}, 0x123456, B_RGB32},
	{"rgb888-msb-32", kRgb888Msb32, 0x123456, {0x00, 0x12, 0x34, 0x56}, 0x123456, B_NO_COLOR_SPACE},
	{"bgr888-lsb-32", kBgr888Lsb32, 0x123456, {0x12, 0x34, 0x56, 0x00}, 0x123456, B_NO_COLOR_SPACE},
	{"rgb888-lsb-24", kRgb888Lsb24, 0xa0b0c0, {0xc0, 0xb0, 0xa0}, 0xa0b0c0, B_NO_COLOR_SPACE},
	// 0xff 0x80 0x08 -> levels 31, 32, 1 -> 0xfc01; 32/63 and 1/31 widen to 130 and 8
	{"rgb565-lsb", kRgb565Lsb, 0xff8008, {0x01, 0xfc}, 0xff8208, B_RGB16},
	{"rgb565-msb", kRgb565Msb, 0xff8008, {0xfc, 0x01}, 0xff8208, B_NO_COLOR_SPACE},
	{"rgb565-white", kRgb565Lsb, 0xffffff, {0xff, 0xff}, 0xffffff, B_RGB16},
	// 0x08 0xf8 0x80 -> levels 1, 31, 16 -> 0x07f0; 16/31 widens to 132
	{"rgb555-lsb", kRgb555Lsb, 0x08f880, {0xf0, 0x07}, 0x08ff84, B_RGB15},
	// ten bits: 8-bit value v becomes v << 2 | v >> 6, so 0xff is all ones
	{"rgb101010-lsb", kRgb101010Lsb, 0xff0080, {0x02, 0x02, 0xf0, 0x3f}, 0xff0080,
		B_NO_COLOR_SPACE},
}};

void
PrintTo(const LayoutCase& c, std::ostream* out)
{
	*out << c.name;
}

class XPixelLayouts : public testing::TestWithParam<LayoutCase> {};

} // namespace

TEST_P(XPixelLayouts, EncodeWritesTheBytesAndDecodeReadsThemBack)
{
	const LayoutCase& c = GetParam();
	const uint32_t source[1] = {c.rgb | 0xff000000}; // the alpha byte must not leak through
	XPixelEncoder encoder(c.layout);
	std::vector<uint8_t> written(c.bytes.size() + 2, 0xee);
	host::PixelBuffer destination
		= xImageRows(written.data(), 1, 1, c.layout.bitsPerPixel, int32_t(c.bytes.size()));
	encoder.Encode(host::PixelBuffer::Wrap(source, 1, 1, B_RGB32, 4), destination);
	EXPECT_EQ(
		std::vector<uint8_t>(written.begin(), written.begin() + long(c.bytes.size())), c.bytes);
	EXPECT_EQ(written[c.bytes.size()], 0xee) << "wrote past the pixel";

	const XPixelDecoder decoder(c.layout);
	uint32_t decoded = 0;
	decoder.DecodeRow(c.bytes.data(), 1, &decoded);
	EXPECT_EQ(decoded, c.decoded);
}

TEST_P(XPixelLayouts, AKitsSpaceIsNamedOnlyWhereItsPixelsAreTheLayoutsBytes)
{
	// A bitmap of that space in an X image's memory is shown as the kits mean its pixels.
	const LayoutCase& c = GetParam();
	EXPECT_EQ(kitsSpaceOf(c.layout), c.kits);
	if (c.kits == B_NO_COLOR_SPACE)
		return;
	const uint32_t source[1] = {c.rgb | 0xff000000};
	host::PixelBuffer written(1, 1, c.kits);
	ASSERT_TRUE(written.CopyFrom(host::PixelBuffer::Wrap(source, 1, 1, B_RGB32, 4)));
	// The padding byte of a 32-bit pixel carries no meaning.
	const size_t colourBytes = c.kits == B_RGB32 ? 3 : c.bytes.size();
	EXPECT_EQ(std::vector<uint8_t>(written.Bits(), written.Bits() + colourBytes),
		std::vector<uint8_t>(c.bytes.begin(), c.bytes.begin() + long(colourBytes)));

	host::PixelBuffer read(1, 1, B_RGB32);
	ASSERT_TRUE(read.CopyFrom(
		host::PixelBuffer::Wrap(c.bytes.data(), 1, 1, c.kits, int32_t(c.bytes.size()))));
	EXPECT_EQ(read.Pixel32(0, 0) & 0xffffff, c.decoded);
}

INSTANTIATE_TEST_SUITE_P(Layouts, XPixelLayouts, testing::ValuesIn(kLayoutCases),
	[](const testing::TestParamInfo<LayoutCase>& param) {
		std::string name = param.param.name;
		for (char& ch : name)
			if (ch == '-')
				ch = '_';
		return name;
	});

TEST(XPixelDecoder, IndexedPixelsTakeThePaletteColourAndUnknownValuesBlack)
{
	XPixelLayout indexed{8, false, 0, 0, 0};
	const XPixelDecoder decoder(indexed, {0x000000, 0xff0000, 0x00ff00});
	const uint8_t row[4] = {2, 1, 0, 200};
	uint32_t decoded[4] = {};
	decoder.DecodeRow(row, 4, decoded);
	EXPECT_EQ(decoded[0], 0x00ff00u);
	EXPECT_EQ(decoded[1], 0xff0000u);
	EXPECT_EQ(decoded[2], 0x000000u);
	EXPECT_EQ(decoded[3], 0x000000u);
}

TEST(XPixelEncoder, ScalesUpByRepeatingAndDownByPickingTheNearestPixel)
{
	// A 4 x 2 frame of pixels 1..8, rows padded to 5 pixels to prove the stride is honoured.
	const uint32_t frame[10] = {1, 2, 3, 4, 99, 5, 6, 7, 8, 99};
	const host::PixelBuffer source = host::PixelBuffer::Wrap(frame, 4, 2, B_RGB32, 5 * 4);
	XPixelEncoder encoder(kRgb888Lsb32);

	// Twice the size: every source pixel becomes a 2 x 2 block.
	std::vector<uint32_t> large(8 * 4);
	host::PixelBuffer largeRows = xImageRows(large.data(), 8, 4, 32, 8 * 4);
	encoder.Encode(source, largeRows);
	const std::vector<uint32_t> expectedLarge = {1, 1, 2, 2, 3, 3, 4, 4, 1, 1, 2, 2, 3, 3, 4, 4, 5,
		5, 6, 6, 7, 7, 8, 8, 5, 5, 6, 6, 7, 7, 8, 8};
	EXPECT_EQ(large, expectedLarge);

	// Half the width, the same height: columns 0 and 2 of each row.
	std::vector<uint32_t> narrow(2 * 2);
	host::PixelBuffer narrowRows = xImageRows(narrow.data(), 2, 2, 32, 2 * 4);
	encoder.Encode(source, narrowRows);
	EXPECT_EQ(narrow, (std::vector<uint32_t>{1, 3, 5, 7}));

	// The same size again after scaling: an exact copy.
	std::vector<uint32_t> same(4 * 2);
	host::PixelBuffer sameRows = xImageRows(same.data(), 4, 2, 32, 4 * 4);
	encoder.Encode(source, sameRows);
	EXPECT_EQ(same, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(XPixelEncoder, ScalesInEveryLayoutAlike)
{
	// A 16-bit layout goes through the general path; it must pick the same source pixels.
	const uint32_t frame[3] = {0xff0000, 0x00ff00, 0x0000ff};
	const host::PixelBuffer source = host::PixelBuffer::Wrap(frame, 3, 1, B_RGB32, 3 * 4);
	XPixelEncoder encoder(kRgb565Lsb);
	std::vector<uint8_t> row(6 * 2);
	host::PixelBuffer rows = xImageRows(row.data(), 6, 1, 16, int32_t(row.size()));
	encoder.Encode(source, rows);
	const std::vector<uint8_t> expected
		= {0x00, 0xf8, 0x00, 0xf8, 0xe0, 0x07, 0xe0, 0x07, 0x1f, 0x00, 0x1f, 0x00};
	EXPECT_EQ(row, expected);
}

TEST(XPixelDecoder, PlainRgb32RowsDropThePaddingByte)
{
	// 24-bit visuals store 32-bit pixels whose top byte the server may fill with anything.
	const uint8_t row[12]
		= {0x56, 0x34, 0x12, 0xff, 0x01, 0x02, 0x03, 0x80, 0xff, 0xff, 0xff, 0x7f};
	uint32_t decoded[4] = {0, 0, 0, 0xdeadbeef};
	XPixelDecoder(kRgb888Lsb32).DecodeRow(row, 3, decoded);
	EXPECT_EQ(decoded[0], 0x123456u);
	EXPECT_EQ(decoded[1], 0x030201u);
	EXPECT_EQ(decoded[2], 0xffffffu);
	EXPECT_EQ(decoded[3], 0xdeadbeefu) << "wrote past the row";
}

// Nearest-pixel scaling: the columns a span of destination columns shows, kept or worked out
// again as the sizes change, and whole 32-bit buffers stretched to another size.
#include <NearestScale.h>

#include <gtest/gtest.h>

#include <vector>

using host::NearestColumns;
using host::PixelBuffer;

namespace {

std::vector<int32>
columnsOf(const NearestColumns& columns)
{
	std::vector<int32> list;
	for (int32 x = 0; x < columns.Span(); x++)
		list.push_back(columns[x]);
	return list;
}

} // namespace

TEST(NearestColumns, EachDestinationColumnShowsTheSourceColumnItFallsIn)
{
	struct Case {
		int32 sourceLeft;
		int64 sourceWidth;
		int64 destinationWidth;
		int32 first;
		int32 span;
		std::vector<int32> columns;
	};
	const Case cases[] = {
		{0, 2, 4, 0, 4, {0, 0, 1, 1}}, // doubled
		{0, 4, 2, 0, 2, {0, 2}},       // halved
		{0, 3, 5, 0, 5, {0, 0, 1, 1, 2}},
		{0, 5, 3, 0, 3, {0, 1, 3}},
		{0, 3, 3, 0, 3, {0, 1, 2}},
		// A clipped span of a destination showing source columns 2 .. 4.
		{2, 3, 6, 1, 4, {2, 3, 3, 4}},
	};
	for (const Case& c : cases) {
		NearestColumns columns;
		columns.Set(c.sourceLeft, c.sourceWidth, c.destinationWidth, c.first, c.span);
		EXPECT_EQ(columnsOf(columns), c.columns)
			<< c.sourceWidth << " over " << c.destinationWidth << " from " << c.first;
	}
}

TEST(NearestColumns, ATableSetAgainFollowsEachChange)
{
	NearestColumns columns;
	columns.Set(0, 2, 4, 0, 4);
	columns.Set(0, 2, 4, 0, 4);
	EXPECT_EQ(columnsOf(columns), (std::vector<int32>{0, 0, 1, 1}));
	columns.Set(1, 2, 4, 0, 4);
	EXPECT_EQ(columnsOf(columns), (std::vector<int32>{1, 1, 2, 2}));
	columns.Set(1, 4, 4, 0, 4);
	EXPECT_EQ(columnsOf(columns), (std::vector<int32>{1, 2, 3, 4}));
	columns.Set(1, 4, 8, 0, 4);
	EXPECT_EQ(columnsOf(columns), (std::vector<int32>{1, 1, 2, 2}));
	columns.Set(1, 4, 8, 2, 4);
	EXPECT_EQ(columnsOf(columns), (std::vector<int32>{2, 2, 3, 3}));
	columns.Set(1, 4, 8, 2, 2);
	EXPECT_EQ(columnsOf(columns), (std::vector<int32>{2, 2}));
}

TEST(ScaleNearest, StretchesEveryRowAndColumnAndKeepsEachPixelWhole)
{
	// Each source pixel distinct, alpha byte included.
	PixelBuffer source(3, 2, B_RGB32);
	for (int32 y = 0; y < 2; y++)
		for (int32 x = 0; x < 3; x++)
			source.Row32(y)[x] = 0x80000000u | uint32(y * 16 + x);
	struct Case {
		int32 width;
		int32 height;
		std::vector<int32> columns;
		std::vector<int32> rows;
	};
	const Case cases[] = {
		{6, 4, {0, 0, 1, 1, 2, 2}, {0, 0, 1, 1}},
		{3, 5, {0, 1, 2}, {0, 0, 0, 1, 1}}, // the same width: rows copied
		{2, 1, {0, 1}, {0}},
		{5, 2, {0, 0, 1, 1, 2}, {0, 1}},
	};
	for (const Case& c : cases) {
		// Padded rows, as an area of a larger buffer has.
		PixelBuffer whole(c.width + 3, c.height, B_RGB32);
		PixelBuffer destination = whole.Area(1, 0, c.width, c.height);
		host::scaleNearest(source, destination);
		for (int32 y = 0; y < c.height; y++) {
			EXPECT_EQ(whole.Row32(y)[0], 0u);
			EXPECT_EQ(whole.Row32(y)[c.width + 1], 0u);
			for (int32 x = 0; x < c.width; x++)
				EXPECT_EQ(
					destination.Row32(y)[x], source.Row32(c.rows[size_t(y)])[c.columns[size_t(x)]])
					<< c.width << " x " << c.height << " at " << x << ", " << y;
		}
	}
}

TEST(ScaleNearest, AnEmptySourceLeavesTheDestinationAlone)
{
	PixelBuffer destination(2, 2, B_RGB32);
	destination.Row32(1)[1] = 0x123456;
	host::scaleNearest(PixelBuffer(), destination);
	EXPECT_EQ(destination.Row32(1)[1], 0x123456u);
}

// Text on the host's pictures: letters stand on the baseline, ending in the row above it, start
// at x, and measure what they cover.
#include "pictures/TextPainter.h"

#include <gtest/gtest.h>

using saverhost::TextPainter;

namespace {

// The first and last inked row and column, -1 for a blank picture.
struct Ink {
	int32_t top = -1, bottom = -1, left = -1, right = -1;
};

Ink
inkOf(const host::PixelBuffer& picture)
{
	Ink ink;
	for (int32_t y = 0; y < picture.Height(); y++) {
		for (int32_t x = 0; x < picture.Width(); x++) {
			if (picture.Pixel32(x, y) == 0)
				continue;
			ink.top = ink.top < 0 ? y : ink.top;
			ink.bottom = y;
			ink.left = ink.left < 0 ? x : std::min(ink.left, x);
			ink.right = std::max(ink.right, x);
		}
	}
	return ink;
}

} // namespace

TEST(TextPainter, LettersEndInTheRowAboveTheBaselineAndStartAtX)
{
	TextPainter text;
	if (!text.HasFont())
		GTEST_SKIP() << "no DejaVu Sans";
	for (const TextPainter::Weight weight :
		{TextPainter::Weight::Plain, TextPainter::Weight::Bold}) {
		host::PixelBuffer picture = saverhost::makePicture(200, 60);
		text.Draw(picture, "HIH", 20, 40, 24, 0xffffff, weight);
		const Ink ink = inkOf(picture);
		EXPECT_EQ(ink.bottom, 39);
		EXPECT_GT(ink.top, 40 - 24);
		EXPECT_GE(ink.left, 20);
		EXPECT_LE(ink.left, 23);
		EXPECT_LT(ink.right, 20 + text.Width("HIH", 24, weight));
		EXPECT_GT(ink.right, 20 + text.Width("HIH", 24, weight) - 5);
	}
}

TEST(TextPainter, WidthsAddUpAndBoldIsWider)
{
	TextPainter text;
	if (!text.HasFont())
		GTEST_SKIP() << "no DejaVu Sans";
	const int32_t one = text.Width("H", 20);
	EXPECT_GT(one, 0);
	EXPECT_EQ(text.Width("HHH", 20), 3 * one);
	EXPECT_GT(text.Width("HHH", 20, TextPainter::Weight::Bold), 3 * one);
	EXPECT_EQ(text.Width("", 20), 0);
}

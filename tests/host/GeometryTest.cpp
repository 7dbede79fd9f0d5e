// Rectangles and points.
#include <Point.h>
#include <Rect.h>

#include <gtest/gtest.h>

#include <math.h>

namespace {

// InsetBy, InsetBySelf and OffsetTo change the rectangle itself, while the Copy forms leave it
// alone, so each step starts from the result of the last one that changed it.
TEST(Rect, ShrinksGrowsAndMovesInPlace)
{
	BRect rect(0, 0, 300, 200);
	rect.InsetBy(5, 5);
	EXPECT_EQ(rect, BRect(5, 5, 295, 195));
	// A negative inset grows: x goes from 5..295 to 0..300, while y shrinks from 5..195 to
	// 15..185.
	EXPECT_EQ(rect.InsetBySelf(-5, 10), BRect(0, 15, 300, 185));
	EXPECT_EQ(rect.InsetByCopy(1, 1), BRect(1, 16, 299, 184));
	EXPECT_EQ(rect, BRect(0, 15, 300, 185));
	rect.OffsetTo(10, 20);
	EXPECT_EQ(rect, BRect(10, 20, 310, 190));
	EXPECT_EQ(rect.OffsetByCopy(-10, -20), BRect(0, 0, 300, 170));
}

TEST(Rect, IntersectionUnionAndContainment)
{
	BRect a(0, 0, 9, 9), b(5, 5, 14, 14), apart(20, 20, 30, 30);
	EXPECT_EQ(a & b, BRect(5, 5, 9, 9));
	EXPECT_EQ(a | b, BRect(0, 0, 14, 14));
	EXPECT_TRUE(a.Intersects(b));
	EXPECT_FALSE(a.Intersects(apart));
	EXPECT_FALSE((a & apart).IsValid());
	// The right and bottom edges belong to the rectangle, but nothing past them does, not even
	// half a unit.
	EXPECT_TRUE(a.Contains(BPoint(9, 9)));
	EXPECT_FALSE(a.Contains(BPoint(9.5f, 0)));
	EXPECT_TRUE(a.Contains(BRect(1, 1, 9, 9)));
	EXPECT_FALSE(a.Contains(b));
	EXPECT_FALSE(BRect().IsValid());
}

TEST(Rect, IntegerExtentsRoundUpAndNeverOverflow)
{
	EXPECT_EQ(BRect(0, 0, 799.5f, 599).IntegerWidth(), 800);
	// The extent is the distance between the edges, one less than the 768 rows of pixels covered.
	EXPECT_EQ(BRect(0, 0, 1023, 767).IntegerHeight(), 767);
	// Extents that do not fit stop at INT32_MAX; NaN and inverted rectangles give 0.
	EXPECT_EQ(BRect(0, 0, 1e30f, 0).IntegerWidth(), INT32_MAX);
	EXPECT_EQ(BRect(0, 0, NAN, NAN).IntegerWidth(), 0);
	EXPECT_EQ(BRect(5, 5, 0, 0).IntegerHeight(), 0);
}

TEST(Point, ConstrainsToARect)
{
	BPoint point(-3, 50);
	// Each coordinate is limited separately: x rises from -3 to 0 and y falls from 50 to 10.
	point.ConstrainTo(BRect(0, 0, 10, 10));
	EXPECT_EQ(point, BPoint(0, 10));
}

} // namespace

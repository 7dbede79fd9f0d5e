// Points and rectangles.
#include <Point.h>
#include <Rect.h>

#include <math.h>
#include <stdio.h>

// Moves, insets, compares and combines rectangles whose four edges all belong to them, so touching
// edges count as contained or intersecting. The Self and Copy variants go through the plain
// in-place methods, on the rectangle itself or on a copy.
const BPoint B_ORIGIN(0, 0);

namespace {

// ceil of an extent as int32, saturating: no rectangle may make the conversion undefined.
int32
integerExtent(float extent)
{
	// Written as a negation so that NaN, which fails every comparison, also ends up as 0.
	if (!(extent > 0))
		return 0;
	double rounded = ceil(double(extent));
	if (rounded >= double(INT32_MAX))
		return INT32_MAX;
	return int32(rounded);
}

} // namespace

void
BPoint::ConstrainTo(BRect rect)
{
	// The lower bound is applied last, so in a rectangle with left beyond right the left edge
	// wins.
	x = max_c(min_c(x, rect.right), rect.left);
	y = max_c(min_c(y, rect.bottom), rect.top);
}

int32
BRect::IntegerWidth() const
{
	return integerExtent(Width());
}

int32
BRect::IntegerHeight() const
{
	return integerExtent(Height());
}

void
BRect::InsetBy(float dx, float dy)
{
	left += dx;
	right -= dx;
	top += dy;
	bottom -= dy;
}

BRect&
BRect::InsetBySelf(float dx, float dy)
{
	InsetBy(dx, dy);
	return *this;
}

BRect
BRect::InsetByCopy(float dx, float dy) const
{
	BRect copy(*this);
	copy.InsetBy(dx, dy);
	return copy;
}

void
BRect::OffsetBy(float dx, float dy)
{
	left += dx;
	right += dx;
	top += dy;
	bottom += dy;
}

BRect&
BRect::OffsetBySelf(float dx, float dy)
{
	OffsetBy(dx, dy);
	return *this;
}

BRect
BRect::OffsetByCopy(float dx, float dy) const
{
	BRect copy(*this);
	copy.OffsetBy(dx, dy);
	return copy;
}

void
BRect::OffsetTo(float x, float y)
{
	// The far edges move first, while left and top still hold the old position: 10 to 30 moved to
	// 5 gives right 25.
	right += x - left;
	bottom += y - top;
	left = x;
	top = y;
}

bool
BRect::Contains(BPoint point) const
{
	return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
}

bool
BRect::Contains(BRect rect) const
{
	return rect.IsValid() && rect.left >= left && rect.right <= right && rect.top >= top
		&& rect.bottom <= bottom;
}

bool
BRect::Intersects(BRect rect) const
{
	return IsValid() && rect.IsValid() && rect.left <= right && rect.right >= left
		&& rect.top <= bottom && rect.bottom >= top;
}

BRect
BRect::operator&(BRect other) const
{
	// Rectangles that do not meet give crossed edges: 0 to 10 and 20 to 30 yield left 20, right
	// 10.
	return BRect(max_c(left, other.left), max_c(top, other.top), min_c(right, other.right),
		min_c(bottom, other.bottom));
}

BRect
BRect::operator|(BRect other) const
{
	return BRect(min_c(left, other.left), min_c(top, other.top), max_c(right, other.right),
		max_c(bottom, other.bottom));
}

bool
BRect::operator==(BRect other) const
{
	return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
}

void
BRect::PrintToStream() const
{
	printf("BRect(l:%.1f, t:%.1f, r:%.1f, b:%.1f)\n", left, top, right, bottom);
}

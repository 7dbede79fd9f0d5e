// A rectangle by its edges; pixel-inclusive, so (0, 0, 9, 9) covers 10 x 10 pixels.
#ifndef _RECT_H
#define _RECT_H

#include <Point.h>

class BRect {
public:
	float left;
	float top;
	float right;
	float bottom;

	BRect() :
		left(0),
		top(0),
		right(-1),
		bottom(-1)
	{
	}
	BRect(float l, float t, float r, float b) :
		left(l),
		top(t),
		right(r),
		bottom(b)
	{
	}
	BRect(BPoint leftTop, BPoint rightBottom) :
		left(leftTop.x),
		top(leftTop.y),
		right(rightBottom.x),
		bottom(rightBottom.y)
	{
	}

	void Set(float l, float t, float r, float b)
	{
		left = l;
		top = t;
		right = r;
		bottom = b;
	}

	BPoint LeftTop() const { return BPoint(left, top); }
	BPoint RightBottom() const { return BPoint(right, bottom); }
	BPoint LeftBottom() const { return BPoint(left, bottom); }
	BPoint RightTop() const { return BPoint(right, top); }

	float Width() const { return right - left; }
	float Height() const { return bottom - top; }
	int32 IntegerWidth() const;
	int32 IntegerHeight() const;
	bool IsValid() const { return left <= right && top <= bottom; }

	// Both shrink the rectangle in place by dx on the left and right and dy on the top and bottom.
	void InsetBy(float dx, float dy);
	BRect& InsetBySelf(float dx, float dy);
	BRect InsetByCopy(float dx, float dy) const;
	void OffsetBy(float dx, float dy);
	BRect& OffsetBySelf(float dx, float dy);
	BRect OffsetByCopy(float dx, float dy) const;
	void OffsetTo(float x, float y);
	void OffsetTo(BPoint point) { OffsetTo(point.x, point.y); }

	bool Contains(BPoint point) const;
	bool Contains(BRect rect) const;
	bool Intersects(BRect rect) const;
	BRect operator&(BRect other) const; // intersection
	BRect operator|(BRect other) const; // union
	bool operator==(BRect other) const;
	bool operator!=(BRect other) const { return !(*this == other); }

	void PrintToStream() const;
};

#endif // _RECT_H

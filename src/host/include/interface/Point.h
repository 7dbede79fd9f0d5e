// A point of two floats, with the sums, differences and comparisons the kits use on it.
#ifndef _POINT_H
#define _POINT_H

#include <SupportDefs.h>

// Declared only, because Rect.h includes this header and needs BPoint complete first.
class BRect;

class BPoint {
public:
	float x;
	float y;

	BPoint() :
		x(0),
		y(0)
	{
	}
	BPoint(float x_, float y_) :
		x(x_),
		y(y_)
	{
	}

	void Set(float x_, float y_)
	{
		x = x_;
		y = y_;
	}
	void ConstrainTo(BRect rect);

	BPoint operator+(const BPoint& other) const { return BPoint(x + other.x, y + other.y); }
	BPoint operator-(const BPoint& other) const { return BPoint(x - other.x, y - other.y); }
	BPoint& operator+=(const BPoint& other)
	{
		x += other.x;
		y += other.y;
		return *this;
	}
	BPoint& operator-=(const BPoint& other)
	{
		x -= other.x;
		y -= other.y;
		return *this;
	}
	// Exact comparison without tolerance, so rounding can make nearly equal points differ.
	bool operator==(const BPoint& other) const { return x == other.x && y == other.y; }
	bool operator!=(const BPoint& other) const { return !(*this == other); }
};

extern const BPoint B_ORIGIN;

#endif // _POINT_H

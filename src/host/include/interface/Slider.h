// A horizontal slider: a label, a bar from the minimum to the maximum, optional hash marks and a
// thumb at the value. A click or a drag on the bar and the arrow keys set the value.
#ifndef _SLIDER_H
#define _SLIDER_H

#include <Control.h>

enum hash_mark_location {
	B_HASH_MARKS_NONE = 0,
	B_HASH_MARKS_TOP = 1,
	B_HASH_MARKS_LEFT = 1,
	B_HASH_MARKS_BOTTOM = 2,
	B_HASH_MARKS_RIGHT = 2,
	B_HASH_MARKS_BOTH = 3
};

enum thumb_style { B_BLOCK_THUMB, B_TRIANGLE_THUMB };

class BSlider : public BControl {
public:
	BSlider(BRect frame, const char* name, const char* label, BMessage* message, int32 minValue,
		int32 maxValue, thumb_style thumbType = B_BLOCK_THUMB,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_NAVIGABLE | B_WILL_DRAW | B_FRAME_EVENTS);
	virtual ~BSlider();

	virtual void Draw(BRect updateRect);
	// A click from the top hash marks down sets the value and starts a drag; the release
	// invokes when the value changed since the click. Every change on the way sends the
	// modification message, if there is one.
	virtual void MouseDown(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void MouseUp(BPoint where);
	// Left and down step down, right and up step up, by the key increment; home and end go to
	// the limits. Each change invokes.
	virtual void KeyDown(const char* bytes, int32 numBytes);

	// A value outside the limits becomes the nearer limit.
	virtual void SetValue(int32 value);
	// The value that a point on the bar, in the slider's coordinates, stands for.
	virtual int32 ValueForPoint(BPoint point) const;
	// The value's place along the bar, 0 at the minimum to 1 at the maximum.
	virtual void SetPosition(float position);
	float Position() const;

	virtual void SetModificationMessage(BMessage* message);
	BMessage* ModificationMessage() const;

	// Limits may be given in either order; a value outside the new limits moves to the nearer.
	virtual void SetLimits(int32 minimum, int32 maximum);
	void GetLimits(int32* minimum, int32* maximum) const;

	// Marks evenly along the bar, from end to end; none below a count of 2. None show until
	// SetHashMarks says where.
	virtual void SetHashMarkCount(int32 count);
	int32 HashMarkCount() const;
	virtual void SetHashMarks(hash_mark_location where);
	hash_mark_location HashMarks() const;

	virtual void SetKeyIncrementValue(int32 value);
	int32 KeyIncrementValue() const;

	virtual void SetStyle(thumb_style style);
	thumb_style Style() const;
	virtual void SetBarColor(rgb_color color);
	rgb_color BarColor() const;
	// The bar is drawn in the fill colour from the minimum up to the value when in use.
	virtual void UseFillColor(bool useFill, const rgb_color* color = NULL);
	bool FillColor(rgb_color* color) const;
	virtual void SetBarThickness(float thickness);
	float BarThickness() const;

	// Where the parts are drawn, in the slider's coordinates.
	virtual BRect BarFrame() const;
	virtual BRect HashMarksFrame() const;
	virtual BRect ThumbFrame() const;

private:
	float pixelOfValue(int32 value) const;
	int32 clampToLimits(int64 value) const;
	void setValueFromUser(int32 value);
	void drawHashMarks(BRect bar);
	void drawThumb(BRect bar);

	BMessage* fModificationMessage;
	int32 fMinValue;
	int32 fMaxValue;
	int32 fKeyIncrement;
	int32 fHashMarkCount;
	hash_mark_location fHashMarks;
	thumb_style fStyle;
	rgb_color fBarColor;
	rgb_color fFillColor;
	bool fUseFillColor;
	float fBarThickness;
	bool fTracking;
	int32 fValueAtClick;
};

#endif // _SLIDER_H

// The slider: layout from the font down (label, bar, thumb, hash marks), value by position along
// the bar, and input that always lands within the limits.
#include <Slider.h>

#include <Font.h>
#include <Message.h>
#include <Window.h>

#include <algorithm>
#include <cmath>

namespace {

const float kThumbHalfWidth = 6;
const float kTriangleHeight = 7;
const float kBlockOverhang = 4;
const float kHashMarkLength = 4;
const float kHashMarkGap = 2;
const float kDefaultBarThickness = 6;

const rgb_color kDefaultBarColor = {160, 160, 160, 255};
const rgb_color kDefaultFillColor = {102, 152, 203, 255};
const rgb_color kOutlineColor = {96, 96, 96, 255};
const rgb_color kThumbColor = {240, 240, 240, 255};
const rgb_color kLabelColor = {0, 0, 0, 255};
const rgb_color kDisabledLabelColor = {128, 128, 128, 255};
const rgb_color kFocusColor = {0, 0, 229, 255};

} // namespace

// The limits may come in either order; sorting them keeps fMinValue <= fMaxValue, as std::clamp
// needs in clampToLimits(). The value starts at the lower limit, since a range such as 10 to 20
// does not contain zero.
BSlider::BSlider(BRect frame, const char* name, const char* label, BMessage* message,
	int32 minValue, int32 maxValue, thumb_style thumbType, uint32 resizingMode, uint32 flags) :
	BControl(frame, name, label, message, resizingMode, flags),
	fModificationMessage(NULL),
	fMinValue(std::min(minValue, maxValue)),
	fMaxValue(std::max(minValue, maxValue)),
	fKeyIncrement(1),
	fHashMarkCount(0),
	fHashMarks(B_HASH_MARKS_NONE),
	fStyle(thumbType),
	fBarColor(kDefaultBarColor),
	fFillColor(kDefaultFillColor),
	fUseFillColor(false),
	fBarThickness(kDefaultBarThickness),
	fTracking(false),
	fValueAtClick(0)
{
	SetValueNoUpdate(fMinValue);
}

BSlider::~BSlider()
{
	delete fModificationMessage;
}

// #pragma mark - layout

// The bar sits below the label, with room above it for the top hash marks; its ends stay half a
// thumb in from the sides so that the thumb fits at either limit.
BRect
BSlider::BarFrame() const
{
	// With bounds from 0 to 214 and no label, the default bar runs from x = 7 to 207 on rows 6 to
	// 11. BRect edges are inclusive, hence the - 1 in the height.
	BRect bounds = Bounds();
	float top = bounds.top;
	if (Label() != NULL && Label()[0] != '\0') {
		font_height height;
		GetFontHeight(&height);
		top += std::ceil(height.ascent + height.descent + height.leading) + 2;
	}
	top += kHashMarkLength + kHashMarkGap;
	return BRect(bounds.left + kThumbHalfWidth + 1, top, bounds.right - kThumbHalfWidth - 1,
		top + std::max(1.0f, std::round(fBarThickness)) - 1);
}

// The block straddles the bar; the triangle hangs below it with its tip at the value. For a bar on
// rows 6 to 11 and a value at x = 57, the block spans x 52 to 62 on rows 2 to 15, the triangle x
// 51 to 63 on rows 12 to 19.
BRect
BSlider::ThumbFrame() const
{
	BRect bar = BarFrame();
	float x = pixelOfValue(Value());
	if (fStyle == B_TRIANGLE_THUMB)
		return BRect(x - kThumbHalfWidth, bar.bottom + 1, x + kThumbHalfWidth,
			bar.bottom + 1 + kTriangleHeight);
	return BRect(x - kThumbHalfWidth + 1, bar.top - kBlockOverhang, x + kThumbHalfWidth - 1,
		bar.bottom + kBlockOverhang);
}

// From the top marks above the bar to the bottom marks below the thumb's reach.
BRect
BSlider::HashMarksFrame() const
{
	BRect bar = BarFrame();
	// The larger thumb reach counts whatever the style, so the bottom marks stay put when
	// SetStyle() changes the thumb. A bar ending on row 11 puts them on rows 21 to 24.
	float below = bar.bottom + 1 + std::max(kTriangleHeight, kBlockOverhang) + kHashMarkGap;
	return BRect(
		bar.left, bar.top - kHashMarkGap - kHashMarkLength, bar.right, below + kHashMarkLength - 1);
}

// Maps a value to a whole pixel, the reverse of ValueForPoint(): on a bar from 7 to 207 with
// limits 0 to 100, value 25 gives 7 + 0.25 * 200 = 57. Equal limits would divide by zero, so they
// give the left end.
float
BSlider::pixelOfValue(int32 value) const
{
	BRect bar = BarFrame();
	if (fMaxValue == fMinValue)
		return bar.left;
	double fraction = (double(clampToLimits(value)) - fMinValue) / (double(fMaxValue) - fMinValue);
	return float(std::round(bar.left + fraction * (bar.right - bar.left)));
}

// Takes an int64 so that callers can pass a sum that has left the int32 range; the result fits
// again because both limits are int32.
int32
BSlider::clampToLimits(int64 value) const
{
	return int32(std::clamp<int64>(value, fMinValue, fMaxValue));
}

int32
BSlider::ValueForPoint(BPoint point) const
{
	BRect bar = BarFrame();
	if (fMaxValue == fMinValue || bar.right <= bar.left)
		return fMinValue;
	double fraction = (double(point.x) - bar.left) / (double(bar.right) - bar.left);
	fraction = std::clamp(fraction, 0.0, 1.0);
	// Rounds to the nearest value: with limits 0 to 10 on a bar from 7 to 207, x = 60 comes to
	// 2.65 and gives 3. The span is taken as a double because the limits can lie further apart
	// than an int32 can hold.
	return clampToLimits(
		int64(fMinValue) + std::llround(fraction * (double(fMaxValue) - fMinValue)));
}

void
BSlider::SetPosition(float position)
{
	double fraction = std::clamp(double(position), 0.0, 1.0);
	SetValue(
		clampToLimits(int64(fMinValue) + std::llround(fraction * (double(fMaxValue) - fMinValue))));
}

float
BSlider::Position() const
{
	if (fMaxValue == fMinValue)
		return 0;
	return float((double(clampToLimits(Value())) - fMinValue) / (double(fMaxValue) - fMinValue));
}

// #pragma mark - drawing

void
BSlider::Draw(BRect)
{
	BRect bounds = Bounds();
	rgb_color high = HighColor();
	if (Label() != NULL && Label()[0] != '\0') {
		font_height height;
		GetFontHeight(&height);
		SetHighColor(IsEnabled() ? kLabelColor : kDisabledLabelColor);
		DrawString(Label(), BPoint(bounds.left + 1, bounds.top + std::ceil(height.ascent)));
		if (IsFocus()) {
			float underline = bounds.top + std::ceil(height.ascent) + 2;
			SetHighColor(kFocusColor);
			StrokeLine(BPoint(bounds.left + 1, underline),
				BPoint(bounds.left + StringWidth(Label()), underline));
		}
	}

	BRect bar = BarFrame();
	SetHighColor(kOutlineColor);
	StrokeRect(bar);
	// A bar of one or two rows has nothing inside its outline; the inset rectangle is then invalid
	// and both fills are skipped.
	BRect inside = bar.InsetByCopy(1, 1);
	if (inside.IsValid()) {
		SetHighColor(fBarColor);
		FillRect(inside);
		// The fill reaches the thumb's pixel and never past it.
		float fillRight = std::min(inside.right, pixelOfValue(Value()));
		if (fUseFillColor && fillRight >= inside.left) {
			SetHighColor(fFillColor);
			FillRect(BRect(inside.left, inside.top, fillRight, inside.bottom));
		}
	}

	drawHashMarks(bar);
	// The thumb comes last so that it covers the bar, the fill and any mark it overlaps.
	drawThumb(bar);
	SetHighColor(high);
}

void
BSlider::drawHashMarks(BRect bar)
{
	if (fHashMarkCount < 2 || fHashMarks == B_HASH_MARKS_NONE)
		return;
	BRect marks = HashMarksFrame();
	SetHighColor(kOutlineColor);
	for (int32 i = 0; i < fHashMarkCount; i++) {
		// The first and last marks fall on the ends of the bar: five marks from 7 to 207 stand at
		// 7, 57, 107, 157 and 207. A single mark would make the divisor zero, which the check
		// above rules out.
		float x
			= std::round(bar.left + (bar.right - bar.left) * float(i) / float(fHashMarkCount - 1));
		if ((fHashMarks & B_HASH_MARKS_TOP) != 0)
			StrokeLine(BPoint(x, marks.top), BPoint(x, marks.top + kHashMarkLength - 1));
		if ((fHashMarks & B_HASH_MARKS_BOTTOM) != 0)
			StrokeLine(BPoint(x, marks.bottom - kHashMarkLength + 1), BPoint(x, marks.bottom));
	}
}

void
BSlider::drawThumb(BRect bar)
{
	BRect thumb = ThumbFrame();
	float x = pixelOfValue(Value());
	if (fStyle == B_TRIANGLE_THUMB) {
		BPoint tip(x, bar.bottom + 1);
		BPoint left(thumb.left, thumb.bottom);
		BPoint right(thumb.right, thumb.bottom);
		SetHighColor(kThumbColor);
		FillTriangle(tip, left, right);
		SetHighColor(kOutlineColor);
		StrokeTriangle(tip, left, right);
	} else {
		SetHighColor(kThumbColor);
		FillRect(thumb);
		SetHighColor(kOutlineColor);
		StrokeRect(thumb);
		StrokeLine(BPoint(x, thumb.top + 2), BPoint(x, thumb.bottom - 2));
	}
}

// #pragma mark - input

void
BSlider::setValueFromUser(int32 value)
{
	// Many moves of a drag map to the same value; only a real change is stored and sent. Storing
	// comes first, so the value is already current when the modification message goes out.
	if (value == Value())
		return;
	SetValue(value);
	if (fModificationMessage != NULL)
		Invoke(fModificationMessage);
}

// Starts a drag, unless the control is disabled or the click lies above the hash mark area, where
// the label is; those clicks go to the base class.
void
BSlider::MouseDown(BPoint where)
{
	if (!IsEnabled() || where.y < HashMarksFrame().top) {
		BControl::MouseDown(where);
		return;
	}
	if ((Flags() & B_NAVIGABLE) != 0)
		MakeFocus(true);
	fTracking = true;
	// Read before the click changes the value: MouseUp() compares with it to decide whether the
	// whole gesture changed anything.
	fValueAtClick = Value();
	setValueFromUser(ValueForPoint(where));
}

void
BSlider::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!fTracking) {
		BControl::MouseMoved(where, transit, dragMessage);
		return;
	}
	setValueFromUser(ValueForPoint(where));
}

void
BSlider::MouseUp(BPoint where)
{
	if (!fTracking) {
		BControl::MouseUp(where);
		return;
	}
	fTracking = false;
	setValueFromUser(ValueForPoint(where));
	// A drag that ends on its starting value may have sent modification messages on the way, but
	// it does not invoke the control.
	if (Value() != fValueAtClick)
		Invoke();
}

// Each key press is a complete change: it invokes the control at once and sends no modification
// message. The sum is made in 64 bits, so a step up from the largest int32 is clamped instead of
// overflowing.
void
BSlider::KeyDown(const char* bytes, int32 numBytes)
{
	if (!IsEnabled() || bytes == NULL || numBytes < 1) {
		BControl::KeyDown(bytes, numBytes);
		return;
	}
	int64 value;
	switch (bytes[0]) {
		case B_LEFT_ARROW:
		case B_DOWN_ARROW:
			value = int64(Value()) - fKeyIncrement;
			break;
		case B_RIGHT_ARROW:
		case B_UP_ARROW:
			value = int64(Value()) + fKeyIncrement;
			break;
		case B_HOME:
			value = fMinValue;
			break;
		case B_END:
			value = fMaxValue;
			break;
		default:
			BControl::KeyDown(bytes, numBytes);
			return;
	}
	int32 target = clampToLimits(value);
	if (target == Value())
		return;
	SetValue(target);
	Invoke();
}

// #pragma mark - settings

void
BSlider::SetValue(int32 value)
{
	BControl::SetValue(clampToLimits(value));
}

// The slider owns the message: the old one is deleted on replacement and the last one in the
// destructor. Setting the same pointer again must do nothing, or the slider would keep a message
// it had just deleted.
void
BSlider::SetModificationMessage(BMessage* message)
{
	if (message != fModificationMessage) {
		delete fModificationMessage;
		fModificationMessage = message;
	}
}

BMessage*
BSlider::ModificationMessage() const
{
	return fModificationMessage;
}

void
BSlider::SetLimits(int32 minimum, int32 maximum)
{
	fMinValue = std::min(minimum, maximum);
	fMaxValue = std::max(minimum, maximum);
	// SetValue() does the clamping, and the control is not invoked: with new limits of 0 and 50, a
	// value of 80 becomes 50.
	if (clampToLimits(Value()) != Value())
		SetValue(Value());
	Invalidate();
}

void
BSlider::GetLimits(int32* minimum, int32* maximum) const
{
	if (minimum != NULL)
		*minimum = fMinValue;
	if (maximum != NULL)
		*maximum = fMaxValue;
}

void
BSlider::SetHashMarkCount(int32 count)
{
	fHashMarkCount = std::max(count, int32(0));
	Invalidate();
}

int32
BSlider::HashMarkCount() const
{
	return fHashMarkCount;
}

void
BSlider::SetHashMarks(hash_mark_location where)
{
	fHashMarks = where;
	Invalidate();
}

hash_mark_location
BSlider::HashMarks() const
{
	return fHashMarks;
}

void
BSlider::SetKeyIncrementValue(int32 value)
{
	fKeyIncrement = value;
}

int32
BSlider::KeyIncrementValue() const
{
	return fKeyIncrement;
}

void
BSlider::SetStyle(thumb_style style)
{
	fStyle = style;
	Invalidate();
}

thumb_style
BSlider::Style() const
{
	return fStyle;
}

void
BSlider::SetBarColor(rgb_color color)
{
	fBarColor = color;
	Invalidate();
}

rgb_color
BSlider::BarColor() const
{
	return fBarColor;
}

void
BSlider::UseFillColor(bool useFill, const rgb_color* color)
{
	fUseFillColor = useFill;
	if (color != NULL)
		fFillColor = *color;
	Invalidate();
}

bool
BSlider::FillColor(rgb_color* color) const
{
	// The color is handed out even while the fill is off; the return value tells whether it is in
	// use.
	if (color != NULL)
		*color = fFillColor;
	return fUseFillColor;
}

void
BSlider::SetBarThickness(float thickness)
{
	// Below one there would be no row to draw. BarFrame() rounds what is stored to whole rows, so
	// 4.6 gives five.
	fBarThickness = std::max(thickness, 1.0f);
	Invalidate();
}

float
BSlider::BarThickness() const
{
	return fBarThickness;
}

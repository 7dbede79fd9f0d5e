// The slider: its settings, the value a point on the bar stands for, what clicks, drags and keys
// do in a shown window, and the hash marks it draws.
#include <Message.h>
#include <Slider.h>
#include <Window.h>

#include "PanelWindow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using paneltest::PanelWindow;
using paneltest::Picture;
using paneltest::Recorder;

// Two different codes let one recorder tell the message sent on release from those sent while the
// value is changing.
const uint32 kInvoked = 'sld ';
const uint32 kModified = 'mod ';

// A point on the bar's middle row, at a fraction of the way from its left end to its right.
BPoint
onBar(const BSlider& slider, float fraction)
{
	// Fractions below 0 or above 1 are allowed and give points beyond the bar's ends, which the
	// tests use to drag past the limits.
	BRect bar = slider.BarFrame();
	return BPoint(bar.left + fraction * (bar.right - bar.left), (bar.top + bar.bottom) / 2);
}

TEST(SliderSettings, StartAtTheMinimumWithOneStepAndNoMarks)
{
	// The limits are passed the wrong way round, 8 then 1, and the slider has to sort them into 1
	// to 8.
	BSlider slider(BRect(0, 0, 199, 49), "slider", "Label", new BMessage(kInvoked), 8, 1);
	int32 minimum = 0;
	int32 maximum = 0;
	slider.GetLimits(&minimum, &maximum);
	EXPECT_EQ(minimum, 1);
	EXPECT_EQ(maximum, 8);
	EXPECT_EQ(slider.Value(), 1);
	EXPECT_EQ(slider.KeyIncrementValue(), 1);
	EXPECT_EQ(slider.HashMarks(), B_HASH_MARKS_NONE);
	EXPECT_EQ(slider.HashMarkCount(), 0);
	EXPECT_EQ(slider.Style(), B_BLOCK_THUMB);
	EXPECT_FALSE(slider.FillColor(NULL));
	EXPECT_EQ(slider.ModificationMessage(), nullptr);
	EXPECT_EQ(slider.Command(), kInvoked);

	rgb_color fill = {1, 2, 3, 4};
	slider.UseFillColor(true, &fill);
	rgb_color got;
	EXPECT_TRUE(slider.FillColor(&got));
	EXPECT_EQ(got, fill);
	// Turning the fill off without giving a colour keeps the old one: FillColor() then returns
	// false but still reports it.
	slider.UseFillColor(false);
	EXPECT_FALSE(slider.FillColor(&got));
	EXPECT_EQ(got, fill);
}

TEST(SliderSettings, ValuesOutsideTheLimitsBecomeTheNearerLimit)
{
	BSlider slider(BRect(0, 0, 199, 49), "slider", "Label", NULL, 1, 8);
	slider.SetValue(12);
	EXPECT_EQ(slider.Value(), 8);
	// The lowest int32 checks that limiting works by comparison. Subtracting the minimum from it
	// first would overflow.
	slider.SetValue(INT32_MIN);
	EXPECT_EQ(slider.Value(), 1);
	slider.SetValue(5);
	EXPECT_EQ(slider.Value(), 5);

	// New limits bring the value inside them, and only then.
	slider.SetLimits(6, 20);
	EXPECT_EQ(slider.Value(), 6);
	// Lowering the minimum leaves 6 where it is, since 6 already lies within 0 to 20.
	slider.SetLimits(0, 20);
	EXPECT_EQ(slider.Value(), 6);
	// Half way from 0 to 20 is 10. The position 3 below is past the right end and counts as 1,
	// which gives 20.
	slider.SetPosition(0.5f);
	EXPECT_EQ(slider.Value(), 10);
	slider.SetPosition(3);
	EXPECT_EQ(slider.Value(), 20);
}

struct PointCase {
	const char* what;
	float fraction; // of the way along the bar
	int32 value;
};

class SliderPoint : public testing::TestWithParam<PointCase> {};

TEST_P(SliderPoint, StandsForTheNearestValueWithinTheLimits)
{
	// With 1 to 8 there are seven steps, so a fraction f stands for 1 + 7f, rounded: 3/7 gives 4,
	// 0.4/7 gives 1.4 and so 1, and 0.6/7 gives 1.6 and so 2.
	BSlider slider(BRect(0, 0, 199, 49), "slider", "Label", NULL, 1, 8, B_TRIANGLE_THUMB);
	EXPECT_EQ(slider.ValueForPoint(onBar(slider, GetParam().fraction)), GetParam().value);
}

// Seven steps between 1 and 8: each value owns the half step either side of its place.
INSTANTIATE_TEST_SUITE_P(Cases, SliderPoint,
	testing::Values(PointCase{"left_end", 0, 1}, PointCase{"right_end", 1, 8},
		PointCase{"far_left", -0.5f, 1}, PointCase{"far_right", 2, 8},
		PointCase{"three_sevenths", 3.0f / 7, 4}, PointCase{"just_before_half_step", 0.4f / 7, 1},
		PointCase{"just_after_half_step", 0.6f / 7, 2}, PointCase{"six_sevenths", 6.0f / 7, 7}),
	[](const testing::TestParamInfo<PointCase>& param) { return std::string(param.param.what); });

// A 1 to 8 slider in a shown window, its messages going to a recorder.
class SliderWindow : public testing::Test {
protected:
	void SetUp() override
	{
		fSlider = new BSlider(BRect(10, 10, 290, 60), "slider", "Label", new BMessage(kInvoked), 1,
			8, B_TRIANGLE_THUMB);
		BWindow* window = fWindow.window();
		// The recorder joins the window's looper before it becomes the target, as SetTarget()
		// requires. The slider's messages are then handled on the window's thread, which is what
		// settle() waits for.
		window->AddHandler(&fRecorder);
		window->Lock();
		fWindow.host()->AddChild(fSlider);
		fSlider->SetTarget(&fRecorder);
		// Starts at 2, away from both limits, so a test can move it either way. Setting a value
		// from code invokes nothing, and the recorder is still empty when a test begins.
		fSlider->SetValue(2);
		window->Unlock();
		ASSERT_TRUE(fWindow.show());
	}

	BPoint at(float fraction) { return fSlider->ConvertToWindow(onBar(*fSlider, fraction)); }
	// Places a value on the 1 to 8 bar: 1 is at fraction 0, 6 at 5/7 and 8 at 1.
	BPoint atValue(int32 value) { return at(float(value - 1) / 7); }

	void setModificationMessage()
	{
		// The window's thread is running by now, so the slider is changed only under the window's
		// lock.
		fWindow.window()->Lock();
		fSlider->SetModificationMessage(new BMessage(kModified));
		fWindow.window()->Unlock();
	}

	int32 value()
	{
		fWindow.window()->Lock();
		int32 current = fSlider->Value();
		fWindow.window()->Unlock();
		return current;
	}

	// The values the messages carried, in order.
	std::vector<int32> valuesOf(uint32 code)
	{
		// Messages with another code or without a "be:value" field are passed over. The recorder
		// is not emptied, so a second call returns the earlier values again.
		std::vector<int32> values;
		for (const BMessage& message : fRecorder.messages()) {
			int32 carried = -1;
			if (message.what == code && message.FindInt32("be:value", &carried) == B_OK)
				values.push_back(carried);
		}
		return values;
	}

	// Declared before the window so that it is destroyed after it: the window's thread may still
	// deliver to the recorder until the window has quit. The window owns the slider, so the
	// fixture does not delete it.
	Recorder fRecorder;
	PanelWindow fWindow{BRect(0, 0, 299, 99)};
	BSlider* fSlider = NULL;
};

TEST_F(SliderWindow, ClickSetsTheValueTakesTheFocusAndInvokesOnce)
{
	fWindow.click(atValue(6));
	ASSERT_TRUE(fWindow.settle());
	EXPECT_EQ(value(), 6);
	EXPECT_EQ(valuesOf(kInvoked), std::vector<int32>{6});
	EXPECT_EQ(fWindow.window()->CurrentFocus(), fSlider);

	// A click where the value already is changes nothing and sends nothing.
	fWindow.click(atValue(6));
	ASSERT_TRUE(fWindow.settle());
	// Still the single 6 from the first click, because the recorder keeps everything it has
	// received.
	EXPECT_EQ(valuesOf(kInvoked), std::vector<int32>{6});
}

TEST_F(SliderWindow, DragReportsEachChangeAndInvokesOnRelease)
{
	setModificationMessage();
	// Ten moves cover five values, so each move is half a step and some of them leave the value as
	// it was. Those must not be reported.
	fWindow.drag(atValue(2), atValue(7), 10);
	ASSERT_TRUE(fWindow.settle());
	EXPECT_EQ(value(), 7);
	EXPECT_EQ(valuesOf(kInvoked), std::vector<int32>{7});
	std::vector<int32> changes = valuesOf(kModified);
	// Stops the test here when nothing was reported, since back() on an empty vector is undefined.
	ASSERT_FALSE(changes.empty());
	EXPECT_EQ(changes.back(), 7);
	// Strictly rising values show both that no value is reported twice and that the drag never
	// steps back.
	for (size_t i = 1; i < changes.size(); i++)
		EXPECT_GT(changes[i], changes[i - 1]);
	// The release comes after every change.
	EXPECT_EQ(fRecorder.messages().back().what, kInvoked);
}

TEST_F(SliderWindow, DragPastTheEndsStopsAtTheLimits)
{
	// Ends three bar lengths from the left end, far outside the slider, so the moves must still
	// reach it while the button is down.
	fWindow.drag(atValue(2), at(3));
	ASSERT_TRUE(fWindow.settle());
	EXPECT_EQ(value(), 8);
	// The press lands on 8, the value the first drag left, so only the moves change anything. Each
	// drag then invokes once, giving 8 and 1.
	fWindow.drag(at(1), at(-2));
	ASSERT_TRUE(fWindow.settle());
	EXPECT_EQ(value(), 1);
	EXPECT_EQ(valuesOf(kInvoked), (std::vector<int32>{8, 1}));
}

TEST_F(SliderWindow, DragBackToWhereItStartedSendsNothing)
{
	setModificationMessage();
	fWindow.mouseDown(atValue(2));
	fWindow.mouseMoved(atValue(5));
	fWindow.mouseMoved(atValue(2));
	fWindow.mouseUp(atValue(2));
	ASSERT_TRUE(fWindow.settle());
	EXPECT_EQ(value(), 2);
	// Both changes on the way are reported, although the release finds the value the press started
	// from and so does not invoke.
	EXPECT_EQ(valuesOf(kModified), (std::vector<int32>{5, 2}));
	EXPECT_TRUE(valuesOf(kInvoked).empty());
}

TEST_F(SliderWindow, LabelRowAndDisabledSliderIgnoreClicks)
{
	// Same distance along as a value on the bar, but two pixels below the slider's top, in the
	// label's row. At 0.8 a click that counted would set 1 + 5.6, rounded to 7, so it could not
	// pass unnoticed.
	fWindow.click(fSlider->ConvertToWindow(BPoint(onBar(*fSlider, 0.8f).x, 2)));
	ASSERT_TRUE(fWindow.settle());
	EXPECT_EQ(value(), 2);

	fWindow.window()->Lock();
	fSlider->SetEnabled(false);
	fWindow.window()->Unlock();
	fWindow.click(atValue(7));
	fWindow.window()->Lock();
	// Asks for the focus directly, because the ignored click did not give it. Without it the key
	// might never reach the slider, and the check would prove nothing.
	fSlider->MakeFocus(true);
	fWindow.window()->Unlock();
	fWindow.press(B_RIGHT_ARROW);
	ASSERT_TRUE(fWindow.settle());
	EXPECT_EQ(value(), 2);
	EXPECT_TRUE(fRecorder.messages().empty());
}

struct KeyCase {
	const char* what;
	int32 start;
	int32 increment;
	char key;
	int32 value;
};

// SliderWindow is already a testing::Test, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class SliderKeys : public SliderWindow, public testing::WithParamInterface<KeyCase> {};

TEST_P(SliderKeys, StepByTheIncrementWithinTheLimitsAndInvokeOnChange)
{
	const KeyCase& test = GetParam();
	fWindow.window()->Lock();
	fSlider->SetValue(test.start);
	// The increment is in values, not pixels: from 4 by three gives 7, while from 7 it would give
	// 10 and stops at 8.
	fSlider->SetKeyIncrementValue(test.increment);
	fSlider->MakeFocus(true);
	fWindow.window()->Unlock();
	fWindow.press(test.key);
	ASSERT_TRUE(fWindow.settle());
	EXPECT_EQ(value(), test.value);
	std::vector<int32> expected;
	// A key that leaves the value alone, such as right at 8 or a letter, must send no message at
	// all, so the expected list stays empty.
	if (test.value != test.start)
		expected.push_back(test.value);
	EXPECT_EQ(valuesOf(kInvoked), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderKeys,
	testing::Values(KeyCase{"right", 4, 1, B_RIGHT_ARROW, 5}, KeyCase{"up", 4, 1, B_UP_ARROW, 5},
		KeyCase{"left", 4, 1, B_LEFT_ARROW, 3}, KeyCase{"down", 4, 1, B_DOWN_ARROW, 3},
		KeyCase{"right_at_maximum", 8, 1, B_RIGHT_ARROW, 8},
		KeyCase{"left_at_minimum", 1, 1, B_LEFT_ARROW, 1},
		KeyCase{"by_three", 4, 3, B_RIGHT_ARROW, 7},
		KeyCase{"by_three_stops_at_maximum", 7, 3, B_RIGHT_ARROW, 8},
		KeyCase{"home", 4, 1, B_HOME, 1}, KeyCase{"end", 4, 1, B_END, 8},
		KeyCase{"letter", 4, 1, 'a', 4}),
	[](const testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.what); });

struct MarksCase {
	const char* what;
	int32 count;
	std::optional<hash_mark_location> where; // none: SetHashMarks is not called
	int top;                                 // marks seen above the bar
	int bottom;                              // and below the thumb
};

class SliderMarks : public SliderWindow, public testing::WithParamInterface<MarksCase> {
protected:
	// Separate runs of ink along one row of the slider, within the bar's ends.
	int marksOnRow(const Picture& picture, float row)
	{
		// The bar and the row are in the slider's coordinates, while the picture holds the
		// window's pixels, so both are converted first.
		BRect bar = fSlider->ConvertToWindow(fSlider->BarFrame());
		BPoint start = fSlider->ConvertToWindow(BPoint(0, row));
		int marks = 0;
		bool inMark = false;
		// Scans one pixel past each end, so that the outer marks are met from the side.
		for (int32 x = int32(bar.left) - 1; x <= int32(bar.right) + 1; x++) {
			bool inked = picture.inked(x, int32(start.y));
			// Counts only the step from blank to inked, so a mark several pixels wide is one:
			// blank, ink, ink, blank, ink makes 2.
			marks += inked && !inMark;
			inMark = inked;
		}
		return marks;
	}
};

TEST_P(SliderMarks, AreDrawnEvenlyWhereAsked)
{
	const MarksCase& test = GetParam();
	fWindow.window()->Lock();
	fSlider->SetHashMarkCount(test.count);
	// Without a location the call is skipped altogether, which shows that a count alone draws no
	// marks.
	if (test.where)
		fSlider->SetHashMarks(*test.where);
	// Read after the count and location are set, and under the same lock, so the frame belongs to
	// the settings that are drawn.
	BRect marks = fSlider->HashMarksFrame();
	BRect bar = fSlider->BarFrame();
	fWindow.window()->Unlock();
	// Redraws the window first, so that the picture shows the new settings and not the drawing
	// from before them.
	fWindow.render();
	Picture picture = fWindow.picture();

	EXPECT_EQ(marksOnRow(picture, marks.top), test.top);
	EXPECT_EQ(marksOnRow(picture, marks.bottom), test.bottom);
	if (test.bottom > 0) {
		// The outer marks stand at the bar's two ends.
		BPoint left = fSlider->ConvertToWindow(BPoint(bar.left, marks.bottom));
		BPoint right = fSlider->ConvertToWindow(BPoint(bar.right, marks.bottom));
		EXPECT_TRUE(picture.inked(int32(left.x), int32(left.y)));
		EXPECT_TRUE(picture.inked(int32(right.x), int32(right.y)));
	}
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderMarks,
	testing::Values(MarksCase{"eight_below", 8, B_HASH_MARKS_BOTTOM, 0, 8},
		MarksCase{"eight_above", 8, B_HASH_MARKS_TOP, 8, 0},
		MarksCase{"three_both", 3, B_HASH_MARKS_BOTH, 3, 3},
		MarksCase{"eight_nowhere", 8, B_HASH_MARKS_NONE, 0, 0},
		MarksCase{"eight_unplaced", 8, std::nullopt, 0, 0},
		MarksCase{"one_is_none", 1, B_HASH_MARKS_BOTTOM, 0, 0},
		MarksCase{"none", 0, B_HASH_MARKS_BOTTOM, 0, 0}),
	[](const testing::TestParamInfo<MarksCase>& param) { return std::string(param.param.what); });

TEST_F(SliderWindow, BarWithoutFillIsTheBarColourThroughout)
{
	fWindow.window()->Lock();
	// At 6 the thumb has bar on both sides of it, so a fill drawn up to the thumb would show as a
	// second colour.
	fSlider->SetValue(6);
	fSlider->SetBarColor(rgb_color{200, 100, 50, 255});
	// Leaves out the outermost pixel on each side, where an edge may be drawn in another colour.
	BRect inside = fSlider->ConvertToWindow(fSlider->BarFrame().InsetByCopy(1, 1));
	fWindow.window()->Unlock();
	fWindow.render();
	Picture picture = fWindow.picture();
	for (int32 x = int32(inside.left); x <= int32(inside.right); x++)
		ASSERT_EQ(picture.at(x, int32(inside.top)), (rgb_color{200, 100, 50, 255})) << x;
}

} // namespace

// The drawing record: every call on a view, in order, with its arguments and the state it drew
// in, whether or not the view is in a window.
#include <Bitmap.h>
#include <View.h>

#include "CountingAllocator.h"
#include "DrawOps.h"
#include "DrawingLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Op = host::DrawCall::Op;

TEST(DrawingLog, RecordsNothingUntilAskedAndKeepsItAfterwards)
{
	BView view(BRect(0, 0, 119, 89), "view", B_FOLLOW_NONE, 0);
	view.FillRect(view.Bounds());
	EXPECT_TRUE(host::drawCalls(&view).empty());

	host::recordDrawing(&view, true);
	view.Sync();
	host::recordDrawing(&view, false);
	view.Flush();
	EXPECT_EQ(opsOf(host::drawCalls(&view)), (std::vector<Op>{Op::Sync}));
	host::clearDrawCalls(&view);
	EXPECT_TRUE(host::drawCalls(&view).empty());
}

// Until a test asks, a drawing call builds no record: the string it would copy is never made.
TEST(DrawingLog, CallsBuildNoRecordUntilAsked)
{
	BView view(BRect(0, 0, 119, 89), "view", B_FOLLOW_NONE, 0);
	const char* text = "longer than any string kept without the heap";
	view.DrawString(text);
	uint64_t before = testsupport::allocationCount();
	view.DrawString(text);
	view.FillRect(view.Bounds());
	EXPECT_EQ(testsupport::allocationCount(), before);

	host::recordDrawing(&view, true);
	view.DrawString(text);
	before = testsupport::allocationCount();
	view.DrawString(text);
	EXPECT_GT(testsupport::allocationCount(), before);
	EXPECT_EQ(opsOf(host::drawCalls(&view)), (std::vector<Op>{Op::DrawString, Op::DrawString}));
}

// The preview's frame as the saver draws it, in a view that is in no window.
TEST(DrawingLog, RecordsEachCallWithItsArgumentsAndState)
{
	BView view(BRect(10, 10, 129, 99), "view", B_FOLLOW_NONE, 0);
	BBitmap icon(BRect(0, 0, 31, 31), B_CMAP8);
	host::recordDrawing(&view, true);

	const rgb_color light = {102, 203, 255, 0};
	view.SetHighColor(light);
	view.FillRect(view.Bounds(), B_SOLID_HIGH);
	view.SetDrawingMode(B_OP_OVER);
	view.DrawBitmap(&icon, BPoint(43.5f, 28.5f));
	view.MovePenTo(2, 3);
	view.DrawBitmap(&icon);
	view.DrawBitmapAsync(&icon);
	view.StrokeLine(BPoint(1, 1), BPoint(5, 6), B_MIXED_COLORS);
	view.Sync();

	std::vector<host::DrawCall> calls = host::drawCalls(&view);
	ASSERT_EQ(opsOf(calls),
		(std::vector<Op>{Op::SetHighColor, Op::FillRect, Op::SetDrawingMode, Op::DrawBitmapAt,
			Op::MovePenTo, Op::DrawBitmap, Op::DrawBitmapAsync, Op::StrokeLine, Op::Sync}));
	EXPECT_EQ(calls[0].color, light);
	EXPECT_EQ(calls[1].rect, BRect(0, 0, 119, 89));
	EXPECT_EQ(calls[1].color, light);
	EXPECT_EQ(calls[1].mode, B_OP_COPY);
	EXPECT_EQ(calls[2].mode, B_OP_OVER);
	EXPECT_EQ(calls[3].bitmap, &icon);
	EXPECT_EQ(calls[3].point, BPoint(43.5f, 28.5f));
	EXPECT_EQ(calls[3].mode, B_OP_OVER);
	EXPECT_EQ(calls[4].point, BPoint(2, 3));
	EXPECT_EQ(calls[5].point, BPoint(2, 3));
	EXPECT_EQ(calls[6].point, BPoint(2, 3));
	EXPECT_EQ(calls[6].bitmap, &icon);
	EXPECT_EQ(calls[7].points[0], BPoint(1, 1));
	EXPECT_EQ(calls[7].points[1], BPoint(5, 6));
	EXPECT_EQ(calls[7].fill.data[0], B_MIXED_COLORS.data[0]);
	EXPECT_EQ(calls[7].fill.data[1], B_MIXED_COLORS.data[1]);
}

} // namespace

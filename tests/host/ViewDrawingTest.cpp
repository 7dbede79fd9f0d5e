// Drawing into a window's canvas: clipping, the shapes, patterns and modes, bitmaps in every
// supported space, and the queue of DrawBitmapAsync.
#include <Bitmap.h>
#include <View.h>
#include <Window.h>

#include "BitmapPrivate.h"
#include "CanvasFixture.h"
#include "Palette.h"
#include "PixelConvert.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

namespace {

using Mask = std::vector<std::string>;

// A bitmap whose pixels are given as BGRA values, written in its own space.
BBitmap*
bitmapOf(int32 width, int32 height, color_space space, const std::vector<uint32>& pixels)
{
	// BRect's edges are inclusive, so a width of 2 gives a right edge of 1. The caller owns the
	// bitmap and deletes it.
	BBitmap* bitmap = new BBitmap(BRect(0, 0, float(width - 1), float(height - 1)), space);
	for (int32 y = 0; y < height; y++) {
		// The source list is packed, so row 1 of a 2-wide bitmap starts at pixels[2]; the target
		// is looked up by row, as the bitmap's rows may be padded.
		host::rowFromBGRA(
			space, &pixels[size_t(y * width)], host::pixelsOf(bitmap)->RowBits(y), width, true);
	}
	return bitmap;
}

// Adds nothing to CanvasTest but a suite name of its own, and serves as the base of the
// parameterized suite below.
class ViewDrawing : public CanvasTest {};

TEST_F(ViewDrawing, FillsAreClippedToTheView)
{
	// The view covers columns 2 to 5 and rows 1 to 3 of the 8 x 5 canvas, so the oversized fill
	// must stop there.
	makeWindow(8, 5, BRect(2, 1, 5, 3));
	fView->SetHighColor(255, 0, 0);
	fView->FillRect(BRect(-100, -100, 100, 100));
	EXPECT_EQ(mask(kRed), (Mask{"........", "..xxxx..", "..xxxx..", "..xxxx..", "........"}));

	clear(kBlack);
	// Coordinates are the view's: with its origin at (2, 1), columns 1 to 2 of row 1 land on
	// window columns 3 to 4 of row 2.
	fView->FillRect(BRect(1, 1, 2, 1));
	EXPECT_EQ(mask(kRed), (Mask{"........", "........", "...xx...", "........", "........"}));
}

TEST_F(ViewDrawing, ChildrenAreClippedToTheirParents)
{
	makeWindow(8, 4, BRect(1, 0, 4, 3));
	// In the window the child starts at (1 + 2, 0 + 1) = (3, 1) and would reach far past the
	// parent, which ends at column 4 and row 3. Only 2 x 3 pixels remain visible.
	BView* child = new BView(BRect(2, 1, 9, 9), "child", B_FOLLOW_NONE, 0);
	fView->AddChild(child);
	child->SetHighColor(0, 0, 255);
	child->FillRect(child->Bounds());
	EXPECT_EQ(mask(kBlue), (Mask{"........", "...xx...", "...xx...", "...xx..."}));
	EXPECT_EQ(child->ConvertToWindow(BPoint(0, 0)), BPoint(3, 1));
}

TEST_F(ViewDrawing, HiddenViewsAndViewsOutsideWindowsDrawNothing)
{
	makeWindow(4, 4, BRect(0, 0, 3, 3));
	fView->Hide();
	fView->SetHighColor(255, 0, 0);
	fView->FillRect(fView->Bounds());
	EXPECT_EQ(mask(kRed), (Mask{"....", "....", "....", "...."}));

	// With no window there is no canvas to draw on. The calls, the queued bitmap and Sync
	// included, just have to return.
	BView alone(BRect(0, 0, 3, 3), "alone", B_FOLLOW_NONE, 0);
	alone.FillRect(alone.Bounds());
	BBitmap bitmap(BRect(0, 0, 1, 1), B_RGB32);
	alone.DrawBitmapAsync(&bitmap);
	alone.Sync();
	EXPECT_EQ(alone.Window(), nullptr);
}

TEST_F(ViewDrawing, ShapesCoverTheirPixels)
{
	makeWindow(7, 7, BRect(0, 0, 6, 6));
	fView->SetHighColor(255, 255, 255);

	fView->StrokeRect(BRect(1, 1, 5, 4));
	EXPECT_EQ(mask(kWhite),
		(Mask{".......", ".xxxxx.", ".x...x.", ".x...x.", ".xxxxx.", ".......", "......."}));

	clear(kBlack);
	fView->FillEllipse(BRect(0, 0, 6, 6));
	EXPECT_EQ(mask(kWhite),
		(Mask{"..xxx..", ".xxxxx.", "xxxxxxx", "xxxxxxx", "xxxxxxx", ".xxxxx.", "..xxx.."}));

	clear(kBlack);
	// The pixels on the slanted edge belong to the triangle: row y covers columns 0 to 6 - y, so
	// row 6 still has one pixel.
	fView->FillTriangle(BPoint(0, 0), BPoint(6, 0), BPoint(0, 6));
	EXPECT_EQ(mask(kWhite),
		(Mask{"xxxxxxx", "xxxxxx.", "xxxxx..", "xxxx...", "xxx....", "xx.....", "x......"}));
}

TEST_F(ViewDrawing, LinesAreOnePixelPerStepAndMoveThePen)
{
	makeWindow(7, 7, BRect(0, 0, 6, 6));
	fView->SetHighColor(0, 255, 0);
	fView->StrokeLine(BPoint(0, 0), BPoint(6, 3));
	EXPECT_EQ(fView->PenLocation(), BPoint(6, 3));
	Mask drawn = mask(kGreen);
	int32 lastRow = -1;
	// Checked column by column instead of against one mask, because the line falls half a row per
	// column: at x = 1 it is at y = 0.5, and either row 0 or row 1 is acceptable.
	for (int32 x = 0; x < 7; x++) {
		int32 rows = 0, row = -1;
		for (int32 y = 0; y < 7; y++) {
			if (drawn[size_t(y)][size_t(x)] == 'x') {
				rows++;
				row = y;
			}
		}
		ASSERT_EQ(rows, 1) << "column " << x;
		// The first column has no predecessor. After it the line may stay in its row or go down by
		// one, so it has neither gaps nor steps back up.
		if (lastRow >= 0) {
			EXPECT_TRUE(row == lastRow || row == lastRow + 1) << "column " << x;
		}
		lastRow = row;
	}
	EXPECT_EQ(drawn[0][0], 'x');
	EXPECT_EQ(drawn[3][6], 'x');

	// From the pen, down the last column.
	clear(kBlack);
	// The pen was left at (6, 3) by the line before. Both ends are drawn, which makes four pixels.
	fView->StrokeLine(BPoint(6, 6));
	EXPECT_EQ(mask(kGreen),
		(Mask{".......", ".......", ".......", "......x", "......x", "......x", "......x"}));
}

TEST_F(ViewDrawing, PatternsStartAtTheViewsOrigin)
{
	makeWindow(5, 3, BRect(1, 0, 4, 2));
	fView->SetHighColor(255, 0, 0);
	fView->SetLowColor(0, 0, 255);
	// The pattern begins with the high colour at the view's (0, 0), which is window column 1.
	// Anchored to the window instead, row 0 would be red in columns 2 and 4.
	fView->FillRect(fView->Bounds(), B_MIXED_COLORS);
	EXPECT_EQ(mask(kRed), (Mask{".x.x.", "..x.x", ".x.x."}));
	EXPECT_EQ(mask(kBlue), (Mask{"..x.x", ".x.x.", "..x.x"}));

	// In B_OP_OVER the low half of a pattern leaves the canvas alone.
	clear(kBlack);
	fView->SetDrawingMode(B_OP_OVER);
	fView->FillRect(fView->Bounds(), B_MIXED_COLORS);
	EXPECT_EQ(mask(kRed), (Mask{".x.x.", "..x.x", ".x.x."}));
	EXPECT_EQ(mask(kBlack), (Mask{"x.x.x", "xx.x.", "x.x.x"}));
	// This pattern is low colour throughout, so in B_OP_OVER the fill changes no pixel at all.
	fView->FillRect(fView->Bounds(), B_SOLID_LOW);
	EXPECT_EQ(mask(kBlue), (Mask{".....", ".....", "....."}));
}

// Red, green, blue and white, as a 2 x 2 bitmap, in each of the spaces the saver uses.
class BitmapSpaces : public ViewDrawing, public testing::WithParamInterface<color_space> {};

TEST_P(BitmapSpaces, DrawBitmapConvertsAtThePenAndAtAPoint)
{
	makeWindow(6, 4, BRect(0, 0, 5, 3));
	// Each channel of these colours is either empty or full, so they are expected back exactly,
	// even from spaces with few bits per channel and from the palette.
	BBitmap* bitmap = bitmapOf(2, 2, GetParam(), {kRed, kGreen, kBlue, kWhite});
	fView->MovePenTo(1, 1);
	// Without a point the bitmap goes to the pen, here (1, 1); the next call names its own place.
	fView->DrawBitmap(bitmap);
	fView->DrawBitmap(bitmap, BPoint(4, 0));
	EXPECT_EQ(pixel(1, 1), kRed);
	EXPECT_EQ(pixel(2, 1), kGreen);
	EXPECT_EQ(pixel(1, 2), kBlue);
	EXPECT_EQ(pixel(2, 2), kWhite);
	EXPECT_EQ(pixel(4, 0), kRed);
	EXPECT_EQ(pixel(5, 0), kGreen);
	EXPECT_EQ(pixel(4, 1), kBlue);
	EXPECT_EQ(pixel(5, 1), kWhite);
	// The remaining 16 pixels must still be black, which shows that neither drawing spilled over
	// its 2 x 2 area.
	EXPECT_EQ(mask(kBlack), (Mask{"xxxx..", "x..x..", "x..xxx", "xxxxxx"}));
	delete bitmap;
}

INSTANTIATE_TEST_SUITE_P(Spaces, BitmapSpaces,
	testing::Values(B_CMAP8, B_RGB15, B_RGB16, B_RGB32, B_RGBA32, B_RGB24, B_RGB16_BIG),
	[](const testing::TestParamInfo<color_space>& param) {
		// Test names must be unique and made of letters, digits and underscores; the space's
		// numeric value meets both conditions.
		return "space" + std::to_string(int(param.param));
	});

// Every 15- and 16-bit value and every palette index (copied at their size through pixman), and
// 24-bit pixels of many values, land exactly as the row conversion makes them, also when the view
// shows only part of the bitmap.
TEST_F(ViewDrawing, CopiedBitmapsEqualTheRowConversionForEveryValue)
{
	makeWindow(256, 256, BRect(0, 0, 255, 255));
	for (color_space space : {B_RGB16, B_RGB15, B_CMAP8, B_RGB24}) {
		// The bitmap is 259 x 258, exactly 3 columns and 2 rows more than the canvas, so the
		// canvas is fully covered at both positions used below.
		BBitmap bitmap(BRect(0, 0, 258, 257), space);
		host::PixelBuffer& pixels = *host::pixelsOf(&bitmap);
		for (int32 y = 0; y < pixels.Height(); y++) {
			for (int32 x = 0; x < pixels.Width(); x++) {
				// In the 256 x 256 part seen at (0, 0), the 16-bit spaces get every value from 0
				// to 65535 once, and each palette row runs through all 256 indexes. For 24 bits
				// the factor spreads the values over all three bytes.
				uint32 value = uint32(y * 256 + x) * (space == B_RGB24 ? 65599u : 1u);
				memcpy(pixels.PixelAt(x, y), &value, size_t(pixels.BytesPerPixel()));
			}
		}
		for (BPoint at : {BPoint(0, 0), BPoint(-3, -2)}) {
			clear(kBlack);
			fView->DrawBitmap(&bitmap, at);
			// Drawn at (-3, -2), the bitmap shows its pixel (3, 2) in the canvas corner, so the
			// expected rows are read from that offset.
			int32 dx = -int32(at.x), dy = -int32(at.y);
			std::vector<uint32> expected(256);
			for (int32 y = 0; y < 256; y++) {
				host::rowToBGRA(space, pixels.PixelAt(dx, y + dy), expected.data(), 256);
				// An ASSERT ends the test at the first difference; a wrong conversion could
				// otherwise report 65536 of them.
				for (int32 x = 0; x < 256; x++)
					ASSERT_EQ(pixel(x, y), expected[size_t(x)])
						<< "space " << space << " at " << x << "," << y << " drawn at " << dx;
			}
		}
	}
}

TEST_F(ViewDrawing, CmapPixelsGoThroughThePalette)
{
	makeWindow(4, 1, BRect(0, 0, 3, 0));
	BBitmap bitmap(BRect(0, 0, 3, 0), B_CMAP8);
	uint8* indexes = static_cast<uint8*>(bitmap.Bits());
	const uint8 chosen[4] = {0, 43, 216, 254};
	memcpy(indexes, chosen, 4);
	fView->DrawBitmap(&bitmap, B_ORIGIN);
	for (int32 x = 0; x < 4; x++) {
		// Expected colours are looked up, not written out, so this checks that drawing uses the
		// palette and not what the palette holds.
		rgb_color color = host::paletteColor(chosen[x]);
		EXPECT_EQ(pixel(x, 0), host::packBGRA(color)) << x;
	}
}

TEST_F(ViewDrawing, OverSkipsTransparentPixelsAndCopyDoesNot)
{
	makeWindow(3, 2, BRect(0, 0, 2, 1));
	BBitmap cmap(BRect(0, 0, 2, 0), B_CMAP8);
	uint8* indexes = static_cast<uint8*>(cmap.Bits());
	indexes[0] = B_TRANSPARENT_MAGIC_CMAP8;
	indexes[1] = host::nearestPaletteIndex(255, 0, 0);
	indexes[2] = B_TRANSPARENT_MAGIC_CMAP8;
	// The outer pixels have alpha 0 but a colour that isn't empty: if alpha were ignored, the left
	// one would show as red.
	BBitmap* rgba = bitmapOf(3, 1, B_RGBA32, {0x00ff0000u, kGreen, 0x000000ffu});

	fView->SetHighColor(0, 0, 255);
	fView->FillRect(fView->Bounds());
	fView->SetDrawingMode(B_OP_OVER);
	fView->DrawBitmap(&cmap, BPoint(0, 0));
	fView->DrawBitmap(rgba, BPoint(0, 1));
	EXPECT_EQ(mask(kBlue), (Mask{"x.x", "x.x"}));
	EXPECT_EQ(pixel(1, 0), kRed);
	EXPECT_EQ(pixel(1, 1), kGreen);

	fView->SetDrawingMode(B_OP_COPY);
	fView->DrawBitmap(&cmap, BPoint(0, 0));
	// Copied, the transparent index becomes an ordinary colour. The mask drops the top byte, so
	// only the three colour channels are compared.
	EXPECT_EQ(pixel(0, 0) & 0x00ffffffu, host::packBGRA(B_TRANSPARENT_COLOR) & 0x00ffffffu);
	delete rgba;
}

TEST_F(ViewDrawing, WholeCanvasCopyOfA32BitBitmapIsExact)
{
	makeWindow(5, 3, BRect(0, 0, 4, 2));
	BBitmap bitmap(BRect(0, 0, 4, 2), B_RGB32);
	uint8* bytes = static_cast<uint8*>(bitmap.Bits());
	// The 5 x 3 pixels take 60 bytes. The values wrap at 256 (i = 37 gives 4) but none of them is
	// 0, so no bitmap pixel passes for black in the mask further down.
	for (int32 i = 0; i < bitmap.BitsLength(); i++)
		bytes[i] = uint8(i * 7 + 1);
	fView->DrawBitmap(&bitmap);
	host::PixelBuffer& canvas = host::canvasOf(fWindow);
	// One memcmp over all rows is meaningful only if both buffers have the same row length, so a
	// difference ends the test here.
	ASSERT_EQ(canvas.BytesPerRow(), bitmap.BytesPerRow());
	// Every byte, the unused fourth ones too: the pixels are copied, not converted.
	EXPECT_EQ(memcmp(canvas.Bits(), bytes, size_t(bitmap.BitsLength())), 0);

	// Shifted by a pixel, the rows still land whole within the clip.
	clear(kBlack);
	fView->DrawBitmap(&bitmap, BPoint(1, 1));
	EXPECT_EQ(mask(kBlack), (Mask{"xxxxx", "x....", "x...."}));
	uint32 first;
	memcpy(&first, bytes, 4);
	EXPECT_EQ(pixel(1, 1), first);
}

TEST_F(ViewDrawing, ScaledBitmapFillsTheDestination)
{
	makeWindow(4, 2, BRect(0, 0, 3, 1));
	BBitmap* bitmap = bitmapOf(2, 1, B_RGB32, {kRed, kBlue});
	// Both rectangles are inclusive: 2 x 1 pixels grow to 4 x 2, and each source pixel becomes a 2
	// x 2 block. The two masks cover the whole canvas, so no blended colour may appear at the
	// seam.
	fView->DrawBitmap(bitmap, BRect(0, 0, 1, 0), BRect(0, 0, 3, 1));
	EXPECT_EQ(mask(kRed), (Mask{"xx..", "xx.."}));
	EXPECT_EQ(mask(kBlue), (Mask{"..xx", "..xx"}));
	delete bitmap;
}

TEST_F(ViewDrawing, AsyncBitmapIsReadWhenTheQueueIsFlushed)
{
	makeWindow(3, 1, BRect(0, 0, 2, 0));
	BBitmap* bitmap = bitmapOf(3, 1, B_RGB32, {kRed, kRed, kRed});
	fView->DrawBitmapAsync(bitmap);
	EXPECT_EQ(mask(kBlack), (Mask{"xxx"}));

	// What Sync draws is the bitmap as it is then.
	uint32 green[3] = {kGreen, kGreen, kGreen};
	memcpy(bitmap->Bits(), green, sizeof(green));
	fView->Sync();
	EXPECT_EQ(mask(kGreen), (Mask{"xxx"}));

	clear(kBlack);
	fView->DrawBitmapAsync(bitmap, BPoint(1, 0));
	fView->Flush();
	EXPECT_EQ(mask(kGreen), (Mask{".xx"}));
	// The bitmap may go only after the flush, because the queue reads its pixels at that time and
	// not when the call is made.
	delete bitmap;
}

TEST_F(ViewDrawing, AsyncBitmapLandsBeforeTheNextSynchronousDrawing)
{
	makeWindow(3, 1, BRect(0, 0, 2, 0));
	BBitmap* bitmap = bitmapOf(3, 1, B_RGB32, {kRed, kRed, kRed});
	fView->DrawBitmapAsync(bitmap);
	fView->SetDrawingMode(B_OP_INVERT);
	fView->SetHighColor(0, 0, 255);
	// Drawn over the bitmap, so the queue went first; and in the mode it was queued in.
	fView->FillRect(BRect(1, 0, 1, 0));
	EXPECT_EQ(pixel(0, 0), kRed);
	// Red with its three colour channels inverted and its alpha kept. If the fill had gone first,
	// the bitmap would have covered it and left red here.
	EXPECT_EQ(pixel(1, 0), 0xff00ffffu);
	EXPECT_EQ(pixel(2, 0), kRed);
	// The queue was emptied by the fill. Drawing the bitmap a second time would turn the middle
	// pixel red again.
	fView->Sync();
	EXPECT_EQ(pixel(1, 0), 0xff00ffffu);
	delete bitmap;
}

} // namespace

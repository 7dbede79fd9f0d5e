// A view's text: its font as set through the mask, and strings drawn at their baseline point
// into the window's pixels, blended by coverage, clipped to the view, and recorded.
#include <Font.h>
#include <View.h>
#include <Window.h>

#include <DrawingLog.h>

#include "PanelWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using paneltest::inkBounds;
using paneltest::Picture;
using paneltest::pictureOf;

const rgb_color kWhite = {255, 255, 255, 255};
const rgb_color kBlack = {0, 0, 0, 255};

// A window that is never shown: the test draws into its views itself, with the window locked.
class TextWindow : public testing::Test {
protected:
	void SetUp() override
	{
		fWindow = new BWindow(BRect(0, 0, 119, 59), "text", B_TITLED_WINDOW, 0);
		fLeft = new BView(BRect(0, 0, 59, 59), "left", B_FOLLOW_NONE, B_WILL_DRAW);
		fRight = new BView(BRect(60, 0, 119, 59), "right", B_FOLLOW_NONE, B_WILL_DRAW);
		fLeft->SetViewColor(kWhite);
		fRight->SetViewColor(kWhite);
		fWindow->AddChild(fLeft);
		fWindow->AddChild(fRight);
		// Fills both views with white before a test draws, so that what differs afterwards is the
		// test's own ink. It runs before the lock is taken.
		host::renderWindow(fWindow);
		fWindow->Lock();
	}

	// Quit() needs the window locked, as SetUp() left it, and deletes the window together with
	// both views.
	void TearDown() override { fWindow->Quit(); }

	BWindow* fWindow;
	BView* fLeft;
	BView* fRight;
};

TEST_F(TextWindow, StringSitsOnItsBaselineAndMovesThePen)
{
	fLeft->SetHighColor(kBlack);
	const char* text = "Hi";
	float width = fLeft->StringWidth(text);
	fLeft->DrawString(text, BPoint(5, 30));
	EXPECT_EQ(fLeft->PenLocation(), BPoint(5 + width, 30));

	font_height height;
	fLeft->GetFontHeight(&height);
	Picture picture = pictureOf(fWindow);
	BRect ink = inkBounds(picture, BRect(0, 0, 59, 59));
	ASSERT_TRUE(ink.IsValid());
	// "Hi" stands on row 30 and reaches up by nearly the ascent: "H" is a capital.
	EXPECT_EQ(ink.bottom, 30);
	// With an ascent of 12, the top row must lie between 30 - 12 + 1 = 19 and 30 - 7.2 = 22.8.
	EXPECT_GE(ink.top, 30 - height.ascent + 1);
	EXPECT_LE(ink.top, 30 - 0.6f * height.ascent);
	EXPECT_GE(ink.left, 5);
	EXPECT_LE(ink.right, 5 + width);
	// The pen ends behind the blank space at the side of the "i", so the ink may stop up to 4
	// pixels short of it.
	EXPECT_GE(ink.right, 5 + width - 4);
}

TEST_F(TextWindow, NextStringStartsWhereTheLastEnded)
{
	fLeft->SetHighColor(kBlack);
	fLeft->MovePenTo(BPoint(3, 20));
	fLeft->DrawString("ab");
	BPoint afterFirst = fLeft->PenLocation();
	fLeft->DrawString("cd");
	EXPECT_EQ(afterFirst.x, 3 + fLeft->StringWidth("ab"));
	// Holds only if widths add up exactly: "ab" and "cd" apart must be as wide as "abcd" in one.
	EXPECT_EQ(fLeft->PenLocation().x, 3 + fLeft->StringWidth("abcd"));
	EXPECT_EQ(fLeft->PenLocation().y, 20);
}

// Red text over blue: every pixel of a glyph's edge is a mix of the two by its coverage.
TEST_F(TextWindow, GlyphEdgesBlendOverWhatIsThere)
{
	fLeft->SetHighColor(0, 0, 255);
	fLeft->FillRect(fLeft->Bounds());
	BFont large(be_bold_font);
	large.SetSize(40);
	fLeft->SetFont(&large);
	fLeft->SetHighColor(255, 0, 0);
	fLeft->DrawString("O", BPoint(4, 45));

	Picture picture = pictureOf(fWindow);
	int solid = 0;
	int mixed = 0;
	for (int32 y = 0; y < 60; y++) {
		for (int32 x = 0; x < 60; x++) {
			rgb_color color = picture.at(x, y);
			EXPECT_EQ(color.green, 0);
			// Coverage of a quarter gives red near 64 and blue near 191, so the sum stays at 255;
			// 2 is left for rounding.
			EXPECT_NEAR(int(color.red) + color.blue, 255, 2) << x << "," << y;
			solid += color.red == 255;
			mixed += color.red > 40 && color.red < 215;
		}
	}
	// Untouched blue would pass the checks in the loop too. These counts prove that a glyph with a
	// filled body and soft edges was drawn.
	EXPECT_GT(solid, 50);
	EXPECT_GT(mixed, 10);
}

TEST_F(TextWindow, InkStaysInsideTheView)
{
	fLeft->SetHighColor(kBlack);
	fLeft->DrawString("WWWWWWWWWWWW", BPoint(2, 30));
	// With the baseline on row 5, most of each letter lies above the view's top edge.
	fLeft->DrawString("Above", BPoint(2, 5));
	Picture picture = pictureOf(fWindow);
	// Ink in the last ten columns shows that the string did reach the edge, so the white beyond it
	// comes from clipping and not from a short string.
	EXPECT_TRUE(inkBounds(picture, BRect(50, 0, 59, 59)).IsValid());
	for (int32 y = 0; y < 60; y++) {
		for (int32 x = 60; x < 120; x++)
			ASSERT_EQ(picture.at(x, y), kWhite) << x << "," << y;
	}
}

TEST_F(TextWindow, HiddenViewDrawsNoText)
{
	fLeft->Hide();
	fLeft->SetHighColor(kBlack);
	fLeft->DrawString("Hidden", BPoint(5, 30));
	EXPECT_FALSE(inkBounds(pictureOf(fWindow), BRect(0, 0, 119, 59)).IsValid());
	// The pen moves on by the string's width even though nothing was drawn.
	EXPECT_EQ(fLeft->PenLocation().x, 5 + fLeft->StringWidth("Hidden"));
}

TEST(ViewText, RecordsStringsWithTheirPointAndColourInOrOutOfAWindow)
{
	BView view(BRect(0, 0, 99, 29), "record", B_FOLLOW_NONE, B_WILL_DRAW);
	host::recordDrawing(&view, true);
	view.SetHighColor(10, 20, 30);
	// Drops whatever was recorded so far, so that the first string is call 0.
	host::clearDrawCalls(&view);
	view.DrawString("Hello", 3, BPoint(4, 20));
	view.DrawString("!");
	// A NULL string leaves no call, which is why two are expected below.
	view.DrawString(NULL, BPoint(1, 1));

	std::vector<host::DrawCall> calls = host::drawCalls(&view);
	ASSERT_EQ(calls.size(), 2u);
	EXPECT_EQ(calls[0].op, host::DrawCall::Op::DrawString);
	EXPECT_EQ(calls[0].text, "Hel");
	EXPECT_EQ(calls[0].point, BPoint(4, 20));
	EXPECT_EQ(calls[0].color, (rgb_color{10, 20, 30, 255}));
	EXPECT_EQ(calls[1].text, "!");
	// Only three bytes of "Hello" were drawn, so the pen stood behind "Hel".
	EXPECT_EQ(calls[1].point, BPoint(4 + view.StringWidth("Hel"), 20));
}

// The mask is what goes in; family, style, size and face are what the view's font must be
// afterwards.
struct FontMask {
	const char* what;
	uint32 mask;
	const char* family;
	const char* style;
	float size;
	uint16 face;
};

class ViewFontMask : public testing::TestWithParam<FontMask> {};

// The source is DejaVu Sans Mono Bold at 30 points; the view starts with the plain font.
TEST_P(ViewFontMask, TakesOnlyWhatTheMaskNames)
{
	const FontMask& test = GetParam();
	BFont source(be_fixed_font);
	source.SetFace(B_BOLD_FACE);
	source.SetSize(30);
	BView view(BRect(0, 0, 9, 9), "font", B_FOLLOW_NONE, 0);
	view.SetFont(&source, test.mask);

	BFont font;
	view.GetFont(&font);
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	EXPECT_STREQ(family, test.family);
	EXPECT_STREQ(style, test.style);
	EXPECT_EQ(font.Size(), test.size);
	EXPECT_EQ(font.Face(), test.face);
	// Shows that the view measures with the new font and does not merely report it.
	EXPECT_EQ(view.StringWidth("mask"), font.StringWidth("mask"));
}

// What a mask leaves out keeps the view's own value: DejaVu Sans, Book, 12. With the face alone
// the family stays, and the style becomes that family's "Bold". The source's shear was never
// changed, so taking only that alters nothing listed.
INSTANTIATE_TEST_SUITE_P(Cases, ViewFontMask,
	testing::Values(FontMask{"all", B_FONT_ALL, "DejaVu Sans Mono", "Bold", 30, B_BOLD_FACE},
		FontMask{"size", B_FONT_SIZE, "DejaVu Sans", "Book", 30, B_REGULAR_FACE},
		FontMask{"family_and_style", B_FONT_FAMILY_AND_STYLE, "DejaVu Sans Mono", "Bold", 12,
			B_BOLD_FACE},
		FontMask{"face", B_FONT_FACE, "DejaVu Sans", "Bold", 12, B_BOLD_FACE},
		FontMask{
			"size_and_face", B_FONT_SIZE | B_FONT_FACE, "DejaVu Sans", "Bold", 30, B_BOLD_FACE},
		FontMask{"shear_only", B_FONT_SHEAR, "DejaVu Sans", "Book", 12, B_REGULAR_FACE}),
	[](const testing::TestParamInfo<FontMask>& param) { return std::string(param.param.what); });

TEST(ViewText, FontSizeAndHeightFollowTheViewsFont)
{
	BView view(BRect(0, 0, 9, 9), "size", B_FOLLOW_NONE, 0);
	font_height twelve;
	view.GetFontHeight(&twelve);
	float width = view.StringWidth("size");
	view.SetFontSize(24);
	font_height doubled;
	view.GetFontHeight(&doubled);
	EXPECT_NEAR(doubled.ascent, 2 * twelve.ascent, 1.5);
	// Advances are whole pixels: each of the four glyphs may round by one.
	EXPECT_NEAR(view.StringWidth("size"), 2 * width, 4);
	float doubledWidth = view.StringWidth("size");
	// A NULL font is ignored; going back to the default would halve the width.
	view.SetFont(NULL);
	EXPECT_EQ(view.StringWidth("size"), doubledWidth);
}

} // namespace

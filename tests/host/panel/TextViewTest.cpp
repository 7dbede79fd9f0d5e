// The text view: text that inserts append, style runs that follow the text, the insert style,
// lines broken and aligned in the text rectangle, and what editing and selecting allow.
#include <Font.h>
#include <TextView.h>
#include <Window.h>

#include "PanelWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using paneltest::PanelWindow;

const rgb_color kBlack = {0, 0, 0, 255};
const rgb_color kRed = {255, 0, 0, 255};

// Works on a copy, because the be_ fonts passed in are shared and constant.
BFont
sized(const BFont* base, float size)
{
	BFont font(base);
	font.SetSize(size);
	return font;
}

// A copy of one run that stays usable after the run array it came from is freed.
struct SeenRun {
	int32 offset;
	BFont font;
	rgb_color color;
};

// Copies the runs out and frees the array at once, so the tests need not own it. No array gives an
// empty vector. Offsets are kept as RunArray() gives them, counted from start.
std::vector<SeenRun>
runsOf(const BTextView& view, int32 start, int32 end)
{
	std::vector<SeenRun> runs;
	text_run_array* array = view.RunArray(start, end);
	if (array == NULL)
		return runs;
	for (int32 i = 0; i < array->count; i++)
		runs.push_back(SeenRun{array->runs[i].offset, array->runs[i].font, array->runs[i].color});
	BTextView::FreeRunArray(array);
	return runs;
}

class TextViewText : public testing::Test {
protected:
	// Made anew for each test and never put into a window, so these tests need no locking.
	BTextView fView{BRect(0, 0, 199, 99), "text", BRect(0, 0, 199, 99), B_FOLLOW_NONE};
};

TEST_F(TextViewText, InsertsOneAfterTheOtherAppend)
{
	fView.Insert("Kiv ", 4);
	fView.Insert("Tunnel", 6);
	// Only the first byte is taken, which makes 4 + 6 + 1 = 11 bytes.
	fView.Insert("!!! and more", 1);
	EXPECT_STREQ(fView.Text(), "Kiv Tunnel!");
	EXPECT_EQ(fView.TextLength(), 11);
	int32 start;
	int32 end;
	// The caret is an empty selection, and each insert leaves it behind the new text; that is why
	// the calls append.
	fView.GetSelection(&start, &end);
	EXPECT_EQ(start, 11);
	EXPECT_EQ(end, 11);

	fView.Insert(3, "-", 1);
	EXPECT_STREQ(fView.Text(), "Kiv- Tunnel!");
	// The text has 12 bytes; an offset past them means the end.
	fView.Insert(100, "?", 1);
	EXPECT_STREQ(fView.Text(), "Kiv- Tunnel!?");
	// A length past the terminating NUL stops there; nothing comes of an empty insert.
	fView.Insert("ab", 50);
	fView.Insert(NULL, 3);
	fView.Insert("x", 0);
	EXPECT_STREQ(fView.Text(), "Kiv- Tunnel!?ab");

	// "Tunnel" starts at byte 5, behind "Kiv- ". Its 6 bytes and the terminating NUL need 7 of the
	// 8.
	char buffer[8];
	fView.GetText(5, 6, buffer);
	EXPECT_STREQ(buffer, "Tunnel");
	EXPECT_EQ(fView.ByteAt(0), 'K');
	EXPECT_EQ(fView.ByteAt(99), 0);
}

TEST_F(TextViewText, DeleteTakesBytesAndTheirRunsOut)
{
	fView.SetStylable(true);
	BFont bold = sized(be_bold_font, 20);
	fView.Insert("plain ");
	fView.SetFontAndColor(&bold);
	fView.Insert("bold");
	// The end is exclusive: bytes 3 to 7, "in bo", go. "pla" and "ld" remain, so the bold run
	// moves from offset 6 to 3.
	fView.Delete(3, 8);
	EXPECT_STREQ(fView.Text(), "plald");
	std::vector<SeenRun> runs = runsOf(fView, 0, fView.TextLength());
	ASSERT_EQ(runs.size(), 2u);
	EXPECT_EQ(runs[1].offset, 3);
	EXPECT_TRUE(runs[1].font == bold);
	// Takes out the whole first run, which must vanish rather than stay behind with no text; the
	// bold one then starts at 0.
	fView.Delete(0, 3);
	runs = runsOf(fView, 0, fView.TextLength());
	ASSERT_EQ(runs.size(), 1u);
	EXPECT_TRUE(runs[0].font == bold);
	// Only two bytes are left, so the end is cut back to the text's length.
	fView.Delete(0, 100);
	EXPECT_STREQ(fView.Text(), "");
}

// The panel's way: a font for the next text, then that text, twice.
TEST_F(TextViewText, FontWithoutASelectionStylesOnlyTheTextInsertedNext)
{
	// Must come before the fonts are set: in text that is not stylable, a font goes to the whole
	// text.
	fView.SetStylable(true);
	BFont title = sized(be_bold_font, 20);
	BFont body = sized(be_plain_font, 14);
	fView.SetFontAndColor(&title, B_FONT_ALL, NULL);
	fView.Insert("\nTitle\n");
	fView.SetFontAndColor(&body, B_FONT_ALL, NULL);
	fView.Insert("by someone");

	std::vector<SeenRun> runs = runsOf(fView, 0, fView.TextLength());
	ASSERT_EQ(runs.size(), 2u);
	EXPECT_EQ(runs[0].offset, 0);
	EXPECT_TRUE(runs[0].font == title);
	// "\nTitle\n" has 7 bytes, and the line break at its end still belongs to the title.
	EXPECT_EQ(runs[1].offset, 7);
	EXPECT_TRUE(runs[1].font == body);
	// No colour given: both keep the view's high colour.
	EXPECT_EQ(runs[0].color, kBlack);
	EXPECT_EQ(runs[1].color, kBlack);

	// Offsets of a part are counted from its start.
	runs = runsOf(fView, 3, 9);
	ASSERT_EQ(runs.size(), 2u);
	EXPECT_EQ(runs[0].offset, 0);
	// The body starts at byte 7 of the text, so at 7 - 3 = 4 within the part.
	EXPECT_EQ(runs[1].offset, 4);
	BFont font;
	rgb_color color;
	fView.GetFontAndColor(8, &font, &color);
	EXPECT_TRUE(font == body);
}

TEST_F(TextViewText, SelectionInStylableTextTakesTheStyle)
{
	fView.SetStylable(true);
	fView.Insert("abcdef");
	BFont bold = sized(be_bold_font, 12);
	fView.Select(2, 4);
	fView.SetFontAndColor(&bold, B_FONT_ALL, &kRed);
	std::vector<SeenRun> runs = runsOf(fView, 0, 6);
	// Styling "cd" splits the one run into three, at offsets 2 and 4.
	ASSERT_EQ(runs.size(), 3u);
	EXPECT_EQ(runs[1].offset, 2);
	EXPECT_TRUE(runs[1].font == bold);
	EXPECT_EQ(runs[1].color, kRed);
	EXPECT_EQ(runs[2].offset, 4);
	EXPECT_TRUE(runs[2].font == *be_plain_font);
	EXPECT_EQ(runs[2].color, kBlack);

	// Only the size, over everything: the bold part stays bold, the colours stay.
	BFont large = sized(be_plain_font, 30);
	fView.Select(0, 6);
	// The mask limits what is taken from the font to its size, although the font itself is plain.
	// No colour is passed, so the red stays, and the runs still differ and stay three.
	fView.SetFontAndColor(&large, B_FONT_SIZE);
	runs = runsOf(fView, 0, 6);
	ASSERT_EQ(runs.size(), 3u);
	for (const SeenRun& run : runs)
		EXPECT_EQ(run.font.Size(), 30);
	EXPECT_EQ(runs[1].font.Face(), B_BOLD_FACE);
	EXPECT_EQ(runs[1].color, kRed);

	// Styling back to what the neighbours have leaves one run.
	BFont plain30 = sized(be_plain_font, 30);
	fView.Select(2, 4);
	// The middle now equals both neighbours in font and colour, and equal runs side by side are
	// joined.
	fView.SetFontAndColor(&plain30, B_FONT_ALL, &kBlack);
	EXPECT_EQ(runsOf(fView, 0, 6).size(), 1u);
}

TEST_F(TextViewText, TextThatIsNotStylableHasOneStyle)
{
	fView.Insert("first");
	BFont bold = sized(be_bold_font, 16);
	// The view is not stylable by default, so this selection does not limit the style: it goes to
	// the text as a whole.
	fView.Select(1, 3);
	fView.SetFontAndColor(&bold, B_FONT_ALL, &kRed);
	// Puts the caret at the end; with bytes 1 to 3 still selected, the insert would replace them.
	fView.Select(5, 5);
	fView.Insert(" second");
	std::vector<SeenRun> runs = runsOf(fView, 0, fView.TextLength());
	ASSERT_EQ(runs.size(), 1u);
	EXPECT_TRUE(runs[0].font == bold);
	EXPECT_EQ(runs[0].color, kRed);
}

TEST_F(TextViewText, InsertWithRunsTakesThemInStylableText)
{
	fView.SetStylable(true);
	// The count is not set below: AllocRunArray() has already filled it in. The array must go back
	// through FreeRunArray().
	text_run_array* runs = BTextView::AllocRunArray(2);
	ASSERT_NE(runs, nullptr);
	runs->runs[0] = text_run{0, sized(be_bold_font, 18), kRed};
	// Run offsets count from the start of the inserted text, so this run begins at "d".
	runs->runs[1] = text_run{3, sized(be_plain_font, 10), kBlack};
	fView.Insert("abcdef", 6, runs);
	// The array is freed before the runs are looked at, so the view must have taken its own
	// copies.
	BTextView::FreeRunArray(runs);

	std::vector<SeenRun> seen = runsOf(fView, 0, 6);
	ASSERT_EQ(seen.size(), 2u);
	EXPECT_EQ(seen[0].font.Size(), 18);
	EXPECT_EQ(seen[0].color, kRed);
	EXPECT_EQ(seen[1].offset, 3);
	EXPECT_EQ(seen[1].font.Size(), 10);
	EXPECT_EQ(BTextView::AllocRunArray(0), nullptr);
}

TEST_F(TextViewText, CaretTakesTheStyleOfTheTextBeforeIt)
{
	fView.SetStylable(true);
	BFont bold = sized(be_bold_font, 20);
	fView.SetFontAndColor(&bold);
	fView.Insert("bold");
	BFont plain = sized(be_plain_font, 12);
	fView.SetFontAndColor(&plain);
	fView.Insert("plain");
	// Moving the caret drops the plain style left from the last SetFontAndColor(). The next insert
	// takes the style of the byte before offset 2, the bold "o".
	fView.Select(2, 2);
	fView.Insert("X");
	BFont font;
	fView.GetFontAndColor(2, &font);
	EXPECT_TRUE(font == bold);
	EXPECT_STREQ(fView.Text(), "boXldplain");
}

// One alignment and the share of the spare width that lies left of the line: none, half or all of
// it.
struct AlignCase {
	const char* what;
	alignment align;
	float offset; // of the line's left end from the text rectangle's, in widths left over
};

class TextViewAlignment : public testing::TestWithParam<AlignCase> {};

// The text rectangle is in the view's coordinates, and need not start at its origin.
TEST_P(TextViewAlignment, PlacesEachLineInTheTextRectangle)
{
	BRect textRect(10, 5, 190, 95);
	BTextView view(BRect(0, 0, 199, 99), "text", textRect, B_FOLLOW_NONE);
	view.SetAlignment(GetParam().align);
	view.Insert("short\na longer line\n\nend");
	ASSERT_EQ(view.CountLines(), 4);
	const char* lines[] = {"short", "a longer line", "", "end"};
	// Byte offsets of the line starts: "short" and its break are 6 bytes, the second line and its
	// break 14 more, and the empty line is its break alone.
	int32 offsets[] = {0, 6, 20, 21};
	float top = textRect.top;
	for (int32 i = 0; i < 4; i++) {
		float height;
		BPoint start = view.PointAt(offsets[i], &height);
		float spare = textRect.Width() - view.StringWidth(lines[i]);
		EXPECT_FLOAT_EQ(start.x, textRect.left + GetParam().offset * spare) << lines[i];
		EXPECT_EQ(start.y, top) << lines[i];
		EXPECT_EQ(view.LineAt(offsets[i]), i);
		EXPECT_EQ(height, view.LineHeight(i));
		// Each line starts where the one above ends, with no gap.
		top += height;
	}
	// Both line numbers are inclusive, so 0 to 3 covers all four lines.
	EXPECT_EQ(view.TextHeight(0, 3), top - textRect.top);
}

// The last argument names the tests after "what", which therefore must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TextViewAlignment,
	testing::Values(AlignCase{"left", B_ALIGN_LEFT, 0}, AlignCase{"centre", B_ALIGN_CENTER, 0.5f},
		AlignCase{"right", B_ALIGN_RIGHT, 1}),
	[](const testing::TestParamInfo<AlignCase>& param) { return std::string(param.param.what); });

TEST(TextViewLayout, LongLinesWrapAtSpacesWithinTheWidth)
{
	BRect textRect(0, 0, 80, 200);
	BTextView view(BRect(0, 0, 99, 199), "text", textRect, B_FOLLOW_NONE);
	// The last word is wider than the rectangle: it alone breaks inside, once.
	const char* text = "the tunnel turns and streams towards the viewer Supercalifragilistic";
	view.Insert(text);
	int32 lines = view.CountLines();
	ASSERT_GT(lines, 3);
	int32 longWord = int32(strstr(text, "Super") - text);
	for (int32 offset = 0; offset < view.TextLength(); offset++) {
		// One byte makes a whole character here because the text is plain ASCII.
		char character[2] = {char(view.ByteAt(offset)), '\0'};
		// Spaces are left out, since the one at which a line breaks may hang over the right edge.
		if (character[0] != ' ') {
			EXPECT_LE(view.PointAt(offset).x + view.StringWidth(character), textRect.right + 1)
				<< offset;
		}
		// The line changes between these two bytes. That is allowed after a space, or inside the
		// long word if it leads to the last line, which permits one such break and no more.
		if (offset > 0 && view.LineAt(offset) != view.LineAt(offset - 1)) {
			bool atWord = view.ByteAt(offset - 1) == ' ';
			EXPECT_TRUE(atWord || (offset > longWord && view.LineAt(offset) == lines - 1))
				<< offset;
		}
	}
	// A point on a line finds that line.
	for (int32 line = 0; line < lines; line++) {
		float y = textRect.top + view.TextHeight(0, line - 1) + 1;
		EXPECT_EQ(view.LineAt(view.OffsetAt(BPoint(textRect.left, y))), line);
	}
	view.SetWordWrap(false);
	// The text holds no line break of its own, so without wrapping it is one line.
	EXPECT_EQ(view.CountLines(), 1);
}

TEST(TextViewLayout, EmptyLinesAreAsTallAsTheirLineBreak)
{
	BTextView view(BRect(0, 0, 199, 99), "text", BRect(0, 0, 199, 99), B_FOLLOW_NONE);
	view.SetStylable(true);
	BFont large = sized(be_bold_font, 30);
	view.SetFontAndColor(&large);
	view.Insert("\n");
	BFont small = sized(be_plain_font, 10);
	view.SetFontAndColor(&small);
	view.Insert("\nx");
	ASSERT_EQ(view.CountLines(), 3);
	EXPECT_GT(view.LineHeight(0), 30);
	EXPECT_LT(view.LineHeight(1), 15);
	EXPECT_EQ(view.LineHeight(1), view.LineHeight(2));
}

// A text view in a shown window, with the focus.
class TextViewInput : public testing::Test {
protected:
	void SetUp() override
	{
		fText = new BTextView(
			BRect(10, 10, 289, 89), "text", BRect(0, 0, 279, 79), B_FOLLOW_NONE, B_WILL_DRAW);
		// "é" is two bytes, 3 and 4, so the text behind it goes on at byte 5.
		fText->Insert("caf\xC3\xA9 au lait");
		BWindow* window = fWindow.window();
		window->Lock();
		fWindow.host()->AddChild(fText);
		fText->MakeFocus(true);
		window->Unlock();
		ASSERT_TRUE(fWindow.show());
	}

	// Selecting comes last and puts the caret right behind "é", so each call starts from the same
	// place whatever was selected before.
	void set(bool editable, bool selectable)
	{
		fWindow.window()->Lock();
		fText->MakeEditable(editable);
		fText->MakeSelectable(selectable);
		fText->Select(5, 5);
		fWindow.window()->Unlock();
	}

	std::string text()
	{
		fWindow.window()->Lock();
		// Text() points into the view's own buffer, so it is copied before the lock is released.
		std::string current = fText->Text();
		fWindow.window()->Unlock();
		return current;
	}

	std::pair<int32, int32> selection()
	{
		fWindow.window()->Lock();
		int32 start;
		int32 end;
		fText->GetSelection(&start, &end);
		fWindow.window()->Unlock();
		return {start, end};
	}

	// The left edge of the character at the offset, at half the line's height so that the pointer
	// is clearly on that line, in window coordinates.
	BPoint at(int32 offset)
	{
		fWindow.window()->Lock();
		float height;
		BPoint point = fText->PointAt(offset, &height);
		point.y += height / 2;
		point = fText->ConvertToWindow(point);
		fWindow.window()->Unlock();
		return point;
	}

	PanelWindow fWindow{BRect(0, 0, 299, 99)};
	BTextView* fText = NULL;
};

TEST_F(TextViewInput, EditableTextTakesTypingAtTheCaret)
{
	set(true, true);
	// Step by step: "!" goes in at 5 and out again, the next backspace leaves "caf", "e" makes
	// "cafe" with the caret at 4, and two steps left put "X" at 2.
	fWindow.press('!');
	fWindow.press(B_BACKSPACE);
	fWindow.press(B_BACKSPACE);
	fWindow.press('e');
	fWindow.press(B_LEFT_ARROW);
	fWindow.press(B_LEFT_ARROW);
	fWindow.press('X');
	ASSERT_TRUE(fWindow.settle());
	// The backspace took the two bytes of "é" as one character.
	EXPECT_EQ(text(), "caXfe au lait");
}

TEST_F(TextViewInput, TextThatIsNotEditableIgnoresTyping)
{
	set(false, true);
	fWindow.press('!');
	fWindow.press(B_BACKSPACE);
	ASSERT_TRUE(fWindow.settle());
	EXPECT_EQ(text(), "caf\xC3\xA9 au lait");
}

TEST_F(TextViewInput, DragSelectsOnlyInSelectableText)
{
	set(false, true);
	// The text cannot be edited here but can still be selected. The end is exclusive: 0 to 3 is
	// "caf".
	fWindow.drag(at(0), at(3));
	ASSERT_TRUE(fWindow.settle());
	EXPECT_EQ(selection(), std::make_pair(int32(0), int32(3)));

	set(false, false);
	fWindow.drag(at(0), at(3));
	ASSERT_TRUE(fWindow.settle());
	// The drag changed nothing: this is the caret that set() placed.
	EXPECT_EQ(selection(), std::make_pair(int32(5), int32(5)));
}

} // namespace

// The text view: bytes of UTF-8 text with style runs over them, laid out lazily into lines that
// end at line breaks or wrap at spaces, and drawn run by run.
#include <TextView.h>

#include "FontEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

const rgb_color kSelectionColor = {176, 196, 222, 255};
const char kDeleteKey = 0x7F;

// UTF-8 continuation bytes have the form 10xxxxxx. Of the bytes C3 A9 only the second matches,
// which is how the character steps below find where a character starts.
bool
isContinuationByte(char byte)
{
	return (uchar(byte) & 0xC0) == 0x80;
}

// Text ends at its first NUL even if length says more, so fText never holds one. NULL and negative
// lengths count as empty.
int32
boundedLength(const char* text, int32 length)
{
	if (text == NULL || length <= 0)
		return 0;
	return int32(strnlen(text, size_t(length)));
}

} // namespace

BTextView::BTextView(
	BRect frame, const char* name, BRect textRect, uint32 resizingMode, uint32 flags) :
	BTextView(frame, name, textRect, NULL, NULL, resizingMode, flags)
{
}

BTextView::BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
	const rgb_color* initialColor, uint32 resizingMode, uint32 flags) :
	BView(frame, name, resizingMode, flags),
	fTextRect(textRect),
	fAlignment(B_ALIGN_LEFT),
	fStylable(false),
	fEditable(true),
	fSelectable(true),
	fWordWrap(true),
	fSelStart(0),
	fSelEnd(0),
	fAnchor(0),
	fTracking(false),
	fLayoutValid(false)
{
	// Set before GetFont() reads it back, so that the insert style starts with the initial font.
	if (initialFont != NULL)
		SetFont(initialFont);
	GetFont(&fInsertStyle.font);
	fInsertStyle.color = initialColor != NULL ? *initialColor : HighColor();
}

BTextView::~BTextView()
{
}

// #pragma mark - text

void
BTextView::SetText(const char* text, const text_run_array* runs)
{
	SetText(text, text != NULL ? int32(strlen(text)) : 0, runs);
}

void
BTextView::SetText(const char* text, int32 length, const text_run_array* runs)
{
	// Empties text, runs and selection but keeps the insert style. insertText() then moves the
	// caret along with the text at offset 0, so it ends up behind the new text.
	fText.clear();
	fRuns.clear();
	fSelStart = fSelEnd = fAnchor = 0;
	insertText(0, text, length, runs);
	textChanged();
}

void
BTextView::Insert(const char* text, const text_run_array* runs)
{
	Insert(text, text != NULL ? int32(strlen(text)) : 0, runs);
}

void
BTextView::Insert(const char* text, int32 length, const text_run_array* runs)
{
	// Inserts at the start of the selection and replaces nothing: the selected text moves along
	// and stays selected. That is why KeyDown() deletes it first.
	Insert(fSelStart, text, length, runs);
}

void
BTextView::Insert(int32 offset, const char* text, int32 length, const text_run_array* runs)
{
	insertText(std::clamp(offset, int32(0), TextLength()), text, length, runs);
	textChanged();
}

// The inserted bytes take the runs given (offsets from the insertion point) or the insert style;
// selection ends at or after the insertion point move with the text after it.
void
BTextView::insertText(int32 offset, const char* text, int32 length, const text_run_array* runs)
{
	length = boundedLength(text, length);
	if (length == 0)
		return;

	std::vector<Run> inserted;
	// Given runs count only in a stylable view. Text before the first of them takes the insert
	// style. At offset 10 with length 5, runs at 0 and 3 become 10 and 13. The loop stops at the
	// first run at or past the length, so the array has to be in ascending order.
	if (runs != NULL && fStylable && runs->count > 0) {
		const text_run* given = runs->runs;
		if (given[0].offset > 0)
			inserted.push_back(Run{offset, fInsertStyle});
		for (int32 i = 0; i < runs->count; i++) {
			const text_run& run = given[i];
			if (run.offset >= length)
				break;
			int32 at = offset + std::max(run.offset, int32(0));
			inserted.push_back(Run{at, Style{run.font, run.color}});
		}
	} else {
		inserted.push_back(Run{offset, fInsertStyle});
	}

	// Cuts a run that spans the insertion point so that its tail can move: 3 bytes put at 4 into a
	// single run leave runs at 0, 4 and 7, the middle one new. This precedes the text change
	// because splitRunAt() checks offsets against the current length.
	splitRunAt(offset);
	for (Run& run : fRuns) {
		if (run.offset >= offset)
			run.offset += length;
	}
	fText.insert(size_t(offset), text, size_t(length));
	auto position = std::lower_bound(fRuns.begin(), fRuns.end(), offset,
		[](const Run& run, int32 at) { return run.offset < at; });
	fRuns.insert(position, inserted.begin(), inserted.end());
	mergeRuns();

	if (fSelStart >= offset)
		fSelStart += length;
	if (fSelEnd >= offset)
		fSelEnd += length;
	if (fAnchor >= offset)
		fAnchor += length;
}

void
BTextView::Delete()
{
	Delete(fSelStart, fSelEnd);
}

void
BTextView::Delete(int32 startOffset, int32 endOffset)
{
	int32 start = std::clamp(std::min(startOffset, endOffset), int32(0), TextLength());
	int32 end = std::clamp(std::max(startOffset, endOffset), int32(0), TextLength());
	if (start == end)
		return;
	int32 length = end - start;
	// With a cut at both ends, each run lies wholly inside or wholly outside the range and can be
	// dropped or kept as it is. Deleting 3 to 7 moves the run at 7 to 3.
	splitRunAt(start);
	splitRunAt(end);
	std::vector<Run> kept;
	for (const Run& run : fRuns) {
		if (run.offset < start)
			kept.push_back(run);
		else if (run.offset >= end)
			kept.push_back(Run{run.offset - length, run.style});
	}
	fRuns.swap(kept);
	fText.erase(size_t(start), size_t(length));
	mergeRuns();

	// Offsets from the end of the range on move back by its length, and those inside it fall to
	// its start: after deleting 3 to 7, 9 becomes 5 and 5 becomes 3.
	auto shift = [start, end, length](int32& at) {
		if (at >= end)
			at -= length;
		else if (at > start)
			at = start;
	};
	shift(fSelStart);
	shift(fSelEnd);
	shift(fAnchor);
	textChanged();
}

// The pointer leads into fText, so it holds only until the text next changes.
const char*
BTextView::Text() const
{
	return fText.c_str();
}

int32
BTextView::TextLength() const
{
	return int32(fText.size());
}

// The range is cut to the text. The buffer needs one byte more than the bytes copied, for the
// closing NUL.
void
BTextView::GetText(int32 offset, int32 length, char* buffer) const
{
	if (buffer == NULL)
		return;
	int32 start = std::clamp(offset, int32(0), TextLength());
	int32 count = std::clamp(length, int32(0), TextLength() - start);
	fText.copy(buffer, size_t(count), size_t(start));
	buffer[count] = '\0';
}

uchar
BTextView::ByteAt(int32 offset) const
{
	if (offset < 0 || offset >= TextLength())
		return 0;
	return uchar(fText[size_t(offset)]);
}

// Changes to text, styles, wrapping or the text rectangle end here. The lines are only marked
// stale; layout() rebuilds them when they are next needed, so a series of edits can share one
// layout.
void
BTextView::textChanged()
{
	fLayoutValid = false;
	Invalidate();
}

// Steps back over a whole character: with a two-byte character at 1, offset 3 gives 1. At offset 0
// it stays there, so a backspace at the start of the text deletes nothing.
int32
BTextView::previousCharacter(int32 offset) const
{
	offset = std::min(offset, TextLength());
	if (offset <= 0)
		return 0;
	offset--;
	while (offset > 0 && isContinuationByte(fText[size_t(offset)]))
		offset--;
	return offset;
}

int32
BTextView::nextCharacter(int32 offset) const
{
	int32 length = TextLength();
	if (offset >= length)
		return length;
	offset = std::max(offset, int32(0)) + 1;
	while (offset < length && isContinuationByte(fText[size_t(offset)]))
		offset++;
	return offset;
}

// #pragma mark - selection

// The caret takes the style of the text before it, as the insert style, when it is placed.
void
BTextView::Select(int32 startOffset, int32 endOffset)
{
	int32 start = std::clamp(std::min(startOffset, endOffset), int32(0), TextLength());
	int32 end = std::clamp(std::max(startOffset, endOffset), int32(0), TextLength());
	// Returning here also preserves the insert style: a font chosen at the caret survives the
	// caret being placed on the same spot again.
	if (start == fSelStart && end == fSelEnd)
		return;
	fSelStart = start;
	fSelEnd = end;
	if (start == end && !fText.empty())
		fInsertStyle = styleAt(start > 0 ? start - 1 : 0);
	Invalidate();
}

void
BTextView::GetSelection(int32* startOffset, int32* endOffset) const
{
	if (startOffset != NULL)
		*startOffset = fSelStart;
	if (endOffset != NULL)
		*endOffset = fSelEnd;
}

// #pragma mark - styles

size_t
BTextView::runIndexAt(int32 offset) const
{
	// Finds the last run that starts at or before offset: with runs at 0, 5 and 9, both 5 and 7
	// give index 1. An empty list gives 0 as well, so callers must rule that out before indexing
	// fRuns.
	auto after = std::upper_bound(fRuns.begin(), fRuns.end(), offset,
		[](int32 at, const Run& run) { return at < run.offset; });
	return after == fRuns.begin() ? 0 : size_t(after - fRuns.begin()) - 1;
}

// The end of the text answers with the style of its last character, and empty text with the insert
// style. The result refers to a stored style, so take a copy before changing the runs.
const BTextView::Style&
BTextView::styleAt(int32 offset) const
{
	if (fRuns.empty())
		return fInsertStyle;
	return fRuns[runIndexAt(std::clamp(offset, int32(0), TextLength() - 1))].style;
}

// Leaves two neighbouring runs of the same style, which the caller has to follow with mergeRuns()
// once its change is done.
void
BTextView::splitRunAt(int32 offset)
{
	if (offset <= 0 || offset >= TextLength() || fRuns.empty())
		return;
	size_t index = runIndexAt(offset);
	if (fRuns[index].offset == offset)
		return;
	fRuns.insert(fRuns.begin() + ptrdiff_t(index) + 1, Run{offset, fRuns[index].style});
}

// Runs stay in order, non-empty, within the text, and each differs from the one before it.
void
BTextView::mergeRuns()
{
	std::vector<Run> merged;
	int32 length = TextLength();
	for (size_t i = 0; i < fRuns.size(); i++) {
		const Run& run = fRuns[i];
		// A run stores no length: it ends where the next one starts, or at the end of the text.
		// The text must therefore be up to date before runs are merged.
		int32 next = i + 1 < fRuns.size() ? fRuns[i + 1].offset : length;
		if (run.offset >= length || next <= run.offset)
			continue;
		if (!merged.empty() && merged.back().style == run.style)
			continue;
		merged.push_back(run);
	}
	if (!merged.empty())
		merged.front().offset = 0;
	fRuns.swap(merged);
}

void
BTextView::setStyle(int32 start, int32 end, const Style& style, uint32 mode, bool hasColor)
{
	// The cuts keep the change inside the range. Each run keeps its own color unless hasColor is
	// set, so a change of font alone does not flatten the colors.
	splitRunAt(start);
	splitRunAt(end);
	for (size_t i = 0; i < fRuns.size(); i++) {
		if (fRuns[i].offset < start || fRuns[i].offset >= end)
			continue;
		host::mergeFont(&fRuns[i].style.font, style.font, mode);
		if (hasColor)
			fRuns[i].style.color = style.color;
	}
	mergeRuns();
	textChanged();
}

void
BTextView::SetFontAndColor(const BFont* font, uint32 mode, const rgb_color* color)
{
	// With a selection in a stylable view, the change goes to the selected text and leaves the
	// insert style alone. Otherwise it goes to the insert style, which a view that is not stylable
	// then applies to its whole text.
	if (fStylable && fSelStart < fSelEnd) {
		SetFontAndColor(fSelStart, fSelEnd, font, mode, color);
		return;
	}
	Style style = fInsertStyle;
	if (font != NULL)
		host::mergeFont(&style.font, *font, mode);
	if (color != NULL)
		style.color = *color;
	fInsertStyle = style;
	if (!fStylable)
		setStyle(0, TextLength(), style, B_FONT_ALL, true);
}

void
BTextView::SetFontAndColor(
	int32 startOffset, int32 endOffset, const BFont* font, uint32 mode, const rgb_color* color)
{
	// This cannot loop: the other form calls back here only when fStylable is set.
	if (!fStylable) {
		SetFontAndColor(font, mode, color);
		return;
	}
	int32 start = std::clamp(std::min(startOffset, endOffset), int32(0), TextLength());
	int32 end = std::clamp(std::max(startOffset, endOffset), int32(0), TextLength());
	Style style = styleAt(start);
	if (font != NULL)
		style.font = *font;
	if (color != NULL)
		style.color = *color;
	setStyle(start, end, style, font != NULL ? mode : 0, color != NULL);
}

void
BTextView::GetFontAndColor(int32 offset, BFont* font, rgb_color* color) const
{
	const Style& style = styleAt(offset);
	if (font != NULL)
		*font = style.font;
	if (color != NULL)
		*color = style.color;
}

// Offsets in the result count from the start of the range, as insertText() expects them: runs at
// 0, 5 and 9 over the range 6 to 12 give entries at 0 and 3. Empty text yields one entry with the
// insert style. The caller releases the array with FreeRunArray().
text_run_array*
BTextView::RunArray(int32 startOffset, int32 endOffset, int32* length) const
{
	int32 start = std::clamp(std::min(startOffset, endOffset), int32(0), TextLength());
	int32 end = std::clamp(std::max(startOffset, endOffset), int32(0), TextLength());
	size_t first = runIndexAt(start);
	// The last byte of the range is end - 1, so a run that begins right at end is left out.
	size_t last = end > start && !fRuns.empty() ? runIndexAt(end - 1) : first;
	int32 count = fRuns.empty() ? 1 : int32(last - first) + 1;
	text_run_array* array = AllocRunArray(count, length);
	if (array == NULL)
		return NULL;
	text_run* runs = array->runs;
	for (int32 i = 0; i < count; i++) {
		const Style& style = fRuns.empty() ? fInsertStyle : fRuns[first + size_t(i)].style;
		int32 offset = fRuns.empty() ? start : fRuns[first + size_t(i)].offset;
		runs[i] = text_run{std::max(offset, start) - start, style.font, style.color};
	}
	return array;
}

// The runs follow the count in one allocation, as many as asked for, each constructed in place.
text_run_array*
BTextView::AllocRunArray(int32 entryCount, int32* outSize)
{
	if (entryCount < 1)
		return NULL;
	// text_run_array already contains the first run, hence entryCount - 1 here and the loop from 1
	// below. outSize receives bytes, not entries.
	size_t size = sizeof(text_run_array) + sizeof(text_run) * size_t(entryCount - 1);
	void* memory = ::operator new(size, std::nothrow);
	if (memory == NULL)
		return NULL;
	text_run_array* array = new (memory) text_run_array;
	array->count = entryCount;
	text_run* runs = array->runs;
	for (int32 i = 1; i < entryCount; i++)
		new (runs + i) text_run;
	if (outSize != NULL)
		*outSize = int32(size);
	return array;
}

void
BTextView::FreeRunArray(text_run_array* array)
{
	if (array == NULL)
		return;
	// Destroys as many runs as the array's own count says, so the count must not be changed after
	// AllocRunArray(), and only arrays made there belong here.
	text_run* runs = array->runs;
	for (int32 i = 1; i < array->count; i++)
		runs[i].~text_run();
	array->~text_run_array();
	::operator delete(array);
}

// #pragma mark - settings

void
BTextView::SetTextRect(BRect rect)
{
	fTextRect = rect;
	textChanged();
}

BRect
BTextView::TextRect() const
{
	return fTextRect;
}

void
BTextView::SetStylable(bool stylable)
{
	fStylable = stylable;
}

bool
BTextView::IsStylable() const
{
	return fStylable;
}

void
BTextView::SetAlignment(alignment flag)
{
	// Lines store no left edge; lineLeft() works it out on each use, so the layout stays valid.
	fAlignment = flag;
	Invalidate();
}

alignment
BTextView::Alignment() const
{
	return fAlignment;
}

void
BTextView::SetWordWrap(bool wrap)
{
	fWordWrap = wrap;
	textChanged();
}

bool
BTextView::DoesWordWrap() const
{
	return fWordWrap;
}

void
BTextView::MakeEditable(bool editable)
{
	fEditable = editable;
	Invalidate();
}

bool
BTextView::IsEditable() const
{
	return fEditable;
}

void
BTextView::MakeSelectable(bool selectable)
{
	// Ends a drag in progress. The selection offsets stay, but Draw() no longer marks them.
	fSelectable = selectable;
	if (!selectable)
		fTracking = false;
	Invalidate();
}

bool
BTextView::IsSelectable() const
{
	return fSelectable;
}

// #pragma mark - layout

float
BTextView::segmentWidth(int32 start, int32 end) const
{
	// Measures each stretch in the font of its run, just as Draw() advances, so caret and
	// selection line up with the drawn text.
	float width = 0;
	while (start < end) {
		size_t index = runIndexAt(start);
		int32 runEnd = index + 1 < fRuns.size() ? fRuns[index + 1].offset : TextLength();
		int32 stop = std::min(end, runEnd);
		width += fRuns[index].style.font.StringWidth(fText.data() + start, stop - start);
		start = stop;
	}
	return width;
}

// Paragraphs end at line breaks; within one, a line takes characters while they fit and breaks
// after the last space that fits, or before the character that does not fit if no space does.
void
BTextView::layout() const
{
	if (fLayoutValid)
		return;
	fLines.clear();
	int32 length = TextLength();
	float wrapWidth = fTextRect.Width();
	float top = fTextRect.top;

	// Adds one line at the current top and moves top down by its height. Only shownEnd is stored
	// as the line's end: spaces trimmed at a wrap still count for the height, but not for width,
	// caret or drawing.
	auto addLine = [&](int32 start, int32 end, int32 shownEnd) {
		Line line = {start, shownEnd, top, 0, 0, 0, 0};
		// An empty line is as tall as the character that ends it.
		int32 probeEnd = std::max(end, start + 1);
		for (int32 at = start; at < probeEnd;) {
			const Style& style = styleAt(at);
			font_height height;
			style.font.GetHeight(&height);
			line.ascent = std::max(line.ascent, height.ascent);
			line.descent = std::max(line.descent, height.descent);
			line.leading = std::max(line.leading, height.leading);
			if (fRuns.empty())
				break;
			size_t index = runIndexAt(std::min(at, length - 1));
			at = index + 1 < fRuns.size() ? fRuns[index + 1].offset : probeEnd;
		}
		line.width = segmentWidth(start, shownEnd);
		top += std::ceil(line.ascent + line.descent + line.leading);
		fLines.push_back(line);
	};

	int32 start = 0;
	for (;;) {
		size_t found = fText.find('\n', size_t(start));
		int32 paragraphEnd = found == std::string::npos ? length : int32(found);
		int32 lineStart = start;
		// With a wrap width of 50 and 10 per character, "abc defg" overflows at offset 5, falls
		// back to 4, just after the space, and shows only abc; defg starts the next line. A text
		// rectangle without width turns wrapping off.
		while (fWordWrap && wrapWidth > 0 && lineStart < paragraphEnd) {
			float width = 0;
			int32 at = lineStart;
			int32 breakAfterSpace = -1;
			while (at < paragraphEnd) {
				int32 next = nextCharacter(at);
				float advance = segmentWidth(at, next);
				// The first character is taken even if it is too wide; otherwise the line would
				// stay empty and the outer loop would never advance.
				if (width + advance > wrapWidth && at > lineStart)
					break;
				width += advance;
				if (fText[size_t(at)] == ' ')
					breakAfterSpace = next;
				at = next;
			}
			if (at >= paragraphEnd)
				break;
			int32 lineEnd = breakAfterSpace > lineStart ? breakAfterSpace : at;
			int32 shownEnd = lineEnd;
			while (shownEnd > lineStart && fText[size_t(shownEnd) - 1] == ' ')
				shownEnd--;
			addLine(lineStart, lineEnd, shownEnd);
			lineStart = lineEnd;
		}
		// Runs for each paragraph, empty ones included, so even empty text has one line and a
		// final line break adds an empty one. PointAt() and OffsetAt() index fLines without a
		// check because of this.
		addLine(lineStart, paragraphEnd, paragraphEnd);
		if (found == std::string::npos)
			break;
		start = paragraphEnd + 1;
	}
	fLayoutValid = true;
}

float
BTextView::lineLeft(const Line& line) const
{
	switch (fAlignment) {
		case B_ALIGN_CENTER:
			return fTextRect.left + (fTextRect.Width() - line.width) / 2;
		case B_ALIGN_RIGHT:
			return fTextRect.right - line.width;
		case B_ALIGN_LEFT:
		default:
			return fTextRect.left;
	}
}

int32
BTextView::CountLines() const
{
	layout();
	return int32(fLines.size());
}

// Takes the last line that starts at or before offset. An offset where a wrapped line begins
// therefore belongs to that line, while one among trimmed spaces stays with the line they follow.
int32
BTextView::LineAt(int32 offset) const
{
	layout();
	int32 line = 0;
	for (size_t i = 1; i < fLines.size(); i++) {
		if (fLines[i].start <= offset)
			line = int32(i);
	}
	return line;
}

float
BTextView::LineHeight(int32 lineNumber) const
{
	layout();
	if (lineNumber < 0 || size_t(lineNumber) >= fLines.size())
		return 0;
	const Line& line = fLines[size_t(lineNumber)];
	// Rounded up just as layout() does when it moves top, so heights and line positions agree.
	return std::ceil(line.ascent + line.descent + line.leading);
}

float
BTextView::TextHeight(int32 startLine, int32 endLine) const
{
	float height = 0;
	for (int32 line = std::max(startLine, int32(0)); line <= endLine; line++)
		height += LineHeight(line);
	return height;
}

BPoint
BTextView::PointAt(int32 offset, float* height) const
{
	layout();
	offset = std::clamp(offset, int32(0), TextLength());
	const Line& line = fLines[size_t(LineAt(offset))];
	if (height != NULL)
		*height = std::ceil(line.ascent + line.descent + line.leading);
	// An offset among the spaces trimmed at a wrap is placed at the end of the visible text.
	int32 end = std::min(offset, line.end);
	return BPoint(lineLeft(line) + segmentWidth(line.start, end), line.top);
}

// Points above the text fall in the first line and points below it in the last. Within a line the
// nearer edge of a character wins: on a first character 10 wide, x = 4 gives the offset before it
// and x = 5 the one after.
int32
BTextView::OffsetAt(BPoint point) const
{
	layout();
	size_t index = 0;
	while (index + 1 < fLines.size() && point.y >= fLines[index + 1].top)
		index++;
	const Line& line = fLines[index];
	float x = lineLeft(line);
	int32 at = line.start;
	while (at < line.end) {
		int32 next = nextCharacter(at);
		float advance = segmentWidth(at, next);
		if (point.x < x + advance / 2)
			break;
		x += advance;
		at = next;
	}
	return at;
}

// #pragma mark - drawing

void
BTextView::Draw(BRect)
{
	layout();
	// Each run sets its own font and color on the view, so the view's own are kept here and put
	// back at the end.
	BFont viewFont;
	GetFont(&viewFont);
	rgb_color high = HighColor();

	for (const Line& line : fLines) {
		float height = std::ceil(line.ascent + line.descent + line.leading);
		float left = lineLeft(line);
		// The highlight goes down before the text, which it would otherwise cover.
		if (fSelectable && fSelStart < fSelEnd) {
			int32 start = std::max(fSelStart, line.start);
			int32 end = std::min(fSelEnd, line.end);
			if (start < end) {
				SetHighColor(kSelectionColor);
				FillRect(BRect(left + segmentWidth(line.start, start), line.top,
					left + segmentWidth(line.start, end) - 1, line.top + height - 1));
			}
		}
		float x = left;
		// One baseline, set by the tallest ascent, lets runs of different sizes stand level.
		float baseline = line.top + line.ascent;
		for (int32 at = line.start; at < line.end;) {
			size_t index = runIndexAt(at);
			int32 runEnd = index + 1 < fRuns.size() ? fRuns[index + 1].offset : TextLength();
			int32 stop = std::min(line.end, runEnd);
			const Style& style = fRuns[index].style;
			SetFont(&style.font);
			SetHighColor(style.color);
			DrawString(fText.data() + at, stop - at, BPoint(x, baseline));
			x += style.font.StringWidth(fText.data() + at, stop - at);
			at = stop;
		}
	}

	if (fEditable && IsFocus() && fSelStart == fSelEnd) {
		float height;
		BPoint caret = PointAt(fSelStart, &height);
		SetHighColor(fInsertStyle.color);
		StrokeLine(caret, BPoint(caret.x, caret.y + height - 1));
	}
	SetFont(&viewFont);
	SetHighColor(high);
}

// #pragma mark - input

void
BTextView::MouseDown(BPoint where)
{
	if (!fSelectable && !fEditable) {
		BView::MouseDown(where);
		return;
	}
	MakeFocus(true);
	int32 offset = OffsetAt(where);
	// The anchor stays at the click during a drag, so the selection can extend to either side of
	// it. In a view that is editable but not selectable, the click only places the caret.
	fAnchor = offset;
	fTracking = fSelectable;
	Select(offset, offset);
}

void
BTextView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!fTracking) {
		BView::MouseMoved(where, transit, dragMessage);
		return;
	}
	int32 offset = OffsetAt(where);
	Select(std::min(fAnchor, offset), std::max(fAnchor, offset));
}

void
BTextView::MouseUp(BPoint where)
{
	if (!fTracking) {
		BView::MouseUp(where);
		return;
	}
	// Takes in the final position. This must come before fTracking is cleared, or MouseMoved()
	// would pass the call to the base class.
	MouseMoved(where, B_INSIDE_VIEW, NULL);
	fTracking = false;
}

void
BTextView::KeyDown(const char* bytes, int32 numBytes)
{
	if (!fEditable || bytes == NULL || numBytes < 1) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	switch (bytes[0]) {
		case B_BACKSPACE:
			if (fSelStart < fSelEnd)
				Delete();
			else
				Delete(previousCharacter(fSelStart), fSelStart);
			return;
		case B_LEFT_ARROW:
			Select(previousCharacter(fSelStart), previousCharacter(fSelStart));
			return;
		case B_RIGHT_ARROW:
			Select(nextCharacter(fSelEnd), nextCharacter(fSelEnd));
			return;
		// Caught here because 0x7F lies above B_SPACE and would otherwise be inserted as text.
		case kDeleteKey:
			if (fSelStart < fSelEnd)
				Delete();
			else
				Delete(fSelStart, nextCharacter(fSelStart));
			return;
		case B_UP_ARROW:
		case B_DOWN_ARROW:
		case B_HOME:
		case B_END:
		case B_PAGE_UP:
		case B_PAGE_DOWN:
		case B_ESCAPE:
		case B_TAB:
			BView::KeyDown(bytes, numBytes);
			return;
		default:
			break;
	}
	// The cast matters where char is signed: lead bytes of longer UTF-8 characters would be
	// negative and be taken for control keys.
	if (uchar(bytes[0]) < B_SPACE && bytes[0] != B_RETURN) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	if (fSelStart < fSelEnd)
		Delete();
	Insert(bytes, numBytes);
}

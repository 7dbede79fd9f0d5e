// Text in styled runs, laid out in a text rectangle: lines end at line breaks and wrap at the
// rectangle's width, each aligned left, centred or right.
#ifndef _TEXT_VIEW_H
#define _TEXT_VIEW_H

#include <Font.h>
#include <View.h>

#include <string>
#include <vector>

// A style from a byte offset on, up to the next run's offset.
struct text_run {
	int32 offset;
	BFont font;
	rgb_color color;
};

// Runs in offset order: count of them, stored inline from runs on. Make and release arrays of
// more than one with BTextView::AllocRunArray and BTextView::FreeRunArray.
struct text_run_array {
	int32 count;
	text_run runs[1];
};

class BTextView : public BView {
public:
	// The text rectangle is in the view's coordinates. The first text gets the view's font and
	// high colour.
	BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
		uint32 flags = B_WILL_DRAW | B_PULSE_NEEDED);
	BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
		const rgb_color* initialColor, uint32 resizingMode, uint32 flags);
	virtual ~BTextView();

	virtual void Draw(BRect updateRect);
	// Selectable text takes the focus and the caret on a click; a drag selects.
	virtual void MouseDown(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void MouseUp(BPoint where);
	// Editable text takes typed characters and the backspace at the caret; the arrow keys move
	// the caret.
	virtual void KeyDown(const char* bytes, int32 numBytes);

	void SetText(const char* text, const text_run_array* runs = NULL);
	void SetText(const char* text, int32 length, const text_run_array* runs = NULL);
	// Inserts at the caret (the selection's start), which then follows the new text, so that
	// inserts one after the other append. Without runs the text takes the style of what the
	// last SetFontAndColor without a selection set, or of the text before it.
	void Insert(const char* text, const text_run_array* runs = NULL);
	void Insert(const char* text, int32 length, const text_run_array* runs = NULL);
	void Insert(int32 offset, const char* text, int32 length, const text_run_array* runs = NULL);
	void Delete();
	void Delete(int32 startOffset, int32 endOffset);

	const char* Text() const;
	int32 TextLength() const;
	void GetText(int32 offset, int32 length, char* buffer) const;
	uchar ByteAt(int32 offset) const;
	int32 CountLines() const;
	// The line (from 0) that holds the byte offset.
	int32 LineAt(int32 offset) const;

	virtual void Select(int32 startOffset, int32 endOffset);
	void GetSelection(int32* startOffset, int32* endOffset) const;

	// With a selection in stylable text, styles the selection; otherwise sets the style of the
	// text inserted next (and, in text that is not stylable, of all the text). The mode picks
	// what of the font applies; a NULL font or colour leaves that part alone.
	void SetFontAndColor(
		const BFont* font, uint32 mode = B_FONT_ALL, const rgb_color* color = NULL);
	void SetFontAndColor(int32 startOffset, int32 endOffset, const BFont* font,
		uint32 mode = B_FONT_ALL, const rgb_color* color = NULL);
	void GetFontAndColor(int32 offset, BFont* font, rgb_color* color = NULL) const;
	// The runs over [startOffset, endOffset), offsets counted from startOffset. The caller frees
	// the result with FreeRunArray; length, if given, gets the array's size in bytes.
	text_run_array* RunArray(int32 startOffset, int32 endOffset, int32* length = NULL) const;
	static text_run_array* AllocRunArray(int32 entryCount, int32* outSize = NULL);
	static void FreeRunArray(text_run_array* array);

	void SetTextRect(BRect rect);
	BRect TextRect() const;
	void SetStylable(bool stylable);
	bool IsStylable() const;
	void SetAlignment(alignment flag);
	alignment Alignment() const;
	void SetWordWrap(bool wrap);
	bool DoesWordWrap() const;
	void MakeEditable(bool editable = true);
	bool IsEditable() const;
	void MakeSelectable(bool selectable = true);
	bool IsSelectable() const;

	// Height of a line, from the top of the line to the top of the next.
	float LineHeight(int32 lineNumber = 0) const;
	float TextHeight(int32 startLine, int32 endLine) const;
	// Where the character at offset starts: its left edge, at the top of its line, in the view's
	// coordinates; height gets the line's height.
	BPoint PointAt(int32 offset, float* height = NULL) const;
	// The character boundary nearest the point.
	int32 OffsetAt(BPoint point) const;

private:
	struct Style {
		BFont font;
		rgb_color color;
		bool operator==(const Style& other) const
		{
			return font == other.font && other.color == color;
		}
	};
	struct Run {
		int32 offset;
		Style style;
	};
	struct Line {
		int32 start; // first byte
		int32 end;   // one past the last byte shown, before any line break
		float top;
		float ascent;
		float descent;
		float leading;
		float width;
	};

	void insertText(int32 offset, const char* text, int32 length, const text_run_array* runs);
	void setStyle(int32 start, int32 end, const Style& style, uint32 mode, bool hasColor);
	const Style& styleAt(int32 offset) const;
	size_t runIndexAt(int32 offset) const;
	void splitRunAt(int32 offset);
	void mergeRuns();
	void layout() const;
	float segmentWidth(int32 start, int32 end) const;
	float lineLeft(const Line& line) const;
	int32 previousCharacter(int32 offset) const;
	int32 nextCharacter(int32 offset) const;
	void textChanged();

	std::string fText;
	std::vector<Run> fRuns; // covers the text, first run at offset 0
	Style fInsertStyle;
	BRect fTextRect;
	alignment fAlignment;
	bool fStylable;
	bool fEditable;
	bool fSelectable;
	bool fWordWrap;
	int32 fSelStart;
	int32 fSelEnd;
	int32 fAnchor; // the end of a drag's selection that stays put
	bool fTracking;
	mutable std::vector<Line> fLines;
	mutable bool fLayoutValid;
};

#endif // _TEXT_VIEW_H

// A view's font and its text drawing: strings start at a point on their baseline and leave the
// pen at their end.
#include <View.h>

#include "FontEngine.h"
#include "ViewPrivate.h"

#include <cstring>

namespace {

// Stops at the terminating zero or at length, whichever comes first: "ab" with a length of 10
// gives 2. A string without a terminator works if length is right, and a negative length gives 0.
int32
boundedLength(const char* string, int32 length)
{
	return length > 0 ? int32(strnlen(string, size_t(length))) : 0;
}

} // namespace

void
BView::SetFont(const BFont* font, uint32 mask)
{
	if (font != NULL)
		host::mergeFont(&fView->font, *font, mask);
}

void
BView::GetFont(BFont* font) const
{
	if (font != NULL)
		*font = fView->font;
}

void
BView::SetFontSize(float size)
{
	fView->font.SetSize(size);
}

void
BView::GetFontHeight(font_height* height) const
{
	fView->font.GetHeight(height);
}

float
BView::StringWidth(const char* string) const
{
	return fView->font.StringWidth(string);
}

float
BView::StringWidth(const char* string, int32 length) const
{
	return fView->font.StringWidth(string, length);
}

void
BView::DrawString(const char* string, BPoint where)
{
	if (string != NULL)
		DrawString(string, int32(strlen(string)), where);
}

void
BView::DrawString(const char* string)
{
	// Starts at the pen, so successive calls continue the same line of text.
	if (string != NULL)
		DrawString(string, int32(strlen(string)), fView->pen);
}

void
BView::DrawString(const char* string, int32 length, BPoint where)
{
	if (string == NULL)
		return;
	length = boundedLength(string, length);
	fView->record(host::DrawCall::Op::DrawString, [&](host::DrawCall& call) {
		call.point = where;
		// Copies the text, so the record does not depend on the caller's buffer.
		call.text.assign(string, size_t(length));
	});

	float advance;
	if (fView->canDraw()) {
		fView->flushQueue();
		host::Raster raster = fView->raster(B_SOLID_HIGH);
		rgb_color color = fView->highColor;
		// Keeps the fraction of the position for the font engine, where shapes are first turned
		// into whole pixels.
		BPoint start = fView->originInWindow() + where;
		advance = host::renderString(
			fView->font, string, length, start.x, start.y, [&](const host::GlyphImage& glyph) {
				raster.CoverMask(host::PixelBuffer::Wrap(
									 glyph.coverage, glyph.width, glyph.rows, B_GRAY8, glyph.pitch),
					glyph.left, glyph.top, color);
			});
	} else {
		// The string is measured instead of drawn, so the pen moves on even in a hidden view.
		advance = fView->font.StringWidth(string, length);
	}
	// Moved directly: the record shows the string, not a pen move of its own.
	fView->pen = where + BPoint(advance, 0);
}

// Text on the host's own pictures, drawn through the kits' font engine and blended in here.
#include "pictures/TextPainter.h"

#include <FontEngine.h>

namespace saverhost {

namespace {

BFont
dejaVuSans(const char* style)
{
	BFont font;
	font.SetFamilyAndStyle("DejaVu Sans", style);
	return font;
}

} // namespace

TextPainter::TextPainter() :
	fPlain(dejaVuSans("Book")),
	fBold(dejaVuSans("Bold")),
	fHasBold(host::findFace(fBold) == B_OK)
{
}

bool
TextPainter::HasFont() const
{
	return host::findFace(fPlain) == B_OK;
}

BFont
TextPainter::FontOf(int32_t size, Weight weight) const
{
	BFont font(weight == Weight::Bold && fHasBold ? fBold : fPlain);
	font.SetSize(float(size));
	return font;
}

int32_t
TextPainter::Width(std::string_view text, int32_t size, Weight weight) const
{
	return int32_t(host::stringWidth(
		FontOf(size, weight), text.data(), int32(text.size()), host::GlyphHinting::Normal));
}

void
TextPainter::Draw(host::PixelBuffer& picture, std::string_view text, int32_t x, int32_t baseline,
	int32_t size, uint32_t color, Weight weight) const
{
	// The engine's letters end in row y; these end in the row above the baseline.
	host::renderString(
		FontOf(size, weight), text.data(), int32(text.size()), float(x), float(baseline - 1),
		[&](const host::GlyphImage& glyph) {
			for (int32_t row = 0; row < glyph.rows; row++) {
				const uint8_t* coverage = glyph.coverage + ptrdiff_t(row) * glyph.pitch;
				for (int32_t column = 0; column < glyph.width; column++)
					blendPixel(
						picture, glyph.left + column, glyph.top + row, color, coverage[column]);
			}
		},
		host::GlyphHinting::Normal);
}

} // namespace saverhost

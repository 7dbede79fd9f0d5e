// Anti-aliased text on the host's own pictures: the built-in desktop, the words in place of a
// preview, the frame-rate lines.
#ifndef SAVERHOST_TEXT_PAINTER_H
#define SAVERHOST_TEXT_PAINTER_H

#include "pictures/Rgb32.h"

#include <Font.h>

#include <string_view>

namespace saverhost {

// Text in DejaVu Sans, Book or Bold, through the kits' font engine with FreeType's normal
// hinting. Without the face the text is simply not drawn: the pictures stay usable.
class TextPainter {
public:
	enum class Weight { Plain, Bold };

	TextPainter();

	bool HasFont() const;
	// Width in pixels of the text at the pixel size.
	int32_t Width(std::string_view text, int32_t size, Weight weight = Weight::Plain) const;
	// Draws the text from x on, standing on the baseline: letters end in the row above it.
	void Draw(host::PixelBuffer& picture, std::string_view text, int32_t x, int32_t baseline,
		int32_t size, uint32_t color, Weight weight = Weight::Plain) const;

private:
	BFont FontOf(int32_t size, Weight weight) const;

	BFont fPlain;
	BFont fBold;
	bool fHasBold;
};

} // namespace saverhost

#endif

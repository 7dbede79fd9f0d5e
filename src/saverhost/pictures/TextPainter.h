#ifndef SAVERHOST_TEXT_PAINTER_H
#define SAVERHOST_TEXT_PAINTER_H

#include "pictures/Rgb32.h"

#include <memory>
#include <string_view>

namespace saverhost {

// Anti-aliased text on a Picture through FreeType, in the system's sans-serif face as
// fontconfig finds it. Without any font the text is simply not drawn: the pictures stay usable.
class TextPainter {
public:
	enum class Weight { Plain, Bold };

	TextPainter();
	~TextPainter();
	TextPainter(const TextPainter&) = delete;
	TextPainter& operator=(const TextPainter&) = delete;

	bool HasFont() const;
	// Width in pixels of the text at the pixel size.
	int32_t Width(std::string_view text, int32_t size, Weight weight = Weight::Plain);
	// Draws the text with its baseline at y, starting at x.
	void Draw(host::PixelBuffer& picture, std::string_view text, int32_t x, int32_t baseline, int32_t size,
		uint32_t color, Weight weight = Weight::Plain);

private:
	struct Faces;
	std::unique_ptr<Faces> fFaces;
};

} // namespace saverhost

#endif

// Faces found through fontconfig and rasterised with FreeType: metrics, advances and anti-aliased
// glyph coverage for the kit's fonts. One engine serves the process; every call may come from any
// thread.
#ifndef KIV_HOST_FONT_ENGINE_H
#define KIV_HOST_FONT_ENGINE_H

#include <Font.h>
#include <SupportDefs.h>

#include <functional>

namespace host {

// Copies what the mask (B_FONT_FAMILY_AND_STYLE, B_FONT_SIZE, B_FONT_FACE; the other bits have
// nothing to copy here) names of source into target.
void mergeFont(BFont* target, const BFont& source, uint32 mask);

// One glyph's coverage image placed in the caller's pixel grid: rows top down, pitch bytes
// apart, 0 (nothing) to 255 (fully inked).
struct GlyphImage {
	int32 left;
	int32 top;
	int32 width;
	int32 rows;
	int32 pitch;
	const uint8* coverage;
};

// How glyph outlines are fitted to the pixel grid: light hinting, vertical only, for the kits'
// views; FreeType's normal hinting, which the host program's own pictures are drawn with.
enum class GlyphHinting { Light, Normal };

// Sizes at or below 0, or above this, draw nothing and measure 0.
const float kLargestFontSize = 1024;

// Whether fontconfig finds a face of the font's family and style; B_NAME_NOT_FOUND otherwise.
// A font without a face measures 0 and draws nothing; the first use of each such font says so
// once on stderr.
status_t findFace(const BFont& font);

font_height fontHeight(const BFont& font);

// The advance of UTF-8 text: code points, not bytes, each by its glyph; control characters take
// no room and a malformed byte counts as one U+FFFD.
float stringWidth(
	const BFont& font, const char* text, int32 length, GlyphHinting hinting = GlyphHinting::Light);

// Lays the text out with the baseline's left end at (x, y) in the caller's pixels and hands each
// glyph's image to draw, in order; returns the advance. The images live only during the call,
// and draw must not call the engine.
float renderString(const BFont& font, const char* text, int32 length, float x, float y,
	const std::function<void(const GlyphImage&)>& draw, GlyphHinting hinting = GlyphHinting::Light);

} // namespace host

#endif // KIV_HOST_FONT_ENGINE_H

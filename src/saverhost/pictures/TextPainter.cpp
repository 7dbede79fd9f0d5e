#include "pictures/TextPainter.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

namespace saverhost {

namespace {

std::string
findFontFile(const char* pattern)
{
	// Released on every way out: copying the path can fail to allocate.
	using Config = std::unique_ptr<FcConfig, void (*)(FcConfig*)>;
	using Pattern = std::unique_ptr<FcPattern, void (*)(FcPattern*)>;
	std::string path;
	const Config config(FcInitLoadConfigAndFonts(), FcConfigDestroy);
	if (config == nullptr)
		return path;
	const Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(pattern)), FcPatternDestroy);
	if (wanted == nullptr)
		return path;
	FcConfigSubstitute(config.get(), wanted.get(), FcMatchPattern);
	FcDefaultSubstitute(wanted.get());
	FcResult result = FcResultNoMatch;
	const Pattern found(FcFontMatch(config.get(), wanted.get(), &result), FcPatternDestroy);
	FcChar8* file = nullptr;
	if (found != nullptr && FcPatternGetString(found.get(), FC_FILE, 0, &file) == FcResultMatch)
		path = reinterpret_cast<const char*>(file);
	return path;
}

} // namespace

struct TextPainter::Faces {
	FT_Library library = nullptr;
	FT_Face plain = nullptr;
	FT_Face bold = nullptr;

	~Faces()
	{
		if (plain != nullptr)
			FT_Done_Face(plain);
		if (bold != nullptr)
			FT_Done_Face(bold);
		if (library != nullptr)
			FT_Done_FreeType(library);
	}

	FT_Face load(const char* pattern)
	{
		const std::string file = findFontFile(pattern);
		FT_Face face = nullptr;
		if (file.empty() || FT_New_Face(library, file.c_str(), 0, &face) != 0)
			return nullptr;
		return face;
	}

	FT_Face face(Weight weight) const { return weight == Weight::Bold && bold ? bold : plain; }
};

TextPainter::TextPainter() :
	fFaces(std::make_unique<Faces>())
{
	if (FT_Init_FreeType(&fFaces->library) != 0) {
		fFaces->library = nullptr;
		return;
	}
	fFaces->plain = fFaces->load("DejaVu Sans:style=Book");
	fFaces->bold = fFaces->load("DejaVu Sans:style=Bold");
}

TextPainter::~TextPainter() = default;

bool
TextPainter::HasFont() const
{
	return fFaces->plain != nullptr;
}

int32_t
TextPainter::Width(std::string_view text, int32_t size, Weight weight)
{
	FT_Face face = fFaces->face(weight);
	if (face == nullptr || FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0)
		return 0;
	long advance = 0;
	for (unsigned char c : text) {
		if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0)
			advance += face->glyph->advance.x;
	}
	return int32_t(advance >> 6);
}

void
TextPainter::Draw(host::PixelBuffer& picture, std::string_view text, int32_t x, int32_t baseline,
	int32_t size, uint32_t color, Weight weight)
{
	FT_Face face = fFaces->face(weight);
	if (face == nullptr || FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0)
		return;
	long penX = long(x) << 6;
	for (unsigned char c : text) {
		if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0)
			continue;
		const FT_GlyphSlot glyph = face->glyph;
		const FT_Bitmap& bitmap = glyph->bitmap;
		const int32_t left = int32_t(penX >> 6) + glyph->bitmap_left;
		const int32_t top = baseline - glyph->bitmap_top;
		// The glyph's coverages, one byte a pixel, rows pitch bytes apart.
		const host::PixelBuffer coverage
			= host::PixelBuffer::Wrap(static_cast<const void*>(bitmap.buffer),
				int32_t(bitmap.width), int32_t(bitmap.rows), B_GRAY8, bitmap.pitch);
		for (int32_t row = 0; row < coverage.Height(); row++) {
			const uint8_t* rowCoverage = coverage.RowBits(row);
			for (int32_t column = 0; column < coverage.Width(); column++)
				blendPixel(picture, left + column, top + row, color, rowCoverage[column]);
		}
		penX += glyph->advance.x;
	}
}

} // namespace saverhost

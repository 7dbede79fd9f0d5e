// The font engine: fontconfig names the files, FreeType loads the faces, one sized face per point
// size, and each glyph is rendered once and kept.
#include "FontEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <strings.h>

namespace host {

namespace {

const uint32 kReplacementCharacter = 0xFFFD;

// Decodes one code point of the UTF-8 text in [*cursor, end) and moves past it; a malformed or
// cut-off sequence yields U+FFFD and moves by one byte.
uint32
nextCodePoint(const uint8** cursor, const uint8* end)
{
	const uint8* p = *cursor;
	uint8 lead = p[0];
	int32 extra;
	uint32 codePoint;
	uint32 smallest;
	if (lead < 0x80) {
		*cursor = p + 1;
		return lead;
	} else if ((lead & 0xE0) == 0xC0) {
		extra = 1;
		codePoint = lead & 0x1F;
		smallest = 0x80;
	} else if ((lead & 0xF0) == 0xE0) {
		extra = 2;
		codePoint = lead & 0x0F;
		smallest = 0x800;
	} else if ((lead & 0xF8) == 0xF0) {
		extra = 3;
		codePoint = lead & 0x07;
		smallest = 0x10000;
	} else {
		*cursor = p + 1;
		return kReplacementCharacter;
	}
	if (end - p <= extra) {
		*cursor = p + 1;
		return kReplacementCharacter;
	}
	for (int32 i = 1; i <= extra; i++) {
		if ((p[i] & 0xC0) != 0x80) {
			*cursor = p + 1;
			return kReplacementCharacter;
		}
		codePoint = (codePoint << 6) | (p[i] & 0x3F);
	}
	if (codePoint < smallest || codePoint > 0x10FFFF
		|| (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
		*cursor = p + 1;
		return kReplacementCharacter;
	}
	*cursor = p + extra + 1;
	return codePoint;
}

bool
isControl(uint32 codePoint)
{
	return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

// Style names compared the way people use them: "Book", "Regular" and "Normal" are one style,
// and so are "Italic" and "Oblique".
std::string
normalStyle(const char* style)
{
	std::string name;
	for (const char* c = style; *c != '\0'; c++)
		name += char(std::tolower(uchar(*c)));
	size_t at;
	while ((at = name.find("italic")) != std::string::npos)
		name.replace(at, 6, "oblique");
	for (const char* plain : {"book", "normal", "roman"}) {
		if (name == plain)
			name = "regular";
	}
	return name;
}

bool
sameName(const char* a, const char* b)
{
	return strcasecmp(a, b) == 0;
}

struct Glyph {
	float advance = 0;
	int32 left = 0;
	int32 top = 0;
	int32 width = 0;
	int32 rows = 0;
	std::vector<uint8> coverage;
};

struct SizedFace {
	FT_Size size = NULL;
	font_height height = {0, 0, 0};
	// By hinting, then code point; entries are never removed.
	std::unordered_map<uint32, Glyph> glyphs[2];
};

struct Face {
	FT_Face face = NULL;              // NULL: fontconfig found nothing that FreeType could load
	std::map<int32, SizedFace> sizes; // by size in 1/64 point
};

class Engine {
public:
	static Engine& shared();
	~Engine();

	status_t find(const BFont& font);
	font_height height(const BFont& font);
	float layout(const BFont& font, const char* text, int32 length, float x, float y,
		const std::function<void(const GlyphImage&)>* draw, GlyphHinting hinting);

private:
	Engine();

	Face& faceOf(const BFont& font);
	SizedFace* sizedFaceOf(const BFont& font);
	const Glyph& glyphOf(Face& face, SizedFace& sized, uint32 codePoint, GlyphHinting hinting);
	Glyph renderGlyph(Face& face, uint32 codePoint, GlyphHinting hinting);
	std::string matchFile(const char* family, const char* style, int* index);

	std::mutex fLock;
	FT_Library fLibrary = NULL;
	FcConfig* fConfig = NULL;
	std::map<std::pair<std::string, std::string>, Face> fFaces;
};

Engine&
Engine::shared()
{
	static Engine engine;
	return engine;
}

Engine::Engine()
{
	if (FT_Init_FreeType(&fLibrary) != 0) {
		fLibrary = NULL;
		fprintf(stderr, "kiv: FreeType did not start; no text is drawn\n");
	}
	fConfig = FcInitLoadConfigAndFonts();
	if (fConfig == NULL)
		fprintf(stderr, "kiv: fontconfig found no configuration; no text is drawn\n");
}

Engine::~Engine()
{
	for (auto& entry : fFaces) {
		for (auto& sized : entry.second.sizes)
			FT_Done_Size(sized.second.size);
		if (entry.second.face != NULL)
			FT_Done_Face(entry.second.face);
	}
	if (fLibrary != NULL)
		FT_Done_FreeType(fLibrary);
	if (fConfig != NULL)
		FcConfigDestroy(fConfig);
}

// The file of the best match, only when the match really is of that family and style: fontconfig
// always offers something, and a stand-in would silently change what the text looks like.
std::string
Engine::matchFile(const char* family, const char* style, int* index)
{
	if (fConfig == NULL || family[0] == '\0')
		return std::string();
	FcPattern* pattern = FcPatternCreate();
	if (pattern == NULL)
		return std::string();
	FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
	if (style[0] != '\0')
		FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style));
	FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
	FcConfigSubstitute(fConfig, pattern, FcMatchPattern);
	FcDefaultSubstitute(pattern);
	FcResult result;
	FcPattern* match = FcFontMatch(fConfig, pattern, &result);
	FcPatternDestroy(pattern);
	if (match == NULL)
		return std::string();

	bool familyMatches = false;
	FcChar8* value;
	for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; i++)
		familyMatches |= sameName(reinterpret_cast<const char*>(value), family);
	bool styleMatches = style[0] == '\0';
	std::string wanted = normalStyle(style);
	for (int i = 0; FcPatternGetString(match, FC_STYLE, i, &value) == FcResultMatch; i++)
		styleMatches |= normalStyle(reinterpret_cast<const char*>(value)) == wanted;

	std::string file;
	if (familyMatches && styleMatches
		&& FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch) {
		file = reinterpret_cast<const char*>(value);
		if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch)
			*index = 0;
	}
	FcPatternDestroy(match);
	return file;
}

// An entry joins the cache only once it is complete, so that a failed allocation leaves nothing
// half-made behind; a face that is not found is kept as such, and reported once.
Face&
Engine::faceOf(const BFont& font)
{
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	auto key = std::make_pair(std::string(family), std::string(style));
	auto found = fFaces.find(key);
	if (found != fFaces.end())
		return found->second;

	int index = 0;
	std::string file = fLibrary != NULL ? matchFile(family, style, &index) : std::string();
	FT_Face loaded = NULL;
	if (!file.empty() && FT_New_Face(fLibrary, file.c_str(), index, &loaded) != 0)
		loaded = NULL;
	Face* face;
	try {
		face = &fFaces[key];
	} catch (...) {
		if (loaded != NULL)
			FT_Done_Face(loaded);
		throw;
	}
	face->face = loaded;
	if (loaded == NULL) {
		fprintf(stderr, "kiv: no font \"%s\" in style \"%s\"; text in it is not drawn\n", family,
			style);
	}
	return *face;
}

SizedFace*
Engine::sizedFaceOf(const BFont& font)
{
	float points = font.Size();
	if (!(points > 0 && points <= kLargestFontSize))
		return NULL;
	Face& face = faceOf(font);
	if (face.face == NULL)
		return NULL;
	int32 key = int32(std::lround(points * 64));
	auto found = face.sizes.find(key);
	if (found != face.sizes.end()) {
		FT_Activate_Size(found->second.size);
		return &found->second;
	}

	FT_Size size;
	if (FT_New_Size(face.face, &size) != 0)
		return NULL;
	FT_Activate_Size(size);
	// A point is a pixel, as on the platform's 72 dpi screens.
	if (FT_Set_Char_Size(face.face, 0, key, 72, 72) != 0) {
		FT_Done_Size(size);
		return NULL;
	}
	SizedFace* entry;
	try {
		entry = &face.sizes[key];
	} catch (...) {
		FT_Done_Size(size);
		throw;
	}
	SizedFace& sized = *entry;
	sized.size = size;
	const FT_Size_Metrics& metrics = size->metrics;
	sized.height.ascent = float(metrics.ascender) / 64;
	sized.height.descent = float(-metrics.descender) / 64;
	sized.height.leading
		= std::max(0.0f, float(metrics.height - metrics.ascender + metrics.descender) / 64);
	return &sized;
}

const Glyph&
Engine::glyphOf(Face& face, SizedFace& sized, uint32 codePoint, GlyphHinting hinting)
{
	auto& glyphs = sized.glyphs[hinting == GlyphHinting::Light ? 0 : 1];
	auto found = glyphs.find(codePoint);
	if (found != glyphs.end())
		return found->second;
	return glyphs.emplace(codePoint, renderGlyph(face, codePoint, hinting)).first->second;
}

// The glyph in the active size; one that FreeType cannot load or render has no image.
Glyph
Engine::renderGlyph(Face& face, uint32 codePoint, GlyphHinting hinting)
{
	const bool light = hinting == GlyphHinting::Light;
	Glyph glyph;
	FT_UInt index = FT_Get_Char_Index(face.face, codePoint);
	if (FT_Load_Glyph(face.face, index, light ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_NORMAL) != 0)
		return glyph;
	FT_GlyphSlot slot = face.face->glyph;
	glyph.advance = float(slot->advance.x) / 64;
	if (FT_Render_Glyph(slot, light ? FT_RENDER_MODE_LIGHT : FT_RENDER_MODE_NORMAL) != 0)
		return glyph;
	const FT_Bitmap& bitmap = slot->bitmap;
	if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == NULL)
		return glyph;
	glyph.left = slot->bitmap_left;
	glyph.top = slot->bitmap_top;
	glyph.width = int32(bitmap.width);
	glyph.rows = int32(bitmap.rows);
	glyph.coverage.resize(size_t(glyph.width) * size_t(glyph.rows));
	int32 pitch = bitmap.pitch;
	for (int32 row = 0; row < glyph.rows; row++) {
		// A negative pitch means the rows run bottom up in the buffer.
		const uint8* source = pitch >= 0 ? bitmap.buffer + ptrdiff_t(row) * pitch
										 : bitmap.buffer + ptrdiff_t(glyph.rows - 1 - row) * -pitch;
		std::memcpy(
			&glyph.coverage[size_t(row) * size_t(glyph.width)], source, size_t(glyph.width));
	}
	return glyph;
}

status_t
Engine::find(const BFont& font)
{
	std::lock_guard<std::mutex> guard(fLock);
	return faceOf(font).face != NULL ? B_OK : B_NAME_NOT_FOUND;
}

font_height
Engine::height(const BFont& font)
{
	std::lock_guard<std::mutex> guard(fLock);
	SizedFace* sized = sizedFaceOf(font);
	return sized != NULL ? sized->height : font_height{0, 0, 0};
}

float
Engine::layout(const BFont& font, const char* text, int32 length, float x, float y,
	const std::function<void(const GlyphImage&)>* draw, GlyphHinting hinting)
{
	if (text == NULL || length <= 0)
		return 0;
	std::lock_guard<std::mutex> guard(fLock);
	SizedFace* sized = sizedFaceOf(font);
	if (sized == NULL)
		return 0;
	Face& face = faceOf(font);

	const uint8* cursor = reinterpret_cast<const uint8*>(text);
	const uint8* end = cursor + strnlen(text, size_t(length));
	float pen = x;
	int32 baseline = int32(std::floor(y + 0.5f));
	while (cursor < end) {
		uint32 codePoint = nextCodePoint(&cursor, end);
		if (isControl(codePoint))
			continue;
		const Glyph& glyph = glyphOf(face, *sized, codePoint, hinting);
		if (draw != NULL && !glyph.coverage.empty()) {
			// Coordinates are pixel centres: a letter that stands on the baseline ends in the
			// baseline's row.
			GlyphImage image
				= {int32(std::floor(pen + 0.5f)) + glyph.left, baseline + 1 - glyph.top,
					glyph.width, glyph.rows, glyph.width, glyph.coverage.data()};
			(*draw)(image);
		}
		pen += glyph.advance;
	}
	return pen - x;
}

} // namespace

status_t
findFace(const BFont& font)
{
	return Engine::shared().find(font);
}

font_height
fontHeight(const BFont& font)
{
	return Engine::shared().height(font);
}

float
stringWidth(const BFont& font, const char* text, int32 length, GlyphHinting hinting)
{
	return Engine::shared().layout(font, text, length, 0, 0, NULL, hinting);
}

float
renderString(const BFont& font, const char* text, int32 length, float x, float y,
	const std::function<void(const GlyphImage&)>& draw, GlyphHinting hinting)
{
	return Engine::shared().layout(font, text, length, x, y, &draw, hinting);
}

} // namespace host

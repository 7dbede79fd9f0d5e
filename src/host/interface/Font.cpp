// Fonts as descriptions: a family, a style, a size and a face. Whether a face exists is the font
// engine's business and shows when the font is first measured or drawn.
#include <Font.h>

#include <View.h>

#include "FontEngine.h"

#include <cstring>
#include <string>

namespace {

const char* const kSansFamily = "DejaVu Sans";
const char* const kMonoFamily = "DejaVu Sans Mono";
const char* const kRegularStyle = "Book";
const float kDefaultSize = 12;

template <size_t capacity>
void
copyName(char (&target)[capacity], const char* name)
{
	size_t length = strnlen(name, capacity - 1);
	std::memcpy(target, name, length);
	target[length] = '\0';
}

// What a style's name says of the face; the engine treats "Italic" and "Oblique" alike.
uint16
faceOfStyle(const char* style)
{
	std::string name;
	for (const char* c = style; *c != '\0'; c++)
		name += char(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
	uint16 face = 0;
	if (name.find("bold") != std::string::npos)
		face |= B_BOLD_FACE;
	if (name.find("italic") != std::string::npos || name.find("oblique") != std::string::npos)
		face |= B_ITALIC_FACE;
	return face != 0 ? face : uint16(B_REGULAR_FACE);
}

BFont
makeFont(const char* family, uint16 face)
{
	BFont font;
	font.SetFamilyAndStyle(family, kRegularStyle);
	font.SetFace(face);
	return font;
}

const BFont sPlainFont = makeFont(kSansFamily, B_REGULAR_FACE);
const BFont sBoldFont = makeFont(kSansFamily, B_BOLD_FACE);
const BFont sFixedFont = makeFont(kMonoFamily, B_REGULAR_FACE);

} // namespace

const BFont* be_plain_font = &sPlainFont;
const BFont* be_bold_font = &sBoldFont;
const BFont* be_fixed_font = &sFixedFont;

BFont::BFont() :
	fSize(kDefaultSize),
	fFace(B_REGULAR_FACE)
{
	copyName(fFamily, kSansFamily);
	copyName(fStyle, kRegularStyle);
}

BFont::BFont(const BFont& font) :
	fSize(font.fSize),
	fFace(font.fFace)
{
	copyName(fFamily, font.fFamily);
	copyName(fStyle, font.fStyle);
}

BFont::BFont(const BFont* font) :
	BFont(font != NULL ? *font : BFont())
{
}

BFont&
BFont::operator=(const BFont& font)
{
	if (this != &font) {
		copyName(fFamily, font.fFamily);
		copyName(fStyle, font.fStyle);
		fSize = font.fSize;
		fFace = font.fFace;
	}
	return *this;
}

bool
BFont::operator==(const BFont& font) const
{
	return std::strcmp(fFamily, font.fFamily) == 0 && std::strcmp(fStyle, font.fStyle) == 0
		&& fSize == font.fSize && fFace == font.fFace;
}

// A NULL family keeps the family, a NULL style means the regular one.
status_t
BFont::SetFamilyAndStyle(const font_family family, const font_style style)
{
	if (family != NULL && family[0] == '\0')
		return B_BAD_VALUE;
	if (family != NULL)
		copyName(fFamily, family);
	copyName(fStyle, style != NULL && style[0] != '\0' ? style : kRegularStyle);
	fFace = faceOfStyle(fStyle);
	return B_OK;
}

void
BFont::GetFamilyAndStyle(font_family* family, font_style* style) const
{
	if (family != NULL)
		copyName(*family, fFamily);
	if (style != NULL)
		copyName(*style, fStyle);
}

void
BFont::SetSize(float size)
{
	fSize = size;
}

float
BFont::Size() const
{
	return fSize;
}

// Bold and italic pick the family's style of that name; the other face bits are kept but drawn
// as the regular face.
void
BFont::SetFace(uint16 face)
{
	bool bold = (face & B_BOLD_FACE) != 0;
	bool italic = (face & B_ITALIC_FACE) != 0;
	const char* style = bold && italic ? "Bold Oblique"
		: bold                         ? "Bold"
		: italic                       ? "Oblique"
									   : kRegularStyle;
	copyName(fStyle, style);
	fFace = face != 0 ? face : uint16(B_REGULAR_FACE);
}

uint16
BFont::Face() const
{
	return fFace;
}

float
BFont::StringWidth(const char* string) const
{
	return string != NULL ? host::stringWidth(*this, string, int32(std::strlen(string))) : 0;
}

float
BFont::StringWidth(const char* string, int32 length) const
{
	return string != NULL ? host::stringWidth(*this, string, length) : 0;
}

void
BFont::GetHeight(font_height* height) const
{
	if (height != NULL)
		*height = host::fontHeight(*this);
}

namespace host {

void
mergeFont(BFont* target, const BFont& source, uint32 mask)
{
	if ((mask & B_FONT_ALL) == B_FONT_ALL) {
		*target = source;
		return;
	}
	if ((mask & B_FONT_FAMILY_AND_STYLE) != 0) {
		font_family family;
		font_style style;
		source.GetFamilyAndStyle(&family, &style);
		target->SetFamilyAndStyle(family, style);
	} else if ((mask & B_FONT_FACE) != 0) {
		target->SetFace(source.Face());
	}
	if ((mask & B_FONT_SIZE) != 0)
		target->SetSize(source.Size());
}

} // namespace host

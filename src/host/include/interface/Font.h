// A font: family, style, size and face; the kit's plain, bold and fixed fonts to copy from.
#ifndef _FONT_H
#define _FONT_H

#include <SupportDefs.h>

// Lengths count characters without the terminating NUL; the typedefs add one byte for it, so 63
// characters need a 64-byte array.
#define B_FONT_FAMILY_LENGTH 63
#define B_FONT_STYLE_LENGTH 63
typedef char font_family[B_FONT_FAMILY_LENGTH + 1];
typedef char font_style[B_FONT_STYLE_LENGTH + 1];

// Each face is a separate bit, so faces combine with OR: bold italic is 0x0020 | 0x0001 = 0x0021.
enum {
	B_ITALIC_FACE = 0x0001,
	B_UNDERSCORE_FACE = 0x0002,
	B_NEGATIVE_FACE = 0x0004,
	B_OUTLINED_FACE = 0x0008,
	B_STRIKEOUT_FACE = 0x0010,
	B_BOLD_FACE = 0x0020,
	B_REGULAR_FACE = 0x0040
};

// Font attributes that SetFont and SetFontAndColor apply.
enum {
	B_FONT_FAMILY_AND_STYLE = 0x00000001,
	B_FONT_SIZE = 0x00000002,
	B_FONT_SHEAR = 0x00000004,
	B_FONT_ROTATION = 0x00000008,
	B_FONT_SPACING = 0x00000010,
	B_FONT_ENCODING = 0x00000020,
	B_FONT_FACE = 0x00000040,
	B_FONT_FLAGS = 0x00000080,
	B_FONT_FALSE_BOLD_WIDTH = 0x00000100,
	// The union of the nine bits above, 0x001 to 0x100; a new attribute bit must be added here
	// too, or B_FONT_ALL leaves it out.
	B_FONT_ALL = 0x000001FF
};

struct font_height {
	float ascent;
	float descent;
	float leading;
};

class BFont {
public:
	BFont();
	BFont(const BFont& font);
	// Not explicit, so a font pointer such as be_plain_font converts implicitly where a BFont is
	// expected.
	BFont(const BFont* font);

	status_t SetFamilyAndStyle(const font_family family, const font_style style);
	void GetFamilyAndStyle(font_family* family, font_style* style) const;
	void SetSize(float size);
	float Size() const;
	void SetFace(uint16 face);
	uint16 Face() const;

	float StringWidth(const char* string) const;
	float StringWidth(const char* string, int32 length) const;
	void GetHeight(font_height* height) const;

	BFont& operator=(const BFont& font);
	bool operator==(const BFont& font) const;
	bool operator!=(const BFont& font) const { return !(*this == font); }

private:
	font_family fFamily;
	font_style fStyle;
	float fSize;
	uint16 fFace;
};

// The pointed-to fonts are const: copy one into a BFont before changing its size or face.
extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;

#endif // _FONT_H

// Fonts: the kit's three fonts, their metrics and advances, UTF-8, and a font that is not there.
#include <Font.h>

#include <FontEngine.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

struct KitFont {
	const char* what;
	const BFont* font;
	const char* family;
	const char* style;
	uint16 face;
};

class KitFonts : public testing::TestWithParam<KitFont> {};

TEST_P(KitFonts, AreDejaVuAtTwelvePointAndFound)
{
	const KitFont& expected = GetParam();
	font_family family;
	font_style style;
	expected.font->GetFamilyAndStyle(&family, &style);
	EXPECT_STREQ(family, expected.family);
	EXPECT_STREQ(style, expected.style);
	EXPECT_EQ(expected.font->Size(), 12);
	EXPECT_EQ(expected.font->Face(), expected.face);
	EXPECT_EQ(host::findFace(*expected.font), B_OK);
	EXPECT_GT(expected.font->StringWidth("Speed:"), 20);
}

INSTANTIATE_TEST_SUITE_P(Cases, KitFonts,
	testing::Values(KitFont{"plain", be_plain_font, "DejaVu Sans", "Book", B_REGULAR_FACE},
		KitFont{"bold", be_bold_font, "DejaVu Sans", "Bold", B_BOLD_FACE},
		KitFont{"fixed", be_fixed_font, "DejaVu Sans Mono", "Book", B_REGULAR_FACE}),
	[](const testing::TestParamInfo<KitFont>& param) { return std::string(param.param.what); });

// A point is a pixel: DejaVu's ascender and descender are 0.93 and 0.24 of the size.
TEST(FontMetrics, FollowTheSizeInPixels)
{
	for (float size : {10.0f, 14.0f, 20.0f, 48.0f}) {
		BFont font(be_plain_font);
		font.SetSize(size);
		font_height height;
		font.GetHeight(&height);
		EXPECT_NEAR(height.ascent, 0.93 * size, 1.0) << size;
		EXPECT_NEAR(height.descent, 0.24 * size, 1.0) << size;
		EXPECT_GE(height.leading, 0) << size;
	}
}

TEST(FontWidths, AddUpAndGrowWithSizeAndWeight)
{
	const BFont& plain = *be_plain_font;
	EXPECT_EQ(plain.StringWidth("Speed:"), plain.StringWidth("Speed") + plain.StringWidth(":"));
	EXPECT_EQ(plain.StringWidth("Speed:", 5), plain.StringWidth("Speed"));
	EXPECT_EQ(plain.StringWidth(""), 0);
	EXPECT_EQ(plain.StringWidth(NULL), 0);
	EXPECT_EQ(plain.StringWidth("Speed", 0), 0);
	EXPECT_EQ(plain.StringWidth("Speed", -4), 0);
	// A length past the end stops at the terminating NUL.
	EXPECT_EQ(plain.StringWidth("Speed", 100), plain.StringWidth("Speed"));

	const char* text = "Kiv Tunnel v1.0";
	EXPECT_GT(be_bold_font->StringWidth(text), plain.StringWidth(text));
	BFont large(be_plain_font);
	large.SetSize(24);
	EXPECT_NEAR(
		large.StringWidth(text), 2 * plain.StringWidth(text), 0.1 * plain.StringWidth(text));

	// Every glyph of the fixed font has the same advance.
	float one = be_fixed_font->StringWidth("i");
	EXPECT_GT(one, 0);
	EXPECT_EQ(be_fixed_font->StringWidth("iWm"), 3 * one);
}

struct Utf8Case {
	const char* what;
	const char* text;
	int glyphs; // glyphs of the fixed font the text should take room for
};

class FontUtf8 : public testing::TestWithParam<Utf8Case> {};

TEST_P(FontUtf8, CountsCodePointsNotBytes)
{
	const Utf8Case& test = GetParam();
	float one = be_fixed_font->StringWidth("a");
	EXPECT_EQ(be_fixed_font->StringWidth(test.text), test.glyphs * one) << test.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, FontUtf8,
	testing::Values(Utf8Case{"two_byte", "\xC3\xA9\xC3\xA0\xC3\xBC", 3},
		Utf8Case{"three_byte",
			"\xE2\x82\xAC"
			"a",
			2},
		Utf8Case{"four_byte", "a\xF0\x9F\x98\x80", 2},
		Utf8Case{"stray_continuation",
			"\x80"
			"a",
			2},
		Utf8Case{"invalid_lead", "\xFF\xFE", 2}, Utf8Case{"cut_off_at_end", "a\xE2\x82", 3},
		Utf8Case{"overlong", "\xC0\xAF", 2}, Utf8Case{"surrogate", "\xED\xA0\x80", 3},
		Utf8Case{"control_characters", "a\nb\tc\x7F", 3}),
	[](const testing::TestParamInfo<Utf8Case>& param) { return std::string(param.param.what); });

TEST(FontFaces, StyleAndFaceAgree)
{
	BFont font(be_plain_font);
	font.SetFace(B_BOLD_FACE);
	EXPECT_TRUE(font == *be_bold_font);
	EXPECT_EQ(font.StringWidth("Config"), be_bold_font->StringWidth("Config"));

	BFont italic(be_plain_font);
	italic.SetFace(B_ITALIC_FACE);
	EXPECT_EQ(host::findFace(italic), B_OK);
	EXPECT_EQ(italic.Face(), B_ITALIC_FACE);

	// The family stays when only the style is named; a style's name sets the face.
	BFont bold(be_fixed_font);
	ASSERT_EQ(bold.SetFamilyAndStyle(NULL, "Bold"), B_OK);
	font_family family;
	bold.GetFamilyAndStyle(&family, NULL);
	EXPECT_STREQ(family, "DejaVu Sans Mono");
	EXPECT_EQ(bold.Face(), B_BOLD_FACE);
	EXPECT_EQ(host::findFace(bold), B_OK);
	EXPECT_EQ(bold.SetFamilyAndStyle("", "Bold"), B_BAD_VALUE);
}

TEST(FontFaces, NamesLongerThanTheirRoomAreCut)
{
	std::string longName(200, 'x');
	BFont font;
	ASSERT_EQ(font.SetFamilyAndStyle(longName.c_str(), longName.c_str()), B_OK);
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	EXPECT_EQ(strlen(family), size_t(B_FONT_FAMILY_LENGTH));
	EXPECT_EQ(strlen(style), size_t(B_FONT_STYLE_LENGTH));
}

TEST(FontMissing, MeasuresNothingAndSaysSoOnce)
{
	BFont font(be_plain_font);
	ASSERT_EQ(font.SetFamilyAndStyle("Kiv Missing Family", "Book"), B_OK);
	testing::internal::CaptureStderr();
	EXPECT_EQ(host::findFace(font), B_NAME_NOT_FOUND);
	EXPECT_EQ(font.StringWidth("text"), 0);
	font_height height = {1, 1, 1};
	font.GetHeight(&height);
	int glyphs = 0;
	host::renderString(font, "text", 4, 0, 20, [&](const host::GlyphImage&) { glyphs++; });
	std::string said = testing::internal::GetCapturedStderr();
	EXPECT_EQ(glyphs, 0);
	EXPECT_EQ(height.ascent + height.descent + height.leading, 0);
	size_t first = said.find("Kiv Missing Family");
	ASSERT_NE(first, std::string::npos) << said;
	EXPECT_EQ(said.find("Kiv Missing Family", first + 1), std::string::npos) << said;

	// A family fontconfig would stand in for is not taken for the one asked.
	BFont style(be_plain_font);
	ASSERT_EQ(style.SetFamilyAndStyle("DejaVu Sans", "Kiv Missing Style"), B_OK);
	testing::internal::CaptureStderr();
	EXPECT_EQ(host::findFace(style), B_NAME_NOT_FOUND);
	testing::internal::GetCapturedStderr();
}

TEST(FontSizes, OutsideTheRangeDrawNothing)
{
	for (float size : {0.0f, -12.0f, 2 * host::kLargestFontSize, NAN}) {
		BFont font(be_plain_font);
		font.SetSize(size);
		EXPECT_EQ(font.StringWidth("text"), 0) << size;
		int glyphs = 0;
		host::renderString(font, "text", 4, 0, 20, [&](const host::GlyphImage&) { glyphs++; });
		EXPECT_EQ(glyphs, 0) << size;
	}
}

// The images are where the pen puts them: each starts at or after the previous one's pen, and
// the advance returned is the string's width.
TEST(FontRendering, PlacesGlyphsAlongTheBaseline)
{
	const char* text = "Hello";
	float width = be_plain_font->StringWidth(text);
	int glyphs = 0;
	int32 lastLeft = -1000;
	float advance
		= host::renderString(*be_plain_font, text, 5, 10, 40, [&](const host::GlyphImage& glyph) {
			  glyphs++;
			  EXPECT_GE(glyph.left, lastLeft);
			  EXPECT_GE(glyph.left, 9);
			  EXPECT_LE(glyph.left + glyph.width, 11 + width);
			  // Every glyph of "Hello" ends in the baseline's row (a round one may dip a row
			  // below) and reaches no higher than the font's ascent.
			  int32 bottom = glyph.top + glyph.rows - 1;
			  EXPECT_GE(bottom, 40);
			  EXPECT_LE(bottom, 41);
			  EXPECT_GE(glyph.top, 40 - 12 + 1);
			  int32 inked = 0;
			  for (int32 i = 0; i < glyph.rows * glyph.width; i++)
				  inked += glyph.coverage[i] > 128;
			  EXPECT_GT(inked, 0);
			  lastLeft = glyph.left;
		  });
	EXPECT_EQ(glyphs, 5);
	EXPECT_EQ(advance, width);
}

} // namespace

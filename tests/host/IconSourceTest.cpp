// Icon sources, the add-on's own icon, and the kiv-icon tool that attaches them at build time.
#include <Bitmap.h>
#include <File.h>
#include <NodeInfo.h>

#include "IconSource.h"
#include "Palette.h"
#include "StorageFixture.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// A 32 x 32 source: transparent, with a red top-left 2 x 2 block and a half-transparent block.
std::string
smallSource()
{
	std::string text = "# test icon\nlegend\n. transparent\nr #ff0000\ng #00ff00\npicture\n";
	for (int y = 0; y < 32; y++) {
		std::string row(32, '.');
		if (y < 2)
			row[0] = row[1] = 'r';
		if (y == 2)
			row[2] = 'g';
		if (y == 3)
			row[2] = row[3] = 'g';
		text += row + "\n";
	}
	return text;
}

TEST(IconSource, ColoursGoToThePaletteAndTheMiniIconIsHalved)
{
	iconsource::Icon icon;
	std::string error;
	ASSERT_TRUE(iconsource::parse(smallSource(), &icon, &error)) << error;
	ASSERT_EQ(icon.large.size(), 1024u);
	ASSERT_EQ(icon.mini.size(), 256u);
	uint8 red = host::nearestPaletteIndex(255, 0, 0);
	uint8 green = host::nearestPaletteIndex(0, 255, 0);
	EXPECT_EQ(icon.large[0], red);
	EXPECT_EQ(icon.large[33], red);
	EXPECT_EQ(icon.large[2], B_TRANSPARENT_MAGIC_CMAP8);
	EXPECT_EQ(icon.large[2 * 32 + 2], green);
	// A block of four red, and one with three green and one transparent pixel, stay coloured;
	// a block with one green pixel only is transparent.
	EXPECT_EQ(icon.mini[0], red);
	EXPECT_EQ(icon.mini[16 + 1], green);
	EXPECT_EQ(icon.mini[1], B_TRANSPARENT_MAGIC_CMAP8);
}

struct BadSource {
	const char* what;
	std::string text;
	const char* line;
};

std::string
withRows(const std::string& head, int rows, const std::string& row = std::string(32, '.'))
{
	std::string text = head;
	for (int i = 0; i < rows; i++)
		text += row + "\n";
	return text;
}

class IconSourceRefused : public testing::TestWithParam<BadSource> {};

TEST_P(IconSourceRefused, NamesTheLine)
{
	iconsource::Icon icon;
	std::string error;
	EXPECT_FALSE(iconsource::parse(GetParam().text, &icon, &error));
	EXPECT_EQ(error.rfind(GetParam().line, 0), 0u) << error;
	EXPECT_TRUE(icon.large.empty());
}

const std::string kHead = "legend\n. transparent\npicture\n";

INSTANTIATE_TEST_SUITE_P(Faults, IconSourceRefused,
	testing::Values(BadSource{"no_legend", "picture\n", "line 1:"},
		BadSource{"stray_line", "legend\n. transparent\nhello\n", "line 3:"},
		BadSource{"bad_colour", "legend\nr #ff00zz\n", "line 2:"},
		BadSource{"twice", "legend\nr #ff0000\nr #00ff00\n", "line 3:"},
		BadSource{"short_row", withRows(kHead, 1, std::string(31, '.')), "line 4:"},
		BadSource{"unknown_character", withRows(kHead, 1, "x" + std::string(31, '.')), "line 4:"},
		BadSource{"too_few_rows", withRows(kHead, 31), "line 35:"},
		BadSource{"too_many_rows", withRows(kHead, 33), "line 36:"}),
	[](const testing::TestParamInfo<BadSource>& param) { return std::string(param.param.what); });

std::string
readFile(const char* path)
{
	std::ifstream in(path);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

// The add-on's own icon: a tunnel whose rings darken towards the centre, on a clear ground.
TEST(IconSource, TheAddOnsIconIsATunnelWithClearCorners)
{
	iconsource::Icon icon;
	std::string error;
	ASSERT_TRUE(iconsource::parse(readFile(KIV_SAVER_ICON), &icon, &error)) << error;
	auto at = [&](int x, int y) { return icon.large[size_t(y * 32 + x)]; };
	auto brightness = [](uint8 index) {
		rgb_color color = host::paletteColor(index);
		return color.red + color.green + color.blue;
	};
	for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}, {2, 2}})
		EXPECT_EQ(at(x, y), B_TRANSPARENT_MAGIC_CMAP8) << x << "," << y;
	EXPECT_EQ(brightness(at(15, 15)), 0);
	// Along the middle row from the rim to the centre it only gets darker, through many rings.
	int last = brightness(at(1, 15)), changes = 0;
	for (int x = 2; x <= 15; x++) {
		int now = brightness(at(x, 15));
		EXPECT_LE(now, last) << x;
		changes += now != last;
		last = now;
	}
	EXPECT_GE(changes, 5);
}

class IconTool : public StorageTest {};

TEST_F(IconTool, AttachesTheIconSoTheTrackerFindsIt)
{
	std::string source = file("icon.icon", smallSource());
	std::string target = file("target", "some image");
	std::string command = std::string(KIV_ICON_TOOL) + " " + source + " " + target;
	ASSERT_EQ(system(command.c_str()), 0);

	BFile file(target.c_str(), B_READ_ONLY);
	BNodeInfo info(&file);
	BBitmap icon(BRect(0, 0, 31, 31), B_CMAP8);
	ASSERT_EQ(info.GetTrackerIcon(&icon, B_LARGE_ICON), B_OK);
	EXPECT_EQ(static_cast<uint8*>(icon.Bits())[0], host::nearestPaletteIndex(255, 0, 0));

	std::string broken = this->file("broken.icon", "legend\n");
	EXPECT_NE(
		system((std::string(KIV_ICON_TOOL) + " " + broken + " " + target + " 2>/dev/null").c_str()),
		0);
	EXPECT_NE(system((std::string(KIV_ICON_TOOL) + " 2>/dev/null").c_str()), 0);
}

} // namespace

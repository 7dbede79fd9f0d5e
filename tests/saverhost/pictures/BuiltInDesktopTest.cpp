// The built-in desktop paints at any size up to 4K, and is busy and lopsided enough to follow.
#include "pictures/BuiltInDesktop.h"

#include <gtest/gtest.h>

#include <set>

namespace saverhost {
namespace {

TEST(BuiltInDesktopTest, PaintsAnySizeFromOnePixelToA4KScreen)
{
	for (const auto& [width, height] :
		{std::pair{1, 1}, {8, 4}, {3, 200}, {120, 90}, {3840, 2160}}) {
		const host::PixelBuffer desktop = paintBuiltInDesktop(width, height, "Some_Saver");
		EXPECT_EQ(desktop.Width(), width);
		EXPECT_EQ(desktop.Height(), height);
	}
}

// The tunnel turns the desktop: a picture that looked the same turned half around, or that had
// few colours and no text, would hide the turning and the streaming.
TEST(BuiltInDesktopTest, TheSceneIsBusyAndLopsided)
{
	const host::PixelBuffer desktop = paintBuiltInDesktop(800, 600, "Some_Saver");
	std::set<uint32_t> colours;
	int32_t sameTurned = 0;
	for (int32_t y = 0; y < 600; y++) {
		for (int32_t x = 0; x < 800; x++) {
			colours.insert(desktop.Pixel32(x, y));
			sameTurned += desktop.Pixel32(x, y) == desktop.Pixel32(799 - x, 599 - y);
		}
	}
	// Windows, icons and swatches give a few dozen; anti-aliased text gives many more.
	EXPECT_GT(colours.size(), 100u);
	EXPECT_LT(sameTurned, 800 * 600 / 2);
	// The desktop's own colour shows between the windows.
	EXPECT_EQ(desktop.Pixel32(100, 450), rgb32(0x33, 0x66, 0x98));
}

} // namespace
} // namespace saverhost

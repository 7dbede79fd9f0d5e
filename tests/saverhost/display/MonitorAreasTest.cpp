// Which listed monitors get a saver: splits, mirrors, overlaps, gaps and empty ones.
#include "display/MonitorAreas.h"

#include <gtest/gtest.h>

namespace saverhost {

// Feeds a table of monitor lists to ownMonitors and compares each result with the expected list,
// order included. PrintTo makes GoogleTest show a mismatch as 800x600+800+0; it stays outside the
// unnamed namespace so that argument-dependent lookup can find it.
void
PrintTo(const DesktopArea& area, std::ostream* out)
{
	*out << area.width << "x" << area.height << "+" << area.x << "+" << area.y;
}

namespace {

TEST(MonitorAreasTest, EachPartOfTheScreenIsShownOnceByTheMonitorsThatShowIt)
{
	const DesktopArea screen{0, 0, 1600, 600};
	const DesktopArea left{0, 0, 800, 600};
	// Starts at x 800, exactly where left ends, so the two tile the 1600x600 screen without gap or
	// overlap.
	const DesktopArea right{800, 0, 800, 600};
	const DesktopArea leftTop{0, 0, 800, 300};
	const DesktopArea leftBottom{0, 300, 800, 300};
	const DesktopArea projector{0, 0, 1024, 768};
	const DesktopArea laptop{0, 0, 1920, 1080};
	struct Case {
		const char* what;
		std::vector<DesktopArea> listed;
		// Expected survivors, in the order they were listed.
		std::vector<DesktopArea> own;
	};
	// Coverage decides, not summed area: parts spanning 0-900 and 700-1600 replace the screen
	// despite their overlap, while 0-700 and 800-1600 leave a 100-pixel strip bare, so the screen
	// stays and both parts go.
	const Case cases[] = {
		{"one monitor", {screen}, {screen}},
		{"side by side, in the display's order", {right, left}, {right, left}},
		{"the output split in two", {left, right, screen}, {left, right}},
		{"split, the output listed first", {screen, left, right}, {left, right}},
		{"one half left of a split", {left, screen}, {screen}},
		{"mirrored", {left, left}, {left}},
		{"a smaller mirror", {laptop, projector}, {laptop}},
		{"a split half split again", {screen, left, right, leftTop, leftBottom},
			{right, leftTop, leftBottom}},
		{"overlapping parts that cover it", {screen, {0, 0, 900, 600}, {700, 0, 900, 600}},
			{{0, 0, 900, 600}, {700, 0, 900, 600}}},
		{"parts with a gap", {screen, {0, 0, 700, 600}, right}, {screen}},
		{"empty monitors", {{0, 0, 0, 600}, {0, 0, 800, 0}, left}, {left}},
		{"none", {}, {}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		EXPECT_EQ(ownMonitors(c.listed), c.own);
	}
}

} // namespace
} // namespace saverhost

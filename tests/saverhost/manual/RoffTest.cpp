// Plain text set as roff: what would otherwise be read as a request, an escape or a hyphen.
#include "manual/Roff.h"

#include <gtest/gtest.h>

namespace saverhost {
namespace {

TEST(RoffTest, TextShowsLiterallyWhateverItHolds)
{
	EXPECT_EQ(roffText("--frames-dir DIR"), "\\-\\-frames\\-dir DIR");
	EXPECT_EQ(roffText("C:\\path"), "C:\\epath");
	// A line opening with a dot or a quote would be a request; elsewhere they are text.
	EXPECT_EQ(roffText(".config and 'it'\n.TH x"), "\\&.config and 'it'\n\\&.TH x");
	EXPECT_EQ(roffText("for -."), "for \\-.");
}

TEST(RoffTest, HelpBecomesASentence)
{
	EXPECT_EQ(sentence("print the version and exit"), "Print the version and exit.");
	EXPECT_EQ(sentence("Frames to draw (default 300)."), "Frames to draw (default 300).");
	EXPECT_EQ(sentence(""), "");
}

TEST(RoffTest, AnEntryHeadsItsTextWithItsNamesAndValue)
{
	EXPECT_EQ(roffEntry({"-q", "--quiet"}, "", "Say less."),
		".TP\n\\fB\\-q\\fR, \\fB\\-\\-quiet\\fR\nSay less.\n");
	EXPECT_EQ(
		roffEntry({"--out"}, "FILE", "Where."), ".TP\n\\fB\\-\\-out\\fR \\fIFILE\\fR\nWhere.\n");
}

} // namespace
} // namespace saverhost

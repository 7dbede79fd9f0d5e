// A page's template filled with its generated parts, and the mistakes that must not pass.
#include "manual/ManualTemplate.h"

#include "support/Failure.h"

#include <gtest/gtest.h>

namespace saverhost {
namespace {

std::string
refusal(std::string_view text, const ManualParts& parts)
{
	try {
		fillTemplate(text, parts, "page.1.in");
	} catch (const Failure& failure) {
		return failure.what();
	}
	return "";
}

TEST(ManualTemplateTest, EachMarkerLineBecomesItsPart)
{
	const ManualParts parts = {{"OPTIONS", ".TP\n\\fB\\-q\\fR\nQuiet.\n"}, {"EXIT_STATUS", "0\n"}};
	// Text with an @ in it stays as written.
	EXPECT_EQ(
		fillTemplate(".SH OPTIONS\n@OPTIONS@\n.SH EXIT STATUS\n@EXIT_STATUS@\nmail me@home@\n",
			parts, "page.1.in"),
		".SH OPTIONS\n.TP\n\\fB\\-q\\fR\nQuiet.\n.SH EXIT STATUS\n0\nmail me@home@\n");
}

TEST(ManualTemplateTest, AMarkerOrAPartAloneIsRefused)
{
	EXPECT_EQ(refusal(".SH A\n@OPTIONS@\n@COMANDS@\n", {{"OPTIONS", ""}}),
		"page.1.in: line 3: no generated part @COMANDS@");
	EXPECT_EQ(refusal(".SH A\n@OPTIONS@\n", {{"OPTIONS", ""}, {"COMMANDS", ""}}),
		"page.1.in: no line @COMMANDS@ for its generated part");
}

} // namespace
} // namespace saverhost

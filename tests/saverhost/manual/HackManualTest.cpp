// An add-on's XScreenSaver program page: XScreenSaver's options from run, then the add-on's own.
#include "manual/HackManual.h"

#include "addon/OptionFile.h"
#include "cli/CommandLine.h"
#include "cli/OptionTable.h"
#include "manual/Roff.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

namespace saverhost {
namespace {

ManualParts
partsFor(const char* optionFile)
{
	Options options;
	CLI::App app;
	describeCommandLine(app, options, nullptr);
	return hackManualParts(app, parseOptionFile(optionFile, "dots.xml"));
}

size_t
occurrences(const std::string& text, const std::string& part)
{
	size_t count = 0;
	for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
		count++;
	return count;
}

TEST(HackManualTest, ListsEachOptionOnceWithOneDash)
{
	const ManualParts parts = partsFor(R"(<?xml version="1.0"?>
<screensaver name="dots" _label="Dots">
  <number id="count" _label="Count" arg="--count %" low="1" high="100" default="10"/>
  <string id="word" _label="Word" arg="-word %"/>
  <boolean id="wire" _label="Wireframe" arg-set="--wireframe"/>
  <boolean id="showfps" _label="Show frame rate" arg-set="--fps"/>
</screensaver>)");
	const std::string& options = parts.at("OPTIONS");
	EXPECT_EQ(occurrences(options, ".TP\n"), kXScreenSaverOptions.size() + 3) << options;
	// The host's own -fps stands for the add-on's showfps switch: one entry, the host's.
	for (const char* name : kXScreenSaverOptions)
		EXPECT_EQ(
			occurrences(options, ".TP\n\\fB" + roffText(std::string("-") + name) + "\\fR"), 1u)
			<< name;
	EXPECT_NE(options.find(".TP\n\\fB\\-window\\-id\\fR \\fIID\\fR\n"), std::string::npos);
	// The page heads each with its one-dash form; the help's "(also -root)" would repeat it.
	EXPECT_EQ(options.find("(also"), std::string::npos);
	EXPECT_NE(options.find(".TP\n\\fB\\-count\\fR \\fIN\\fR\nCount, 1 to 100; 10 when not given. "
						   "It sets the add\\-on's state entry count.\n"),
		std::string::npos);
	EXPECT_NE(options.find("\\fB\\-word\\fR \\fIVALUE\\fR"), std::string::npos);
	EXPECT_NE(options.find("\\fB\\-wireframe\\fR\nWireframe. It sets the add\\-on's state entry "
						   "wire to true.\n"),
		std::string::npos);
	const std::string& synopsis = parts.at("SYNOPSIS");
	EXPECT_EQ(synopsis.rfind(".B dots\n[\\fB\\-root\\fR]\n", 0), 0u) << synopsis;
	EXPECT_TRUE(synopsis.ends_with("]\n[\\fB\\-count\\fR \\fIN\\fR]\n[\\fB\\-word\\fR "
								   "\\fIVALUE\\fR]\n[\\fB\\-wireframe\\fR]\n"))
		<< synopsis;
}

} // namespace
} // namespace saverhost

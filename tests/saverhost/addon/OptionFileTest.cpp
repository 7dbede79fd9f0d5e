// Option files: each option's spelling and entry, damage refused naming the line, where they lie.
#include "support/Failure.h"
#include "addon/OptionFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace saverhost {
namespace {

// Turns the Failure thrown for text into its message, so that a table can compare words. Any other
// exception passes through and fails the test. The name x.xml is what the messages are expected to
// begin with.
std::string
refusal(const std::string& text)
{
	try {
		parseOptionFile(text, "x.xml");
	} catch (const Failure& failure) {
		return failure.what();
	}
	return "";
}

TEST(OptionFileTest, NamesEachOptionAndTheEntryItSets)
{
	// The byte e9 is a letter in ISO-8859-1 but not valid UTF-8 on its own, so the text parses
	// only if the declared encoding is honoured. It sits in an ordinary literal because a raw
	// string does not read escapes. The command, video, group and description elements are
	// accepted but yield no options.
	const OptionFile file = parseOptionFile(R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<!-- a comment -->
<screensaver name="tiles" _label="Tiles">
  <command arg="--root"/>
  <video href="https://example.org/"/>
  <hgroup><vgroup>
    <number id="count" type="slider" arg="--count %" low="1" high="8" default="2"/>
    <number id="zoom" type="spinbutton" arg="-zoom %" low="0.25" high="4" default="1"/>
  </vgroup></hgroup>
  <select id="mode"><option id="a" arg-set="--mode a"/><option id="b"/></select>
  <string id="text" _label="Text" arg="--text %"/>
  <file id="image" arg="--image %"/>
  <boolean id="wire" _label="Wire frame" arg-set="--wireframe" arg-unset="--solid"/>
  <xscreensaver-updater />
  <_description>Tiles, caf)"
											"\xe9"
											R"(.</_description>
</screensaver>)",
		"tiles.xml");
	EXPECT_EQ(file.program, "tiles");
	EXPECT_EQ(file.label, "Tiles");
	// One row per spelling, in the order of the file, without the leading dashes. The boolean
	// makes two rows that share the entry wire: wireframe sets it to true, solid to false. zoom,
	// whose low is 0.25, is a number but not a whole one.
	const struct {
		const char* spelling;
		const char* entry;
		AddOnOption::Kind kind;
		bool number, wholeNumber;
		const char* switchValue;
	} expected[] = {
		{"count", "count", AddOnOption::Kind::Value, true, true, ""},
		{"zoom", "zoom", AddOnOption::Kind::Value, true, false, ""},
		{"text", "text", AddOnOption::Kind::Value, false, false, ""},
		{"image", "image", AddOnOption::Kind::Value, false, false, ""},
		{"wireframe", "wire", AddOnOption::Kind::Switch, false, false, "true"},
		{"solid", "wire", AddOnOption::Kind::Switch, false, false, "false"},
	};
	// Stops before an index could run past the list, and shows that no other element became an
	// option.
	ASSERT_EQ(file.options.size(), std::size(expected));
	for (size_t i = 0; i < std::size(expected); i++) {
		const AddOnOption& option = file.options[i];
		SCOPED_TRACE(expected[i].spelling);
		// Compared by address: Find must hand out a pointer to the element in the file's own list.
		EXPECT_EQ(file.Find(expected[i].spelling), &option);
		EXPECT_EQ(option.entry, expected[i].entry);
		EXPECT_EQ(option.kind, expected[i].kind);
		EXPECT_EQ(option.number, expected[i].number);
		EXPECT_EQ(option.wholeNumber, expected[i].wholeNumber);
		EXPECT_EQ(option.switchValue, expected[i].switchValue);
	}
	EXPECT_EQ(file.options[4].label, "Wire frame");
	// The select element is accepted without becoming an option, so its id finds nothing.
	EXPECT_EQ(file.Find("mode"), nullptr);
}

// Whatever is wrong with the file, the one line names it, the line and what is wrong.
TEST(OptionFileTest, WhatIsNotAnOptionFileIsRefusedSayingWhere)
{
	const struct {
		std::string text;
		const char* said;
	} cases[] = {
		{"", "x.xml: line 1: no element found"},
		{"<screensaver name=\"a\">", "x.xml: line 1: no element found"},
		{"<screensaver name=\"a\"></screen>", "x.xml: line 1: mismatched tag"},
		{"<screensaver name=\"a\">\n<number id=\"n\" arg=\"--n %\" low=\"1\"\n", "x.xml: line 2:"},
		{"plain text", "x.xml: line 1: syntax error"},
		{"<screensaver name=\"a\"/><screensaver name=\"b\"/>", "junk after document element"},
		{"<program name=\"a\"/>", "x.xml: line 1: the file holds <program>, not <screensaver>"},
		{"<screensaver/>", "x.xml: line 1: <screensaver> has no name"},
		{"<screensaver name=\"\"/>", "<screensaver> has no name"},
		{"<screensaver name=\"a\">\n\n<slider id=\"n\"/></screensaver>",
			"x.xml: line 3: <slider> is not an element of an option file"},
		{"<screensaver name=\"a\"><screensaver name=\"b\"/></screensaver>",
			"<screensaver> is not an element of an option file"},
		{"<screensaver name=\"a\"><number arg=\"--n %\"/></screensaver>", "<number> has no id"},
		{"<screensaver name=\"a\"><number id=\"n\"/></screensaver>", "<number> has no arg"},
		{"<screensaver name=\"a\"><number id=\"n\" arg=\"--n\"/></screensaver>",
			"<number id=\"n\"> has arg=\"--n\"; expected an option and its value"},
		{"<screensaver name=\"a\"><number id=\"n\" arg=\"n %\"/></screensaver>", "has arg=\"n %\""},
		{"<screensaver name=\"a\"><number id=\"n\" arg=\"--n %%\"/></screensaver>",
			"has arg=\"--n %%\""},
		{"<screensaver name=\"a\"><number id=\"n\" arg=\"--n a %\"/></screensaver>",
			"has arg=\"--n a %\""},
		{"<screensaver name=\"a\"><number id=\"n\" arg=\"--- %\"/></screensaver>",
			"has arg=\"--- %\""},
		{"<screensaver name=\"a\"><number id=\"n\" arg=\"--n %\" high=\"lots\"/></screensaver>",
			"<number id=\"n\"> has high=\"lots\", which is no number"},
		{"<screensaver name=\"a\"><number id=\"n\" arg=\"--n %\" low=\"8\" high=\"1\"/>"
		 "</screensaver>",
			"<number id=\"n\"> has low=\"8\" above high=\"1\""},
		{"<screensaver name=\"a\"><boolean id=\"b\"/></screensaver>",
			"<boolean id=\"b\"> has neither arg-set nor arg-unset"},
		{"<screensaver name=\"a\"><boolean id=\"b\" arg-set=\"-b -c\"/></screensaver>",
			"<boolean id=\"b\"> has the argument \"-b -c\""},
		{"<screensaver name=\"a\"><string id=\"s\" arg=\"--n %\"/>\n"
		 "<number id=\"n\" arg=\"-n %\"/></screensaver>",
			"x.xml: line 2: --n is declared twice"},
		{"<!DOCTYPE s [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
		 "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d "
		 "\"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
		 "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f "
		 "\"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
		 "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h "
		 "\"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]>"
		 "<screensaver name=\"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\"/>",
			"x.xml: line 1: "},
		{std::string("<screensaver name=\"a\0b\"/>", 24), "x.xml: line 1: not well-formed"},
	};
	for (const auto& c : cases) {
		const std::string said = refusal(c.text);
		// A row may hold just a part of the message, so the wording around it is free to change;
		// the input is printed too, since the rows have no names.
		EXPECT_NE(said.find(c.said), std::string::npos) << c.text << "\nsaid: " << said;
		// Rows that begin with x.xml already check the start of the message. For those that give
		// only the reason, this makes sure that the file and a line are named as well.
		if (std::string(c.said).rfind("x.xml", 0) != 0) {
			EXPECT_EQ(said.rfind("x.xml: line ", 0), 0u) << said;
		}
	}
}

TEST(OptionFileTest, TheFileLiesBesideTheAddOnAndMustBeAFile)
{
	EXPECT_EQ(optionFileOf("/opt/add-ons/Some_Saver"), "/opt/add-ons/Some_Saver.xml");

	TempFolder folder;
	// The stream is a temporary, destroyed at the end of the statement; that flushes and closes
	// the file before readOptionFile opens it.
	std::ofstream(folder / "a.xml") << "<screensaver name=\"a\"><number id=\"n\" arg=\"-n %\"/>"
									   "</screensaver>";
	// at() throws on an empty list, so a file read without its option fails the test instead of
	// reading past the end.
	EXPECT_EQ(readOptionFile(folder / "a.xml").options.at(0).spelling, "n");
	// A folder is tried beside the missing file because Linux lets a directory be opened for
	// reading and fails only at the read. Both refusals have to start with the path that was asked
	// for.
	for (const std::filesystem::path& wrong : {folder.Path(), folder / "missing.xml"}) {
		try {
			readOptionFile(wrong);
			ADD_FAILURE() << wrong << " was read";
		} catch (const Failure& failure) {
			EXPECT_EQ(std::string(failure.what()).rfind(wrong.string() + ": ", 0), 0u)
				<< failure.what();
		}
	}
}

} // namespace
} // namespace saverhost

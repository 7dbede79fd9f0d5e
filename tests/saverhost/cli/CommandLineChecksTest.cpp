// The real program's checks of what the command line asks: a setting against the add-on's option
// file, the length of a state entry's name, and a standard output that cannot be written.
#include "ProgramRun.h"
#include "TempFolder.h"
#include "settings/SettingsStore.h"

#include <Message.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace saverhost {
namespace {

const std::string kHint = "Run 'saverhost --help' for the commands and their options.\n";

class CommandLineChecksTest : public testing::Test {
protected:
	ProgramResult Run(std::vector<std::string> words, std::vector<std::string> wrapper = {})
	{
		if (words.front() == "run")
			words.insert(words.end(), {"--frames", "2", "--size", "8x6", "-q"});
		ProgramSetup setup{fWork.Path(), fConfig.Path()};
		setup.wrapper = std::move(wrapper);
		return runSaverhost(setup, words);
	}
	std::filesystem::path SettingsFolder() const { return fConfig.Path() / "saverhost"; }

	TempFolder fWork;
	TempFolder fConfig;
};

std::string
solidColour()
{
	return (buildFolder() / "tests" / "saverhost-fixtures" / "Solid_Colour").string();
}

// A number for an entry that the option file describes keeps to the file's range, whichever way
// it is given; a name the file does not describe, and a value that is not a number, go through
// as typed (with the warning of a setting the add-on does not read).
TEST_F(CommandLineChecksTest, ASettingTheOptionFileDescribesKeepsToItsRange)
{
	const struct {
		std::vector<std::string> words;
		int exitCode;
		std::string said; // the start of standard error
	} cases[] = {
		{{"run", "--set", "speed=60"}, 2,
			"saverhost: --set speed=60: expected a whole number from 1 to 8, not '60'\n" + kHint},
		{{"run", "--set", "speed=0"}, 2,
			"saverhost: --set speed=0: expected a whole number from 1 to 8, not '0'\n"},
		{{"run", "--set", "speed=8.5"}, 2,
			"saverhost: --set speed=8.5: expected a whole number from 1 to 8, not '8.5'\n"},
		{{"preview", "--set", "speed=9", "--out", "p.png"}, 2,
			"saverhost: --set speed=9: expected a whole number from 1 to 8, not '9'\n"},
		{{"run", "--speed", "60"}, 2,
			"saverhost: --speed: expected a whole number from 1 to 8, not '60'\n" + kHint},
		{{"run", "--add-on", solidColour(), "--set", "level=256"}, 2,
			"saverhost: --set level=256: expected a whole number from 0 to 255, not '256'\n"},
		{{"run", "--set", "speed=1"}, 0, ""},
		{{"run", "--set", "speed=8"}, 0, ""},
		{{"preview", "--set", "speed=3", "--out", "p.png", "-q"}, 0, ""},
		{{"run", "--add-on", solidColour(), "--set", "level=255"}, 0, ""},
		{{"run", "--set", "speed=fast"}, 0, "saverhost: warning: --set speed=fast: "},
		{{"run", "--set", "sped=60"}, 0, "saverhost: warning: --set sped=60: "},
		// config moves the panel's control, which says what it takes.
		{{"config", "--set", "speed=60"}, 2,
			"saverhost: the panel's control \"speed\" takes a whole number from 1 to 8, not "
			"'60'\n"},
	};
	for (const auto& c : cases) {
		const ProgramResult result = Run(c.words);
		EXPECT_EQ(result.exitCode, c.exitCode) << result.Describe();
		EXPECT_EQ(result.err.substr(0, c.said.size()), c.said) << result.Describe();
		if (c.said.empty()) {
			EXPECT_EQ(result.err, "") << result.Describe();
		}
	}
	EXPECT_FALSE(std::filesystem::exists(SettingsFolder() / "Kiv_Tunnel.settings"))
		<< "a refused line stored settings";
}

// Settings stored before the range was kept to (or by hand) still run.
TEST_F(CommandLineChecksTest, AStoredValueOutsideTheRangeStillRuns)
{
	BMessage state;
	ASSERT_EQ(state.AddInt32("speed", 60), B_OK);
	SettingsStore(SettingsFolder(), "Kiv_Tunnel").Save(state);
	const ProgramResult run = Run({"run"});
	EXPECT_EQ(run.exitCode, 0) << run.Describe();
	EXPECT_EQ(run.err, "") << run.Describe();
	const ProgramResult settings = Run({"settings"});
	EXPECT_NE(settings.out.find("60"), std::string::npos) << settings.Describe();
}

// A state entry's name has at most 255 characters: a longer one is bad usage, said so.
TEST_F(CommandLineChecksTest, AStateEntryNameLongerThanAMessageHoldsIsBadUsage)
{
	const ProgramResult longest = Run({"run", "--set", std::string(255, 'n') + "=1"});
	EXPECT_EQ(longest.exitCode, 0) << longest.Describe();
	EXPECT_NE(longest.err.find("the add-on keeps no entry"), std::string::npos)
		<< longest.Describe();
	const std::string tooLongName = std::string(256, 'n') + "=1";
	for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
			 {"run", "--set", tooLongName}, {"preview", "--set", tooLongName, "--out", "p.png"}}) {
		const ProgramResult tooLong = Run(words);
		EXPECT_EQ(tooLong.exitCode, 2) << tooLong.Describe();
		EXPECT_EQ(tooLong.err,
			"saverhost: --set: the name is 256 characters long; a state entry's name has at most "
			"255\n"
				+ kHint)
			<< tooLong.Describe();
	}
}

// What the person asked to read on standard output must reach it: a full disk fails the command
// with a line saying so. With nothing to print, nothing can fail.
TEST_F(CommandLineChecksTest, AStandardOutputThatCannotBeWrittenFailsTheCommand)
{
	const std::vector<std::string> toFullDisk = {"sh", "-c", "exec \"$0\" \"$@\" >/dev/full"};
	const std::vector<std::vector<std::string>> printing = {
		{"settings"},
		{"--help"},
		{"run", "--help"},
		{"--version"},
		{"run", "--frames", "2", "--size", "8x6"},
	};
	for (const std::vector<std::string>& words : printing) {
		const ProgramResult result
			= runSaverhost({fWork.Path(), fConfig.Path(), false, toFullDisk}, words);
		EXPECT_EQ(result.exitCode, 1) << result.Describe();
		// The reason is known when the last flush fails, not when an earlier one did.
		EXPECT_EQ(result.err.rfind("saverhost: standard output: cannot write", 0), 0u)
			<< result.Describe();
		EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.Describe();
	}
	const ProgramResult quiet = Run({"run"}, toFullDisk);
	EXPECT_EQ(quiet.exitCode, 0) << quiet.Describe();
	EXPECT_EQ(quiet.err, "") << quiet.Describe();
}

} // namespace
} // namespace saverhost

/*
 * Feeds words to parseCommandLine and window ids to parseWindowId and checks what comes back:
 * filled options, or no options and an exit code that tells help from a mistake. Most tests walk a
 * table of cases. The parse helper adds the program name and swallows the printed text, so the
 * tests that check a message call parseCommandLine directly and capture standard error themselves.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saverhost {
namespace {

ParsedCommandLine
parse(std::vector<std::string> words)
{
	// The program name takes the place of argv[0]. It goes in before any pointer is taken, because
	// an insertion moves the strings and would leave earlier c_str() pointers dangling.
	words.insert(words.begin(), "saverhost");
	std::vector<const char*> argv;
	for (const std::string& word : words)
		argv.push_back(word.c_str());
	// Keeps usage and error text out of the test log. GoogleTest allows one capture per stream at
	// a time, so both are ended before returning, or the next call would abort.
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	ParsedCommandLine parsed = parseCommandLine(int(argv.size()), argv.data());
	testing::internal::GetCapturedStdout();
	testing::internal::GetCapturedStderr();
	return parsed;
}

TEST(CommandLineTest, EachCommandGetsItsOwnDefaultSize)
{
	const struct {
		const char* command;
		Command expected;
		int32_t width, height;
	} cases[] = {
		{"run", Command::Run, 800, 600},
		{"preview", Command::Preview, 120, 90},
		{"config", Command::Config, 300, 200},
	};
	for (const auto& c : cases) {
		const ParsedCommandLine parsed = parse({c.command});
		// A refused line leaves options empty, so the test must stop here before reading through
		// it.
		ASSERT_TRUE(parsed.options) << c.command;
		EXPECT_EQ(parsed.options->command, c.expected);
		EXPECT_EQ(parsed.options->size.width, c.width) << c.command;
		EXPECT_EQ(parsed.options->size.height, c.height) << c.command;
	}
}

TEST(CommandLineTest, ValuesArriveWhereTheCommandReadsThem)
{
	// -3 is taken as the value of --speed although it starts with a dash, and the ending of a.WebP
	// is accepted in mixed case.
	const ParsedCommandLine run = parse(
		{"run", "--size", "640x480", "--depth", "15", "--frames", "12", "--speed", "-3", "--out",
			"a.WebP", "--frames-dir", "f", "--realtime", "--quiet", "--add-on", "/x/Other"});
	ASSERT_TRUE(run.options);
	EXPECT_EQ(run.options->size.width, 640);
	EXPECT_EQ(run.options->size.height, 480);
	EXPECT_EQ(run.options->depth, 15);
	EXPECT_EQ(run.options->frames, 12);
	EXPECT_EQ(run.options->speed, -3);
	EXPECT_EQ(run.options->out, "a.WebP");
	EXPECT_EQ(run.options->framesDir, "f");
	EXPECT_TRUE(run.options->realtime);
	EXPECT_TRUE(run.options->quiet);
	EXPECT_EQ(run.options->addOn, "/x/Other");

	const ParsedCommandLine plain = parse({"run"});
	ASSERT_TRUE(plain.options);
	EXPECT_FALSE(plain.options->speed);
	EXPECT_EQ(plain.options->frames, 300);
	EXPECT_EQ(plain.options->depth, 32);

	// An option placed before the command still counts. The tab is found whatever its case and
	// stored in its proper spelling: credits becomes Credits.
	const ParsedCommandLine config
		= parse({"--quiet", "config", "--tab", "credits", "--set-speed", "8"});
	ASSERT_TRUE(config.options);
	EXPECT_EQ(config.options->tab, "Credits");
	EXPECT_EQ(config.options->setSpeed, 8);
	EXPECT_TRUE(config.options->quiet);
}

// xwininfo prints ids in hex, XScreenSaver's daemon too; a leading zero is not octal.
TEST(CommandLineTest, WindowIdsAreDecimalOrHex)
{
	EXPECT_EQ(parseWindowId("0x1e00007"), 0x1e00007u);
	EXPECT_EQ(parseWindowId("0X2A"), 42u);
	EXPECT_EQ(parseWindowId("31457287"), 31457287u);
	EXPECT_EQ(parseWindowId("010"), 10u);
	// Zero is no window in either base. 4294967296 is 2^32, one more than 32 bits hold, and must
	// be refused instead of wrapping to 0. The spaces and the plus sign are here because strtoul
	// would skip or accept them.
	for (const char* wrong : {"", "0", "0x0", "x12", "12 ", " 12", "+12", "0x", "4294967296"})
		EXPECT_FALSE(parseWindowId(wrong)) << "'" << wrong << "'";

	// No command word is given, yet the line is valid with the single-dash spellings alone. The id
	// stays as the text that was typed, not as a number.
	const ParsedCommandLine run = parse({"-window-id", "0x2a", "-fps"});
	ASSERT_TRUE(run.options);
	EXPECT_EQ(run.options->windowId, "0x2a");
	EXPECT_TRUE(run.options->fps);
}

TEST(CommandLineTest, AWordThatIsNoCommandIsNamed)
{
	// In the second line /x/run is the value of --add-on and must not pass for the command. The
	// search then meets dance before run, so dance is the word to complain about.
	for (const std::vector<const char*>& words : {std::vector<const char*>{"saverhost", "dance"},
			 std::vector<const char*>{"saverhost", "--add-on", "/x/run", "-q", "dance", "run"}}) {
		testing::internal::CaptureStderr();
		const ParsedCommandLine parsed = parseCommandLine(int(words.size()), words.data());
		const std::string said = testing::internal::GetCapturedStderr();
		EXPECT_EQ(parsed.exitCode, kExitUsage);
		// rfind with position 0 can match only at the start, so this is a prefix test; the rest of
		// the list of commands is left open.
		EXPECT_EQ(said.rfind("saverhost: 'dance' is not a command; the commands are run, ", 0), 0u)
			<< said;
	}
}

// Whatever stands where a number belongs, the line says what was expected and what was given.
TEST(CommandLineTest, NumbersThatAreWrongAreSaidPlainly)
{
	// 1e3 and 3.5 start with digits that a lenient reader would take as 1 and 3; the whole word
	// has to be a number. 99999999999 is a number but lies above 2147483647, and 24 is one but no
	// known depth, so both get the same wording as plain junk.
	const struct {
		std::vector<const char*> words;
		const char* said;
	} cases[] = {
		{{"run", "--frames", "many"},
			"--frames: expected a whole number from 1 to 10000000, not 'many'"},
		{{"run", "--frames", "1e3"},
			"--frames: expected a whole number from 1 to 10000000, not '1e3'"},
		{{"config", "--set-speed", "3.5"},
			"--set-speed: expected a whole number from 1 to 8, not '3.5'"},
		{{"run", "--speed", "99999999999"},
			"--speed: expected a whole number from -2147483648 to 2147483647, not '99999999999'"},
		{{"run", "--depth", "abc"}, "--depth: expected 8, 15, 16 or 32, not 'abc'"},
		{{"run", "--depth", "24"}, "--depth: expected 8, 15, 16 or 32, not '24'"},
	};
	for (const auto& c : cases) {
		std::vector<const char*> argv = {"saverhost"};
		argv.insert(argv.end(), c.words.begin(), c.words.end());
		testing::internal::CaptureStderr();
		const ParsedCommandLine parsed = parseCommandLine(int(argv.size()), argv.data());
		const std::string said = testing::internal::GetCapturedStderr();
		EXPECT_EQ(parsed.exitCode, kExitUsage) << c.said;
		// The newline is part of the comparison, so the message has to end right after the
		// expected words; further lines may follow.
		EXPECT_EQ(said.rfind(std::string("saverhost: ") + c.said + "\n", 0), 0u) << said;
	}
	// The lowest int32_t is still in range. A reader that took 2147483648 first and negated it
	// afterwards would overflow.
	const ParsedCommandLine slowest = parse({"run", "--speed", "-2147483648", "--depth", "8"});
	ASSERT_TRUE(slowest.options);
	EXPECT_EQ(slowest.options->speed, INT32_MIN);
	EXPECT_EQ(slowest.options->depth, 8);
}

TEST(CommandLineTest, MistakesAreBadUsageAndHelpIsSuccess)
{
	// A well-formed option can still be a mistake: --tab does not go with run, nor --frames with
	// preview, and --out or --frames-dir cannot be combined with drawing in a given window or the
	// root. Empty values are refused as well, and 0x600 fails as a size because its width is zero.
	const struct {
		std::vector<std::string> words;
		int exitCode;
	} cases[] = {
		{{}, kExitUsage},
		{{"dance"}, kExitUsage},
		{{"run", "--size", "800"}, kExitUsage},
		{{"run", "--size", "0x600"}, kExitUsage},
		{{"run", "--size", "800x600x2"}, kExitUsage},
		{{"run", "--depth", "24"}, kExitUsage},
		{{"run", "--frames", "0"}, kExitUsage},
		{{"run", "--frames", "many"}, kExitUsage},
		{{"run", "--out", "run.gif"}, kExitUsage},
		{{"run", "--tab", "Config"}, kExitUsage},
		{{"preview", "--frames", "3"}, kExitUsage},
		{{"config", "--set-speed", "9"}, kExitUsage},
		{{"config", "--tab", "Colours"}, kExitUsage},
		{{"run", "--frames-dir", ""}, kExitUsage},
		{{"run", "--screen", ""}, kExitUsage},
		{{"preview", "--out", ""}, kExitUsage},
		{{"config", "--out", ""}, kExitUsage},
		{{"--add-on", "", "run"}, kExitUsage},
		{{"run", "--window-id", "junk"}, kExitUsage},
		{{"run", "--window-id", "0"}, kExitUsage},
		{{"run", "--window-id", "-5"}, kExitUsage},
		{{"run", "--window-id", "0x"}, kExitUsage},
		{{"run", "--window-id", "0x1g"}, kExitUsage},
		{{"run", "--root", "--out", "a.webp"}, kExitUsage},
		{{"-window", "--frames-dir", "f"}, kExitUsage},
		{{"run", "--window-id", "42", "--frames-dir", "f"}, kExitUsage},
		{{"--help"}, kExitSuccess},
		{{"run", "--help"}, kExitSuccess},
		{{"settings", "--help"}, kExitSuccess},
		{{"--version"}, kExitSuccess},
	};
	for (const auto& c : cases) {
		const ParsedCommandLine parsed = parse(c.words);
		std::string line;
		for (const std::string& word : c.words)
			line += word + " ";
		// Help and version leave options empty too, so a caller has nothing to run and only the
		// exit code tells why.
		EXPECT_FALSE(parsed.options) << line;
		EXPECT_EQ(parsed.exitCode, c.exitCode) << line;
	}
}

} // namespace
} // namespace saverhost

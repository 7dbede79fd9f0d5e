// The command line: default sizes, values where commands read them, window ids, mistakes worded.
#include "cli/CommandLine.h"
#include "addon/OptionFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saverhost {
namespace {

// The option file of an add-on whose program takes a number, a text and two switches.
const OptionFile kAddOnOptions = parseOptionFile(R"(<?xml version="1.0"?>
<screensaver name="dots" _label="Dots">
  <command arg="--root"/>
  <number id="count" arg="--count %" low="-10" high="100" default="10"/>
  <number id="scale" arg="-scale %" low="0.5" high="2.5" default="1"/>
  <string id="word" arg="--word %"/>
  <boolean id="wire" arg-set="--wireframe"/>
  <boolean id="colour" arg-unset="--mono"/>
  <boolean id="showfps" arg-set="--fps"/>
</screensaver>)",
	"dots.xml");

// Parses words as if typed after the program's name and discards what is printed, so help texts
// and complaints stay out of the test log. Tests that check the wording call parseCommandLine
// themselves and capture standard error. Without addOnOptions no add-on spelling is known.
ParsedCommandLine
parse(std::vector<std::string> words, const OptionFile* addOnOptions = nullptr)
{
	words.insert(words.begin(), "saverhost");
	std::vector<const char*> argv;
	// The pointers are taken after the insertion above, because inserting moves the strings and
	// can leave earlier c_str() results dangling. From here on words must not change until the
	// parser has returned.
	for (const std::string& word : words)
		argv.push_back(word.c_str());
	// GoogleTest allows one capture per stream at a time, so a caller must not hold a capture of
	// its own around parse().
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	ParsedCommandLine parsed = parseCommandLine(int(argv.size()), argv.data(), addOnOptions);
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
		// The options are empty when there is no command to carry out, so this has to stop the
		// test before they are dereferenced below.
		ASSERT_TRUE(parsed.options) << c.command;
		EXPECT_EQ(parsed.options->command, c.expected);
		EXPECT_EQ(parsed.options->size.width, c.width) << c.command;
		EXPECT_EQ(parsed.options->size.height, c.height) << c.command;
	}
}

TEST(CommandLineTest, ValuesArriveWhereTheCommandReadsThem)
{
	// Covers values that are easy to misread: "level=-3" starts its value with a dash, "name=a=b"
	// is split at the first equals sign, and "empty=" gives an empty value instead of an error.
	// The ending in "a.WebP" is accepted in mixed case.
	const ParsedCommandLine run = parse({"run", "--size", "640x480", "--depth", "15", "--frames",
		"12", "--set", "level=-3", "--out", "a.WebP", "--frames-dir", "f", "--realtime", "--quiet",
		"--add-on", "/x/Other", "--set", "name=a=b", "--set", "empty="});
	ASSERT_TRUE(run.options);
	EXPECT_EQ(run.options->size.width, 640);
	EXPECT_EQ(run.options->size.height, 480);
	EXPECT_EQ(run.options->depth, 15);
	EXPECT_EQ(run.options->frames, 12);
	// Stops the test before indexing if a setting was lost. The settings keep the order in which
	// they were typed, even with other options between them.
	ASSERT_EQ(run.options->settings.size(), 3u);
	EXPECT_EQ(run.options->settings[0].name, "level");
	EXPECT_EQ(run.options->settings[0].value, "-3");
	EXPECT_EQ(run.options->settings[1].name, "name");
	EXPECT_EQ(run.options->settings[1].value, "a=b");
	EXPECT_EQ(run.options->settings[2].name, "empty");
	EXPECT_EQ(run.options->settings[2].value, "");
	EXPECT_EQ(run.options->out, "a.WebP");
	EXPECT_EQ(run.options->framesDir, "f");
	EXPECT_TRUE(run.options->realtime);
	EXPECT_TRUE(run.options->quiet);
	EXPECT_EQ(run.options->addOn, "/x/Other");

	// With the command alone, the settings are empty and frames and depth take their defaults.
	const ParsedCommandLine plain = parse({"run"});
	ASSERT_TRUE(plain.options);
	EXPECT_TRUE(plain.options->settings.empty());
	EXPECT_EQ(plain.options->frames, 300);
	EXPECT_EQ(plain.options->depth, 32);

	// --quiet stands before the command here, and still counts for it.
	const ParsedCommandLine config
		= parse({"--quiet", "config", "--tab", "Look", "--set", "level=8", "--set", "dim=true"});
	ASSERT_TRUE(config.options);
	EXPECT_EQ(config.options->tab, "Look");
	ASSERT_EQ(config.options->settings.size(), 2u);
	EXPECT_EQ(config.options->settings[1].name, "dim");
	EXPECT_EQ(config.options->settings[1].value, "true");
	EXPECT_TRUE(config.options->quiet);
}

// xwininfo prints ids in hex, XScreenSaver's daemon too; a leading zero is not octal.
TEST(CommandLineTest, WindowIdsAreDecimalOrHex)
{
	// The first and third ids are the same number: 0x1e00007 is 31457287. The value comes back as
	// an optional, since zero is no valid id and text that is not wholly a number gives none.
	EXPECT_EQ(parseWindowId("0x1e00007"), 0x1e00007u);
	EXPECT_EQ(parseWindowId("0X2A"), 42u);
	EXPECT_EQ(parseWindowId("31457287"), 31457287u);
	EXPECT_EQ(parseWindowId("010"), 10u);
	// 4294967296 is 2 to the power of 32, one more than a 32-bit id can hold. Signs, surrounding
	// spaces and a bare "0x" are refused too, not skipped.
	for (const char* wrong : {"", "0", "0x0", "x12", "12 ", " 12", "+12", "0x", "4294967296"})
		EXPECT_FALSE(parseWindowId(wrong)) << "'" << wrong << "'";

	// A line without a command runs the saver, and long options are taken with a single dash. The
	// id stays in the options as typed; parseWindowId turns such text into a number.
	const ParsedCommandLine run = parse({"-window-id", "0x2a", "-fps"});
	ASSERT_TRUE(run.options);
	EXPECT_EQ(run.options->windowId, "0x2a");
	EXPECT_TRUE(run.options->fps);
}

// In the second line "/x/run" is the value of --add-on, and the real command "run" comes too late:
// the first free word, "dance", is the one taken as the command and named.
TEST(CommandLineTest, AWordThatIsNoCommandIsNamed)
{
	for (const std::vector<const char*>& words : {std::vector<const char*>{"saverhost", "dance"},
			 std::vector<const char*>{"saverhost", "--add-on", "/x/run", "-q", "dance", "run"}}) {
		testing::internal::CaptureStderr();
		const ParsedCommandLine parsed = parseCommandLine(int(words.size()), words.data());
		const std::string said = testing::internal::GetCapturedStderr();
		EXPECT_EQ(parsed.exitCode, kExitUsage);
		// Searching backwards from position 0 can match only at the start, so this is a prefix
		// check. Text after the prefix, such as the remaining commands, is left open.
		EXPECT_EQ(said.rfind("saverhost: 'dance' is not a command; the commands are run, ", 0), 0u)
			<< said;
	}
}

// Whatever stands where a number belongs, the line says what was expected and what was given.
TEST(CommandLineTest, NumbersThatAreWrongAreSaidPlainly)
{
	// Two ranges can appear for one option. "99999999999" and "3.5" are no int32 at all, so the
	// message gives the int32 limits; "101" is one, and is then held to the option file's -10 to
	// 100. An option typed with a single dash is still named with two.
	const struct {
		std::vector<const char*> words;
		const char* said;
	} cases[] = {
		{{"run", "--frames", "many"},
			"--frames: expected a whole number from 1 to 10000000, not 'many'"},
		{{"run", "--frames", "1e3"},
			"--frames: expected a whole number from 1 to 10000000, not '1e3'"},
		{{"run", "--count", "99999999999"},
			"--count: expected a whole number from -2147483648 to 2147483647, not '99999999999'"},
		{{"run", "-count", "3.5"},
			"--count: expected a whole number from -2147483648 to 2147483647, not '3.5'"},
		{{"preview", "--scale", "large"}, "--scale: expected a number, not 'large'"},
		{{"preview", "--scale", "nan"}, "--scale: expected a number, not 'nan'"},
		// The settings dialog offers only the file's range, and so does the line.
		{{"run", "--count", "101"}, "--count: expected a whole number from -10 to 100, not '101'"},
		{{"run", "--count=-11"}, "--count: expected a whole number from -10 to 100, not '-11'"},
		{{"run", "-scale", "2.51"}, "--scale: expected a number from 0.5 to 2.5, not '2.51'"},
		{{"run", "--count"}, "--count needs a value"},
		{{"run", "--wireframe=yes"}, "--wireframe takes no value"},
		{{"run", "--set", "=3"}, "--set: expected NAME=VALUE, not '=3'"},
		{{"run", "--depth", "abc"}, "--depth: expected 8, 15, 16 or 32, not 'abc'"},
		{{"run", "--depth", "24"}, "--depth: expected 8, 15, 16 or 32, not '24'"},
	};
	for (const auto& c : cases) {
		std::vector<const char*> argv = {"saverhost"};
		argv.insert(argv.end(), c.words.begin(), c.words.end());
		testing::internal::CaptureStderr();
		// The option file is passed because --count, --scale and --wireframe exist only there;
		// without it these lines would fail as unknown options.
		const ParsedCommandLine parsed
			= parseCommandLine(int(argv.size()), argv.data(), &kAddOnOptions);
		const std::string said = testing::internal::GetCapturedStderr();
		EXPECT_EQ(parsed.exitCode, kExitUsage) << c.said;
		// The newline belongs to the match, so the first line must be exactly this text, while
		// further lines may follow it.
		EXPECT_EQ(said.rfind(std::string("saverhost: ") + c.said + "\n", 0), 0u) << said;
	}
	// The limits themselves are allowed: -10 is the file's lowest count and 2.5 its highest scale.
	// The values are stored as the text typed.
	const ParsedCommandLine fewest
		= parse({"run", "--count", "-10", "--scale", "2.5", "--depth", "8"}, &kAddOnOptions);
	ASSERT_TRUE(fewest.options);
	ASSERT_EQ(fewest.options->settings.size(), 2u);
	EXPECT_EQ(fewest.options->settings[0].value, "-10");
	EXPECT_EQ(fewest.options->settings[1].value, "2.5");
	EXPECT_EQ(fewest.options->depth, 8);
}

// No finding of the option library reaches the person as it words it: each mistake is named, with
// the option or command likely meant when one is close.
TEST(CommandLineTest, MistakesAreSaidInThePersonsWords)
{
	// The rows cover a missing or misspelt command, a misspelt option, an option of another
	// command, a stray word, and a missing, repeated or unfit value. A suggestion comes only when
	// something is close: "--fram" leads to --frames, while "--zzzzzz" gets a pointer to the help.
	const struct {
		std::vector<const char*> words;
		const char* said;
	} cases[] = {
		{{}, "a command is needed: run, preview, config, settings or xscreensaver-install"},
		{{"-q"}, "a command is needed: run, preview, config, settings or xscreensaver-install"},
		{{"prevew"},
			"'prevew' is not a command; the commands are run, preview, config, settings and "
			"xscreensaver-install; did you mean preview?"},
		{{"run", "--fram", "3"}, "--fram is not an option of run; did you mean --frames?"},
		{{"run", "--deph=8"}, "--deph is not an option of run; did you mean --depth?"},
		{{"config", "--tabs", "Credits"}, "--tabs is not an option of config; did you mean --tab?"},
		{{"run", "--zzzzzz"},
			"--zzzzzz is not an option of run; 'saverhost run --help' lists them"},
		{{"settings", "--out", "x.png"},
			"--out is an option of run, preview and config, not of settings"},
		{{"--frames", "3", "run"},
			"--frames is an option of run, not of saverhost; give the "
			"command first"},
		{{"run", "extra"}, "run takes options only, not the word 'extra'"},
		{{"run", "--", "extra"}, "run takes options only, not the word 'extra'"},
		{{"--", "run"},
			"a command is needed before --: run, preview, config, settings or "
			"xscreensaver-install"},
		{{"--add-on"}, "--add-on needs a value"},
		{{"config", "--tab"}, "--tab needs a value"},
		{{"run", "--size", "8x8", "--size", "9x9"}, "--size is given more than once"},
		{{"run", "--quiet=abc"},
			"--quiet is a switch: give it alone, or =true or =false, not 'abc'"},
		{{"preview", "--out", "p.webp"},
			"--out: the picture is written as PNG; give a name ending in .png"},
	};
	for (const auto& c : cases) {
		std::vector<const char*> argv = {"saverhost"};
		argv.insert(argv.end(), c.words.begin(), c.words.end());
		testing::internal::CaptureStderr();
		// No option file is given, so the suggestions come from the host's own options.
		const ParsedCommandLine parsed = parseCommandLine(int(argv.size()), argv.data(), nullptr);
		const std::string said = testing::internal::GetCapturedStderr();
		EXPECT_EQ(parsed.exitCode, kExitUsage) << c.said;
		EXPECT_EQ(said.rfind(std::string("saverhost: ") + c.said + "\n", 0), 0u) << said;
	}
}

TEST(CommandLineTest, MistakesAreBadUsageAndHelpIsSuccess)
{
	// Checks the outcome and not the wording, so a row needs just the words and the code. Several
	// rows are options that are fine alone but conflict, such as --root with --out, or that belong
	// to another command, such as --tab with run.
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
		{{"config", "--set", "level"}, kExitUsage},
		{{"run", "--set"}, kExitUsage},
		{{"settings", "--set", "level=3"}, kExitUsage},
		{{"config", "--tab", ""}, kExitUsage},
		{{"run", "--speed", "3"}, kExitUsage},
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
		{{"run", "--wayland", "--out", "a.webp"}, kExitUsage},
		{{"config", "--wayland", "--out", "panel.png"}, kExitUsage},
		{{"run", "--wayland", "--root"}, kExitUsage},
		{{"-window-id", "42", "--wayland"}, kExitUsage},
		{{"settings", "--wayland"}, kExitUsage},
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
		// Help and version leave the options empty just as mistakes do. A caller must therefore
		// look at exitCode, not at the missing options, to tell success from bad usage.
		EXPECT_FALSE(parsed.options) << line;
		EXPECT_EQ(parsed.exitCode, c.exitCode) << line;
	}
}

// The add-on's option file, not the host, knows -count N and --wireframe: they are spellings of
// --set for run and preview, while the host's own options, --fps among them, stay the host's.
TEST(CommandLineTest, TheAddOnsOptionsAreSpellingsOfSet)
{
	// Settings are named by the file's id, not by the option typed: -wireframe gives "wire=true",
	// and -mono, declared as arg-unset, gives "colour=false". A word that follows an option
	// needing a value is that value even when it looks like an option, so "--word --count" sets
	// word, and "--screen -count" adds no setting.
	const struct {
		std::vector<std::string> words;
		Command command;
		std::vector<std::string> settings; // NAME=VALUE
		bool fps;
	} cases[] = {
		{{"run", "--count", "7"}, Command::Run, {"count=7"}, false},
		{{"preview", "-count", "7", "--set", "word=x"}, Command::Preview, {"count=7", "word=x"},
			false},
		{{"run", "--count=-1", "-scale", "0.5"}, Command::Run, {"count=-1", "scale=0.5"}, false},
		{{"run", "--word", "--count"}, Command::Run, {"word=--count"}, false},
		{{"-root", "-count", "3", "-fps", "-wireframe", "-mono"}, Command::Run,
			{"count=3", "wire=true", "colour=false"}, true},
		// Without a command XScreenSaver's programs run, however the line starts.
		{{"--count", "3"}, Command::Run, {"count=3"}, false},
		{{"run", "--screen", "-count", "--frames", "2"}, Command::Run, {}, false},
	};
	for (const auto& c : cases) {
		std::string line;
		for (const std::string& word : c.words)
			line += word + " ";
		const ParsedCommandLine parsed = parse(c.words, &kAddOnOptions);
		ASSERT_TRUE(parsed.options) << line;
		EXPECT_EQ(parsed.options->command, c.command) << line;
		// Written back as NAME=VALUE so that one comparison checks the names, values, number and
		// order.
		std::vector<std::string> settings;
		for (const Setting& setting : parsed.options->settings)
			settings.push_back(setting.name + "=" + setting.value);
		EXPECT_EQ(settings, c.settings) << line;
		// The option file declares --fps as well, under the id showfps. The host's switch wins:
		// fps is true and no showfps setting appears in the list compared above.
		EXPECT_EQ(parsed.options->fps, c.fps) << line;
	}

	// In config --set names the panel's controls, not state entries: no spelling stands for it.
	EXPECT_EQ(parse({"config", "--count", "3"}, &kAddOnOptions).exitCode, kExitUsage);
	// The same words that work in the table fail without an option file, which shows that the
	// spelling comes from the file alone.
	EXPECT_EQ(parse({"run", "--count", "3"}).exitCode, kExitUsage);

	// After -- no word is an option, the add-on's spellings neither: the word typed is named.
	const std::vector<const char*> afterDashes = {"saverhost", "run", "--", "--count", "3"};
	// Captured by hand because parse() would throw away the message checked below.
	testing::internal::CaptureStderr();
	const ParsedCommandLine dashed
		= parseCommandLine(int(afterDashes.size()), afterDashes.data(), &kAddOnOptions);
	const std::string said = testing::internal::GetCapturedStderr();
	EXPECT_EQ(dashed.exitCode, kExitUsage);
	// The word must be named as typed. Had --count been rewritten to its --set form before the
	// dashes were noticed, the message would name a word the person never gave.
	EXPECT_EQ(said.rfind("saverhost: run takes options only, not the word '--count'\n", 0), 0u)
		<< said;
}

} // namespace
} // namespace saverhost

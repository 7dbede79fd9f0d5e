/*
 * Turns the program's arguments into an Options value, or into an exit code once a message or help
 * has been printed. The two-argument parseCommandLine runs first: it finds the add-on and reads
 * its option file, because that file decides which options are accepted. The other overload
 * registers the kOptions table with the CLI11 parser, has asHostLine rewrite the arguments, parses
 * them, fills in the command's defaults and refuses combinations that contradict each other. When
 * the library rejects the line, explainMistake walks the same rewritten words again to say what is
 * wrong.
 */
#include "CommandLine.h"

#include "DefaultAddOn.h"
#include "Failure.h"
#include "OptionFile.h"
#include "ProgramDefaults.h"
#include "TextNumbers.h"
#include "OutputTarget.h"
#include "Suggestion.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

namespace saverhost {

namespace {

struct CommandSpec {
	Command command;
	const char* name;
	const char* description;
	// Used when --size is not given. The settings command draws nothing and has no --size, so its
	// 0 x 0 simply stays.
	PixelSize defaultSize;
};

constexpr std::array<CommandSpec, 4> kCommands = {{
	{Command::Run, "run",
		"Run the saver full screen: draw its frames and write them as an animation or as PNG "
		"files, or only measure them.",
		{800, 600}},
	{Command::Preview, "preview",
		"Run the saver as the small preview of a preferences window and write it as a PNG.",
		{120, 90}},
	{Command::Config, "config",
		"Build the saver's settings panel, render it as a PNG, and move its controls as a "
		"person would, storing the settings.",
		{300, 200}},
	{Command::Settings, "settings", "Print the settings stored for the add-on.", {0, 0}},
}};

// Which commands an option belongs to; kGlobal options are the program's own.
enum : unsigned {
	// A command's bit is its enum value, so Run and Preview together are kRun | kPreview. kGlobal
	// sits at bit 8, which keeps it apart only while no Command value reaches 8.
	kRun = 1u << unsigned(Command::Run),
	kPreview = 1u << unsigned(Command::Preview),
	kConfig = 1u << unsigned(Command::Config),
	kSettings = 1u << unsigned(Command::Settings),
	kGlobal = 1u << 8
};

using Field = std::variant<bool Options::*, int32_t Options::*, std::filesystem::path Options::*,
	std::string Options::*, PixelSize Options::*, std::vector<Setting> Options::*>;

// One row of the option table. The member type held in field decides how addOption registers the
// row, and a null valueName marks a switch. A flag may have several rows, as --set and --out do,
// provided their commands do not overlap.
struct OptionSpec {
	const char* flag;
	const char* valueName; // unused for a switch
	Field field;
	unsigned commands;
	const char* help;
	CLI::Validator check;
};

// Both numbers must fill their side of the cross exactly: 800x600 gives 800 and 600, while
// 800x600px, x600 and 800x fail. On failure *size keeps its old value. The range is not looked at,
// so 0x0 parses; kSizeCheck is what refuses it.
bool
parseSize(const std::string& text, PixelSize* size)
{
	const char* begin = text.data();
	const char* end = begin + text.size();
	const char* cross = std::find_if(begin, end, [](char c) { return c == 'x' || c == 'X'; });
	if (cross == end)
		return false;
	PixelSize parsed;
	const auto width = std::from_chars(begin, cross, parsed.width);
	const auto height = std::from_chars(cross + 1, end, parsed.height);
	if (width.ec != std::errc() || width.ptr != cross || height.ec != std::errc()
		|| height.ptr != end || cross == begin || cross + 1 == end)
		return false;
	*size = parsed;
	return true;
}

constexpr int32_t kLargestSide = 16384;

// As with the other checks here, an empty string accepts the value and anything else is the
// message that rejects it.
const CLI::Validator kSizeCheck(
	[](std::string& text) -> std::string {
		PixelSize size;
		if (!parseSize(text, &size))
			return "expected WIDTHxHEIGHT, such as 800x600, not '" + text + "'";
		// Both limits are included: 1x1 and 16384x16384 pass, 0x600 and 16385x10 do not.
		if (size.width < 1 || size.height < 1 || size.width > kLargestSide
			|| size.height > kLargestSide)
			return "each side must be 1 to " + std::to_string(kLargestSide) + " pixels";
		return "";
	},
	"WxH");

// A whole number within limits, said in the person's words whatever was typed instead.
CLI::Validator
wholeNumber(int32_t lowest, int32_t highest)
{
	return CLI::Validator(
		[lowest, highest](std::string& text) -> std::string {
			const std::optional<int32_t> value = numberIn<int32_t>(text);
			if (!value || *value < lowest || *value > highest)
				return "expected a whole number from " + std::to_string(lowest) + " to "
					+ std::to_string(highest) + ", not '" + text + "'";
			return "";
		},
		"");
}

CLI::Validator
oneOf(std::vector<int32_t> choices)
{
	return CLI::Validator(
		[choices](std::string& text) -> std::string {
			const std::optional<int32_t> value = numberIn<int32_t>(text);
			if (value && std::find(choices.begin(), choices.end(), *value) != choices.end())
				return "";
			// Joins the choices as a sentence would: 8, 15, 16, 32 becomes "8, 15, 16 or 32".
			std::string list;
			for (size_t i = 0; i < choices.size(); i++)
				list += (i == 0                           ? ""
								: i + 1 == choices.size() ? " or "
														  : ", ")
					+ std::to_string(choices[i]);
			return "expected " + list + ", not '" + text + "'";
		},
		"");
}

// NAME=VALUE, split at the first '='; the value may be empty, the name not.
std::optional<Setting>
parseSetting(const std::string& text)
{
	const size_t equals = text.find('=');
	if (equals == std::string::npos || equals == 0)
		return std::nullopt;
	// Later equals signs stay in the value: a=b=c is the name a with the value b=c, and a= is the
	// name a with an empty value.
	return Setting{text.substr(0, equals), text.substr(equals + 1)};
}

const CLI::Validator kSettingCheck(
	[](std::string& text) -> std::string {
		if (!parseSetting(text))
			return "expected NAME=VALUE, not '" + text + "'";
		return "";
	},
	"NAME=VALUE");

const CLI::Validator kLabelCheck(
	[](std::string& text) -> std::string {
		return text.empty() ? "needs the label of one of the panel's tabs, not an empty one" : "";
	},
	"");

const CLI::Validator kWindowIdCheck(
	[](std::string& text) -> std::string {
		if (!parseWindowId(text))
			return "'" + text + "' is not a window id (decimal or 0x hex, such as 0x1e00007)";
		return "";
	},
	"ID");

// An empty value would silently mean the default: no file written, the built-in desktop.
const CLI::Validator kFileNamed(
	[](std::string& text) -> std::string {
		return text.empty() ? "needs the name of a file or folder, not an empty one" : "";
	},
	"");

// An output file's name ends in its format's extension, in any case; a stream needs none.
CLI::Validator
outputNamed(std::string extension, std::string format, const char* typeName)
{
	return CLI::Validator(
		[extension, format](std::string& text) -> std::string {
			const std::filesystem::path path(text);
			if (namesStream(path))
				return "";
			// The extension of a name that is only ".webp" is empty by the rules of
			// std::filesystem, so such a name is refused too.
			std::string given = path.extension().string();
			// tolower is undefined for negative values other than EOF, and a plain char may be
			// negative for bytes beyond ASCII, hence the cast.
			for (char& c : given)
				c = char(std::tolower(static_cast<unsigned char>(c)));
			if (given != extension)
				return format + "; give a name ending in " + extension;
			return "";
		},
		typeName);
}

const CLI::Validator kWebPName
	= outputNamed(".webp", "the animation is written as animated WebP", "FILE.webp");
const CLI::Validator kPngName = outputNamed(".png", "the picture is written as PNG", "FILE.png");

// The rows copy the validators defined above while the program starts, and objects in one source
// file are initialised in order, so a validator has to be defined before this table. The count
// must match the rows: a smaller one does not compile, and a larger one leaves a row whose flag is
// null, which flagsOf cannot read.
const std::array<OptionSpec, 19> kOptions = {{
	{"--add-on", "PATH", &Options::addOn, kGlobal, "The screen-saver add-on image to load",
		CLI::Validator()},
	{"-q,--quiet", nullptr, &Options::quiet, kGlobal,
		"Print nothing but errors and warnings: no progress bar, no report", CLI::Validator()},
	{"--screen", "FILE", &Options::screen, kRun | kPreview,
		"A PNG, JPEG, GIF or WebP picture to show on the screen that the saver copies (default: a "
		"built-in desktop)",
		CLI::Validator()},
	{"--size", "WxH", &Options::size, kRun | kPreview | kConfig, "Size of the view in pixels",
		kSizeCheck},
	{"--depth", "BITS", &Options::depth, kRun | kPreview,
		"Colour depth of the screen: 8 (palette), 15, 16 or 32 (default 32)",
		oneOf({8, 15, 16, 32})},
	{"--frames", "N", &Options::frames, kRun,
		"Frames to draw (default 300, three seconds at the saver's tick)",
		wholeNumber(1, 10000000)},
	{"--set", "NAME=VALUE", &Options::settings, kRun | kPreview,
		"Hand the add-on the state entry NAME=VALUE for this run only, typed as the stored "
		"entry is, else int32 for a whole number, bool for true or false, a string otherwise; "
		"the stored settings are left as they are (repeatable)",
		kSettingCheck},
	{"--set", "NAME=VALUE", &Options::settings, kConfig,
		"Move the panel's control whose view name is NAME to VALUE as a person would, and store "
		"the settings the add-on keeps (repeatable)",
		kSettingCheck},
	{"--out", "FILE", &Options::out, kRun,
		"Write the run as an animated WebP that a web browser plays, or to standard output for -",
		kWebPName},
	{"--out", "FILE", &Options::out, kPreview | kConfig,
		"Write the picture as a PNG file, or to standard output for -", kPngName},
	{"--frames-dir", "DIR", &Options::framesDir, kRun,
		"Write every frame as DIR/frame-00000.png and on, with exactly the pixels drawn",
		CLI::Validator()},
	{"--realtime", nullptr, &Options::realtime, kRun,
		"Draw at the saver's own pace, one frame per tick, instead of as fast as possible",
		CLI::Validator()},
	{"--reset", nullptr, &Options::reset, kSettings,
		"Remove the stored settings of the add-on, which then uses its defaults; damaged ones are "
		"kept aside",
		CLI::Validator()},
	{"--tab", "LABEL", &Options::tab, kConfig,
		"The tab of the panel to show, by its label (default: the one the panel opens with)",
		kLabelCheck},
	{"--root", nullptr, &Options::root, kRun,
		"Draw into the root window, or into the window XScreenSaver names in "
		"XSCREENSAVER_WINDOW (also -root)",
		CLI::Validator()},
	{"--window", nullptr, &Options::window, kRun,
		"Run in an ordinary window, with a tunnel of the desktop at the window's size, instead "
		"of covering every monitor (also -window)",
		CLI::Validator()},
	{"--window-id", "ID", &Options::windowId, kRun,
		"Draw into the X window with this id, decimal or 0x hex (also -window-id)", kWindowIdCheck},
	{"--fps", nullptr, &Options::fps, kRun,
		"Show the frames per second and the processor load over the frames (also -fps)",
		CLI::Validator()},
	{"--wayland", nullptr, &Options::wayland, kRun | kPreview | kConfig,
		"Show on the Wayland compositor that WAYLAND_DISPLAY names (default wayland-0), not on "
		"the X display; chosen by itself when WAYLAND_DISPLAY is set",
		CLI::Validator()},
}};

// XScreenSaver starts its programs with these options in single-dash or double-dash form
// and without a command: such a line runs the saver.
constexpr std::array<const char*, 4> kXScreenSaverOptions = {"root", "window", "window-id", "fps"};

// An option word's name without its dashes, and a value given with '=' if any.
bool
splitOption(const std::string& word, std::string* name, std::optional<std::string>* attached)
{
	// A lone "-" is a value, the name of a stream, and "--" ends the options, so neither is split.
	// The outputs are written only when the word is an option.
	if (word.size() < 2 || word[0] != '-' || word == "--")
		return false;
	// One dash or two give the same name, so -window-id and --window-id are looked up alike. With
	// --size=80x60 the name is size and the attached value 80x60.
	std::string rest = word.substr(word[1] == '-' ? 2 : 1);
	if (rest.empty())
		return false;
	const size_t equals = rest.find('=');
	if (equals != std::string::npos) {
		*attached = rest.substr(equals + 1);
		rest.resize(equals);
	}
	*name = rest;
	return true;
}

// A row's flags as written: "-q,--quiet" gives -q and --quiet.
std::vector<std::string>
flagsOf(const OptionSpec& row)
{
	std::vector<std::string> flags;
	const std::string text = row.flag;
	// The search yields the text's length when no comma is left, so the last flag is taken whole
	// and start moves past the end. For "-q,--quiet", 10 characters long, start goes 0, 3, 11 and
	// the loop stops.
	for (size_t start = 0; start <= text.size();) {
		const size_t comma = std::min(text.find(',', start), text.size());
		flags.push_back(text.substr(start, comma - start));
		start = comma + 1;
	}
	return flags;
}

// The commands that take an option of this name (kGlobal for the program's own), and whether it
// takes a value; 0 for no option of the host.
unsigned
commandsTaking(const std::string& name, bool* takesValue)
{
	// The rows of one name are combined: set has a row for run and preview and another for config,
	// so all three bits come back. *takesValue is left alone when nothing matches, so callers set
	// it to false first.
	unsigned commands = 0;
	for (const OptionSpec& row : kOptions)
		for (const std::string& flag : flagsOf(row))
			if (flag.substr(flag.find_first_not_of('-')) == name) {
				commands |= row.commands;
				*takesValue = row.valueName != nullptr;
			}
	return commands;
}

// Whether the host itself takes an option of this name, and whether it takes a value.
bool
isHostOption(const std::string& name, bool* takesValue)
{
	*takesValue = false;
	// The option library supplies these itself, so they have no row in kOptions; they take no
	// value.
	if (name == "help" || name == "h" || name == "version")
		return true;
	return commandsTaking(name, takesValue) != 0;
}

// Returns an empty string when the value has the form the option asks for. Options that are
// neither wholeNumber nor number accept any text, and the option's low and high are not consulted
// here.
std::string
valueMistake(const AddOnOption& option, const std::string& value)
{
	if (option.wholeNumber) {
		if (numberIn<int32_t>(value))
			return "";
		return "--" + option.spelling + ": expected a whole number from "
			+ std::to_string(INT32_MIN) + " to " + std::to_string(INT32_MAX) + ", not '" + value
			+ "'";
	}
	if (option.number) {
		if (numberIn<double>(value))
			return "";
		return "--" + option.spelling + ": expected a number, not '" + value + "'";
	}
	return "";
}

// The rewritten line. When mistake is not empty, args stops short of the option at fault and must
// not be parsed.
struct HostLine {
	std::vector<std::string> args;
	std::string mistake;
};

// The line as the host's parser takes it: XScreenSaver's single-dash forms made double-dash, the
// add-on's own options (for run and preview) made the --set NAME=VALUE they stand for, and run
// put in when XScreenSaver's options come without a command.
HostLine
asHostLine(int argc, const char* const* argv, const OptionFile* addOnOptions)
{
	HostLine line;
	const std::vector<std::string> args(argv, argv + argc);
	const CommandSpec* command = nullptr;
	// The command is looked for before anything is rewritten, because it decides whether the
	// add-on's options apply. The word after --add-on is stepped over, so that in "--add-on run
	// preview" the command is preview.
	for (size_t i = 1; i < args.size() && command == nullptr; i++) {
		if (args[i] == "--add-on")
			i++;
		else
			for (const CommandSpec& spec : kCommands)
				if (args[i] == spec.name)
					command = &spec;
	}
	// A line without a command counts as well, since an add-on option on it causes run to be put
	// in at the end.
	const bool takesAddOnOptions = addOnOptions != nullptr
		&& (command == nullptr || command->command == Command::Run
			|| command->command == Command::Preview);

	bool xscreensaverOption = false;
	if (!args.empty())
		line.args.push_back(args[0]);
	for (size_t i = 1; i < args.size(); i++) {
		std::string name;
		std::optional<std::string> attached;
		if (!splitOption(args[i], &name, &attached)) {
			line.args.push_back(args[i]);
			continue;
		}
		bool takesValue = false;
		// The host's own names come first. An add-on option that shares one is reachable only
		// through --set, and addOnOptionsHelp leaves it out for the same reason.
		if (isHostOption(name, &takesValue)) {
			const bool standard
				= std::find_if(kXScreenSaverOptions.begin(), kXScreenSaverOptions.end(),
					  [&](const char* known) { return name == known; })
				!= kXScreenSaverOptions.end();
			xscreensaverOption = xscreensaverOption || standard;
			// CLI11 would read -root as the short option -r followed by more letters, so it
			// becomes --root. Other host options pass through as typed.
			line.args.push_back(standard && !attached ? "--" + name : args[i]);
			// The value travels with its option; otherwise the next turn of the loop could take a
			// value that begins with a dash for an option.
			if (takesValue && !attached && i + 1 < args.size())
				line.args.push_back(args[++i]);
			continue;
		}
		const AddOnOption* option = takesAddOnOptions ? addOnOptions->Find(name) : nullptr;
		if (option == nullptr) {
			line.args.push_back(args[i]);
			continue;
		}
		// A switch stands for the fixed value from the option file; an option of kind Value
		// replaces it with the attached text or the next word.
		std::string value = option->switchValue;
		if (option->kind == AddOnOption::Kind::Value) {
			if (!attached && i + 1 >= args.size()) {
				line.mistake = "--" + name + " needs a value";
				return line;
			}
			value = attached ? *attached : args[++i];
			line.mistake = valueMistake(*option, value);
			if (!line.mistake.empty())
				return line;
		} else if (attached) {
			line.mistake = "--" + name + " takes no value";
			return line;
		}
		// The add-on's options also imply run. An option spelled speed with the entry spd turns
		// "-speed 5" into "--set spd=5", which then takes the same path as a --set typed by hand.
		xscreensaverOption = true;
		line.args.push_back("--set");
		line.args.push_back(option->entry + "=" + value);
	}
	// The command goes directly after the program's name, ahead of every option, because --set,
	// --root and the like are registered with the command and not with the program.
	if (xscreensaverOption && command == nullptr && !line.args.empty())
		line.args.insert(line.args.begin() + 1, "run");
	return line;
}

// What the add-on's option file adds to a command's help.
std::string
addOnOptionsHelp(const OptionFile& file)
{
	std::string help;
	for (const AddOnOption& option : file.options) {
		bool takesValue = false;
		if (isHostOption(option.spelling, &takesValue))
			continue;
		const bool value = option.kind == AddOnOption::Kind::Value;
		const std::string spelled = "--" + option.spelling + (value ? " VALUE" : "");
		std::string range;
		// A range is shown only when both ends are known; a default can follow it or stand alone.
		if (!option.low.empty() && !option.high.empty())
			range = ", " + option.low + " to " + option.high;
		if (!option.byDefault.empty())
			range += ", default " + option.byDefault;
		// The spelling fills a column of 28 characters: "--speed VALUE" has 13 and gets 15 spaces.
		// One of 28 or more still gets a single space, so the label never runs into it.
		help += "  " + spelled + std::string(spelled.size() < 28 ? 28 - spelled.size() : 1, ' ')
			+ option.label + range + ": --set " + option.entry + "="
			+ (value ? "VALUE" : option.switchValue) + "\n";
	}
	if (help.empty())
		return "";
	return "Options of " + file.label + " (" + file.path.string() + "), also with one dash:\n"
		+ help + "\n";
}

// Joins several lambdas into one visitor, so that std::visit picks a body by the type of the
// member pointer. The deduction guide below lets it be built without naming the lambdas' types.
template <class... Ts>
struct Overloaded : Ts... {
	using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// The library stores references into options and writes through them during the parse, so options
// must outlive that parse.
void
addOption(CLI::App& app, const OptionSpec& row, Options& options)
{
	// Switches, sizes and settings each have their own lambda; the generic one takes the whole
	// numbers, paths and strings, which the library converts itself. An exact type wins over the
	// generic lambda. The checks run before the callbacks, so parseSize and parseSetting only see
	// words that have already passed and their results need no second test.
	CLI::Option* option = std::visit(
		Overloaded{
			[&](bool Options::*field) { return app.add_flag(row.flag, options.*field, row.help); },
			[&](PixelSize Options::*field) {
				return app.add_option_function<std::string>(
					row.flag,
					[&options, field](
						const std::string& text) { parseSize(text, &(options.*field)); },
					row.help);
			},
			[&](std::vector<Setting> Options::*field) {
				CLI::Option* added = app.add_option_function<std::vector<std::string>>(
					row.flag,
					[&options, field](const std::vector<std::string>& words) {
						for (const std::string& word : words)
							(options.*field).push_back(*parseSetting(word));
					},
					row.help);
				// One NAME=VALUE after each --set; the option may come again.
				return added->allow_extra_args(false);
			},
			[&](auto field) { return app.add_option(row.flag, options.*field, row.help); },
		},
		row.field);
	if (row.valueName != nullptr)
		option->type_name(row.valueName);
	// The help texts say what a value may be; the checks only reject.
	CLI::Validator check = row.check;
	option->check(check.description(""));
	// Added on top of the row's own check, so rows such as --screen and --frames-dir refuse an
	// empty name without naming a validator.
	if (std::holds_alternative<std::filesystem::path Options::*>(row.field))
		option->check(kFileNamed);
}

// Gives the long names without dashes, the form closestName is asked to compare; a short flag such
// as -q is left out.
std::vector<std::string>
optionNamesFor(unsigned commands)
{
	std::vector<std::string> names;
	for (const OptionSpec& row : kOptions)
		if (row.commands & commands)
			for (const std::string& flag : flagsOf(row))
				if (flag.rfind("--", 0) == 0)
					names.push_back(flag.substr(2));
	return names;
}

// Names the commands whose bits are set, in the table's order: kRun | kPreview | kConfig gives
// "run, preview and config". The kGlobal bit belongs to no command and adds nothing.
std::string
commandList(unsigned commands)
{
	std::vector<std::string> names;
	for (const CommandSpec& command : kCommands)
		if (commands & (1u << unsigned(command.command)))
			names.push_back(command.name);
	std::string list;
	for (size_t i = 0; i < names.size(); i++)
		list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
	return list;
}

// The option a message of the option library is about: the word before its first colon.
std::string
optionOf(const std::string& message)
{
	// A message starting "--depth: " yields --depth. One that does not begin with a dash names no
	// option, so a neutral wording is used.
	const size_t colon = message.find(':');
	return colon == std::string::npos || message.rfind("-", 0) != 0 ? "an option"
																	: message.substr(0, colon);
}

// What went wrong in the person's words: the first word on the line that no command or option
// takes, with the name that was likely meant, else the option library's finding reworded.
std::string
explainMistake(const CLI::ParseError& error, const std::vector<std::string>& args)
{
	// The walk follows the line from left to right and returns at the first word that does not
	// fit, remembering the command met so far. It needs the line as asHostLine left it, since the
	// add-on's own spellings are unknown to commandsTaking.
	std::vector<std::string> commandNames;
	for (const CommandSpec& spec : kCommands)
		commandNames.push_back(spec.name);
	const CommandSpec* command = nullptr;
	bool optionsEnded = false;
	for (size_t i = 1; i < args.size(); i++) {
		const std::string& word = args[i];
		if (word == "--" && !optionsEnded) {
			optionsEnded = true;
			continue;
		}
		std::string name;
		std::optional<std::string> attached;
		if (!optionsEnded && splitOption(word, &name, &attached)) {
			if (name == "help" || name == "h" || name == "version")
				continue;
			bool takesValue = false;
			const unsigned takenBy = commandsTaking(name, &takesValue);
			// Before a command only the program's own options fit. So "--frames 5 run" is answered
			// with "--frames is an option of run, not of saverhost; give the command first".
			const unsigned here
				= kGlobal | (command != nullptr ? 1u << unsigned(command->command) : 0u);
			if (takenBy & here) {
				if (takesValue && !attached && i + 1 == args.size())
					return word + " needs a value";
				// Steps over the value, which would otherwise be judged as a stray word or a
				// command.
				if (takesValue && !attached)
					i++;
				continue;
			}
			const std::string typed = word.substr(0, word.find('='));
			const std::string where = command != nullptr ? command->name : "saverhost";
			if (takenBy != 0)
				return typed + " is an option of " + commandList(takenBy) + ", not of " + where
					+ (command == nullptr ? "; give the command first" : "");
			// Suggestions come only from options valid at this place, so the name offered would be
			// accepted there.
			const std::optional<std::string> meant = closestName(name, optionNamesFor(here));
			return typed + " is not an option of " + where
				+ (meant ? "; did you mean --" + *meant + "?"
						 : "; 'saverhost " + (command != nullptr ? where + " " : "")
							+ "--help' lists them");
		}
		if (command == nullptr) {
			for (const CommandSpec& spec : kCommands)
				if (word == spec.name)
					command = &spec;
			if (command != nullptr)
				continue;
			const std::optional<std::string> meant = closestName(word, commandNames);
			return "'" + word + "' is not a command; the commands are run, preview, config and "
				+ "settings" + (meant ? "; did you mean " + *meant + "?" : "");
		}
		return command->name + std::string(" takes options only, not the word '") + word + "'";
	}
	// Each word was in place but no command was among them. From here on the words explain nothing
	// more, and the library's own error is used.
	if (command == nullptr)
		return "a command is needed: run, preview, config or settings";

	const std::string message = error.what();
	if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr)
		return message; // our own checks' words, after the option's name
	// "Could not convert: --quiet = abc": a value given to a switch.
	const std::string convert = "Could not convert: ";
	// Cuts the option and the value out of the library's text: "Could not convert: --quiet = abc"
	// becomes "--quiet is a switch: give it alone, or =true or =false, not 'abc'". This and the
	// "At Most" test below depend on CLI11's wording; if that changes, the more general messages
	// appear instead.
	const size_t equals = message.find(" = ");
	if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr
		&& message.rfind(convert, 0) == 0 && equals != std::string::npos)
		return message.substr(convert.size(), equals - convert.size())
			+ " is a switch: give it alone, or =true or =false, not '" + message.substr(equals + 3)
			+ "'";
	if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr)
		return optionOf(message)
			+ (message.find("At Most") != std::string::npos ? " is given more than once"
															: " needs a value");
	return "the command line cannot be read (" + message + ")";
}

// One --size row serves three commands with different defaults, so its help text is made for each
// command.
std::string
sizeHelp(const CommandSpec& command)
{
	return "Size of the view in pixels (default " + std::to_string(command.defaultSize.width) + "x"
		+ std::to_string(command.defaultSize.height) + ")";
}

} // namespace

std::optional<uint32_t>
parseWindowId(const std::string& text)
{
	// The prefix is removed by hand because from_chars does not accept it. 0x1e00007 gives
	// 31457287. A bare "0x" is too short to count as hex and then fails as decimal at the x.
	const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
	const char* begin = text.data() + (hex ? 2 : 0);
	const char* end = text.data() + text.size();
	uint32_t id = 0;
	const auto parsed = std::from_chars(begin, end, id, hex ? 16 : 10);
	// Rejects an empty text, trailing characters, a number beyond 32 bits, and 0, which in X means
	// no window.
	if (begin == end || parsed.ec != std::errc() || parsed.ptr != end || id == 0)
		return std::nullopt;
	return id;
}

ParsedCommandLine
parseCommandLine(int argc, const char* const* argv, const OptionFile* addOnOptions)
{
	Options options;
	CLI::App app("A screen-saver host: loads a screen-saver add-on, keeps its settings and "
				 "drives it, writing what it draws to files.",
		"saverhost");
	app.set_version_flag("--version", kVersionText, "Print the version and exit");
	app.require_subcommand(1, 1);
	// Lets --quiet and --add-on stand after the command as well. Subcommands copy this setting
	// when they are added, so it has to come before add_subcommand.
	app.fallthrough();
	app.footer(
		"With DISPLAY set and no file output asked for, run, preview and config show on the "
		"X display.\nExit codes: 0 success; 1 failure (one line on standard error says why); 2 bad "
		"usage; 128 + N: a run ended early by signal N.\nSettings are kept in "
		"$XDG_CONFIG_HOME/saverhost (else "
		"~/.config/saverhost).\nRun 'saverhost COMMAND --help' for a command's options.");

	for (const OptionSpec& row : kOptions)
		if (row.commands & kGlobal)
			addOption(app, row, options);
	// The default the build names, said where the option is.
	const std::string addOnHelp = std::string("The screen-saver add-on image to load (default: "
											  "../add-ons/")
		+ defaultAddOnName() + " beside the program)";
	app.get_option("--add-on")->description(addOnHelp);

	// Holds the library's subcommands at the same indexes as kCommands; the loop after the parse
	// relies on that pairing.
	std::array<CLI::App*, kCommands.size()> commands{};
	for (size_t i = 0; i < kCommands.size(); i++) {
		const CommandSpec& command = kCommands[i];
		CLI::App* sub = app.add_subcommand(command.name, command.description);
		const bool takesAddOnOptions
			= command.command == Command::Run || command.command == Command::Preview;
		sub->footer((takesAddOnOptions && addOnOptions != nullptr ? addOnOptionsHelp(*addOnOptions)
																  : std::string())
			+ "Also: --add-on PATH and --quiet, as 'saverhost --help' describes.\nExit codes: "
			  "0 success; 1 failure; 2 bad usage; 128 + N: a run ended early by signal N.");
		commands[i] = sub;
		// The row is copied because its help is replaced below. The replacement text lives for one
		// turn of the loop, which is enough since the library keeps its own copy.
		for (OptionSpec row : kOptions) {
			if (!(row.commands & (1u << unsigned(command.command))))
				continue;
			const std::string help = std::holds_alternative<PixelSize Options::*>(row.field)
				? sizeHelp(command)
				: row.help;
			row.help = help.c_str();
			addOption(*sub, row, options);
		}
	}

	ParsedCommandLine parsed;
	// Reports bad usage and returns a result without options.
	const auto mistake = [&parsed](const std::string& what) {
		std::fprintf(stderr,
			"saverhost: %s\nRun 'saverhost --help' for the commands and their "
			"options.\n",
			what.c_str());
		parsed.exitCode = kExitUsage;
		return parsed;
	};
	const HostLine line = asHostLine(argc, argv, addOnOptions);
	if (!line.mistake.empty())
		return mistake(line.mistake);
	const std::vector<std::string>& args = line.args;
	// These pointers refer to the strings in line.args, which must stay unchanged until the parse
	// is over.
	std::vector<const char*> argPointers;
	for (const std::string& arg : args)
		argPointers.push_back(arg.c_str());
	try {
		// Requests for help and the version arrive as CLI::Success, which derives from
		// CLI::ParseError; its handler has to come first or they would be reported as mistakes.
		app.parse(int(argPointers.size()), argPointers.data());
	} catch (const CLI::Success& request) {
		app.exit(request);
		parsed.exitCode = kExitSuccess;
		return parsed;
	} catch (const CLI::ParseError& error) {
		return mistake(explainMistake(error, args));
	}

	for (size_t i = 0; i < kCommands.size(); i++) {
		if (commands[i]->parsed()) {
			options.command = kCommands[i].command;
			// kSizeCheck lets no width below 1 through, so a width of 0 means that no --size was
			// given.
			if (options.size.width == 0)
				options.size = kCommands[i].defaultSize;
			// A command without the option has no entry for it, and the lookup then returns null:
			// for preview, given("--frames") is false.
			const auto given = [&](const char* flag) {
				const CLI::Option* option = commands[i]->get_option_no_throw(flag);
				return option != nullptr && option->count() > 0;
			};
			// These tell a typed value from a default even when the two are equal, as with "run
			// --size 800x600".
			options.framesGiven = given("--frames");
			options.sizeGiven = given("--size");
			options.depthGiven = given("--depth");
		}
	}
	// --wayland is not part of this test because it can go together with --window; only --root and
	// --window-id exclude it, further down.
	const bool onDisplay = options.root || options.window || !options.windowId.empty();
	if (onDisplay && (!options.out.empty() || !options.framesDir.empty()))
		return mistake("--root, --window and --window-id show the saver on the X display; they "
					   "cannot be combined with --out or --frames-dir");
	if (options.wayland && (!options.out.empty() || !options.framesDir.empty()))
		return mistake("--wayland shows the saver on the Wayland compositor; it cannot be "
					   "combined with --out or --frames-dir");
	if (options.wayland && (options.root || !options.windowId.empty()))
		return mistake("--root and --window-id draw into X windows; they cannot be combined with "
					   "--wayland");
	parsed.options = options;
	return parsed;
}

ParsedCommandLine
parseCommandLine(int argc, const char* const* argv)
{
	std::filesystem::path addOn;
	// A rough scan ahead of the real parse, needed because the option file must be read before the
	// parser can know the add-on's options. It takes both "--add-on PATH" and "--add-on=PATH", and
	// a later one replaces an earlier one.
	for (int i = 1; i < argc; i++) {
		const std::string word = argv[i];
		if (word == "--add-on" && i + 1 < argc)
			addOn = argv[i + 1];
		else if (word.rfind("--add-on=", 0) == 0)
			addOn = word.substr(std::strlen("--add-on="));
	}
	// Started under another name, saverhost is the XScreenSaver program of the add-on whose
	// option file names that program.
	const std::string invokedAs
		= argc > 0 ? std::filesystem::path(argv[0]).filename().string() : kProgramName;
	// An explicit --add-on wins over the name the program was started under, and the special
	// treatment below is then off.
	const bool asAddOnsProgram = addOn.empty() && invokedAs != kProgramName;
	std::optional<OptionFile> addOnOptions;
	try {
		if (asAddOnsProgram)
			addOn = addOnOfProgram(invokedAs);
		const std::filesystem::path file = optionFileOf(addOnOrDefault(addOn));
		// With an error code the test does not throw: a file that is absent or cannot be examined
		// counts as not there, and the add-on simply adds no options of its own.
		std::error_code missing;
		if (std::filesystem::exists(file, missing))
			addOnOptions = readOptionFile(file);
	} catch (const Failure& failure) {
		std::fprintf(stderr, "saverhost: %s\n", failure.what());
		ParsedCommandLine parsed;
		parsed.exitCode = kExitFailure;
		return parsed;
	}
	// The program of one saver runs it: without a command (or --version), its command is run.
	std::vector<const char*> line(argv, argv + argc);
	const auto commandOrVersion = [](const char* word) {
		return std::strcmp(word, "--version") == 0
			|| std::any_of(kCommands.begin(), kCommands.end(),
				[&](const CommandSpec& spec) { return std::strcmp(word, spec.name) == 0; });
	};
	// The search begins after the program's name. With no command and no --version, even a lone
	// --help becomes "run --help" and shows the help of run.
	if (asAddOnsProgram && argc > 0 && std::none_of(line.begin() + 1, line.end(), commandOrVersion))
		line.insert(line.begin() + 1, "run");
	ParsedCommandLine parsed
		= parseCommandLine(int(line.size()), line.data(), addOnOptions ? &*addOnOptions : nullptr);
	// Passes on the add-on found through the program's name. If nothing was found or named, the
	// path stays empty.
	if (parsed.options && parsed.options->addOn.empty())
		parsed.options->addOn = addOn;
	const bool runs = parsed.options
		&& (parsed.options->command == Command::Run || parsed.options->command == Command::Preview);
	// The option file's defaults are added only under the add-on's program name and only for run
	// and preview; a plain "saverhost run" gets just the settings typed on its line.
	if (asAddOnsProgram && addOnOptions && runs)
		addOptionDefaults(*addOnOptions, parsed.options->settings);
	return parsed;
}

} // namespace saverhost

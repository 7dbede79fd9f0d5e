// The parser built from the option tables with CLI11: the help, the version, mistakes reworded.
#include "cli/CommandLine.h"

#include "addon/DefaultAddOn.h"
#include "support/Failure.h"
#include "support/ProgramName.h"
#include "support/Warning.h"
#include "cli/XScreenSaverArgs.h"
#include "addon/OptionFile.h"
#include "cli/OptionTable.h"
#include "cli/XScreenSaverDefaults.h"
#include "cli/UsageChecks.h"
#include "cli/UsageMistake.h"

#include <CLI/CLI.hpp>

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

namespace saverhost {

namespace {

// An empty value would silently mean the default: no file written, the built-in desktop.
const CLI::Validator kFileNamed(
	[](std::string& text) -> std::string {
		// CLI11 reads the returned text as the verdict: an empty string accepts the value,
		// anything else becomes the error message.
		return text.empty() ? "needs the name of a file or folder, not an empty one" : "";
	},
	"");

// Merges several lambdas into one callable, so that std::visit picks a branch by the
// member-pointer type a row holds. The deduction guide below lets the lambdas be listed without
// naming their types.
template <class... Ts>
struct Overloaded : Ts... {
	using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Adds one table row to app, bound to the member of options its field points at. The parser writes
// through references to options during the parse, so options must outlive it. The generic lambda
// comes into play only for field types that no other branch names exactly.
void
addOption(CLI::App& app, const OptionRow& row, Options& options)
{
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
						// CLI11 runs an option's checks before its callback, so the words arriving
						// here have passed the row's check; the unconditional dereference counts
						// on that.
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
	if (std::holds_alternative<std::filesystem::path Options::*>(row.field))
		option->check(kFileNamed);
}

std::string
sizeHelp(const CommandRow& command)
{
	return "Size of the view in pixels (default " + std::to_string(command.defaultSize.width) + "x"
		+ std::to_string(command.defaultSize.height) + ")";
}

} // namespace

std::optional<uint32_t>
parseWindowId(const std::string& text)
{
	// "0x1A" is read from its third character in base 16 and gives 26. A bare "0x" is too short to
	// count as hex, so it is read as decimal, stops at the x and is refused.
	const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
	const char* begin = text.data() + (hex ? 2 : 0);
	const char* end = text.data() + text.size();
	uint32_t id = 0;
	const auto parsed = std::from_chars(begin, end, id, hex ? 16 : 10);
	// from_chars stops quietly at the first character it cannot use, so "12ab" is caught only by
	// comparing parsed.ptr with end. A number beyond 32 bits shows up in ec.
	if (begin == end || parsed.ec != std::errc() || parsed.ptr != end || id == 0)
		return std::nullopt;
	return id;
}

void
describeCommandLine(CLI::App& app, Options& options, const OptionFile* addOnOptions)
{
	app.description("A screen-saver host: loads a screen-saver add-on, keeps its settings and "
					"drives it, showing what it draws on a display or writing it to files.");
	// The name it was started under: saverhost, or an add-on's XScreenSaver program.
	const std::string name = app.get_name();
	app.set_version_flag("--version", name + " " + kVersion, "Print the version and exit");
	app.require_subcommand(1, 1);
	// Lets a global option follow the command, as in "run --quiet": what a subcommand does not
	// know goes up to app. Subcommands copy this setting when they are created, so it must come
	// before the loop that adds them.
	app.fallthrough();
	app.footer(
		"With DISPLAY or WAYLAND_DISPLAY set and no file output asked for, run, preview and config "
		"show on the X display or the Wayland compositor.\n"
		+ exitStatusHelp()
		+ "\nSettings are kept in $XDG_CONFIG_HOME/saverhost (else "
		  "~/.config/saverhost).\nRun '"
		+ name + " COMMAND --help' for a command's options.");

	for (const OptionRow& row : kOptions)
		if (row.commands & kGlobal)
			addOption(app, row, options);
	// The default the build names, said where the option is.
	const std::string addOnHelp = std::string("The screen-saver add-on image to load (default: ")
		+ defaultAddOnName()
		+ ", looked up in the add-on folders beside the program, then in "
		  "~/.local/lib/saverhost/add-ons)";
	// get_option throws for an unknown name, so this has to follow the loop that adds the global
	// rows.
	app.get_option("--add-on")->description(addOnHelp);

	for (const CommandRow& command : kCommands) {
		CLI::App* sub = app.add_subcommand(command.name, command.description);
		const bool takesAddOnOptions
			= command.command == Command::Run || command.command == Command::Preview;
		sub->footer((takesAddOnOptions && addOnOptions != nullptr ? addOnOptionsHelp(*addOnOptions)
																  : std::string())
			+ "Also: --add-on PATH and --quiet, as '" + name + " --help' describes.\n"
			+ exitStatusHelp());
		// The row is taken by value because its help pointer is redirected below; the shared table
		// stays untouched.
		for (OptionRow row : kOptions) {
			if (!(row.commands & commandBit(command.command)))
				continue;
			const std::string help = std::holds_alternative<PixelSize Options::*>(row.field)
				? sizeHelp(command)
				: row.help;
			// The pointer is good only while help lives, to the end of this pass. That is enough,
			// since CLI11 copies the text.
			row.help = help.c_str();
			addOption(*sub, row, options);
		}
	}
}

ParsedCommandLine
parseCommandLine(int argc, const char* const* argv, const OptionFile* addOnOptions)
{
	Options options;
	const std::string name = programName();
	CLI::App app("", name);
	describeCommandLine(app, options, addOnOptions);

	ParsedCommandLine parsed;
	// Leaves parsed.options empty, which tells the caller that there is nothing to run and that
	// exitCode counts.
	const auto mistake = [&parsed, &name](const std::string& what) {
		std::fprintf(stderr, "%s: %s\nRun '%s --help' for the commands and their options.\n",
			name.c_str(), what.c_str(), name.c_str());
		parsed.exitCode = kExitUsage;
		return parsed;
	};
	const XScreenSaverArgs line = translateXScreenSaverArgs(argc, argv, addOnOptions);
	if (!line.mistake.empty())
		return mistake(line.mistake);
	const std::vector<std::string>& args = line.args;
	// These pointers lead into the strings of args, which must not change until the parse is over.
	// CLI11 skips the first one as the program's name.
	std::vector<const char*> argPointers;
	for (const std::string& arg : args)
		argPointers.push_back(arg.c_str());
	try {
		app.parse(int(argPointers.size()), argPointers.data());
	} catch (const CLI::Success& request) {
		// Help and version requests arrive as exceptions, and exit prints them. Success derives
		// from ParseError, so this handler must stand first or they would be reported as mistakes.
		app.exit(request);
		parsed.exitCode = kExitSuccess;
		return parsed;
	} catch (const CLI::ParseError& error) {
		std::vector<std::string> addOnNames;
		if (addOnOptions != nullptr)
			for (const AddOnOption& option : addOnOptions->options)
				addOnNames.push_back(option.spelling);
		return mistake(explainMistake(error, args, addOnNames));
	}

	for (const CommandRow& command : kCommands) {
		const CLI::App* sub = app.get_subcommand(command.name);
		if (sub->parsed()) {
			options.command = command.command;
			// A width of 0 means that no size was given.
			if (options.size.width == 0)
				options.size = command.defaultSize;
			// Counts occurrences rather than comparing values: "--frames 300" is given although
			// 300 is also the default. A command without the flag yields null, hence false.
			const auto given = [&](const char* flag) {
				const CLI::Option* option = sub->get_option_no_throw(flag);
				return option != nullptr && option->count() > 0;
			};
			options.framesGiven = given("--frames");
			options.sizeGiven = given("--size");
			options.depthGiven = given("--depth");
		}
	}
	// Runs after the loop above, because the command and the given flags are settled only there.
	if (const std::string conflict = conflictingOptions(options); !conflict.empty())
		return mistake(conflict);
	if (addOnOptions != nullptr) {
		if (const std::string outside = settingOutsideRange(options, *addOnOptions);
			!outside.empty())
			return mistake(outside);
	}
	parsed.options = options;
	return parsed;
}

ParsedCommandLine
parseCommandLine(int argc, const char* const* argv)
{
	std::filesystem::path addOn;
	// The add-on must be known before the parser is built, since its option file shapes the
	// parser, so the raw words are scanned first. The last --add-on wins.
	for (int i = 1; i < argc; i++) {
		const std::string word = argv[i];
		if (word == "--add-on" && i + 1 < argc)
			addOn = argv[i + 1];
		else if (word.rfind("--add-on=", 0) == 0)
			addOn = word.substr(std::strlen("--add-on="));
	}
	// Started under another name, saverhost is the XScreenSaver program of the add-on whose
	// option file names that program.
	const std::string invokedAs = programNameFrom(argc > 0 ? argv[0] : nullptr);
	// An explicit --add-on outranks the name the program was started under.
	const bool asAddOnsProgram = addOn.empty() && invokedAs != kHostName;
	std::optional<OptionFile> addOnOptions;
	try {
		if (asAddOnsProgram)
			addOn = addOnOfProgram(invokedAs);
		const std::filesystem::path file = optionFileOf(addOnOrDefault(addOn));
		// With an error code, exists reports a path it cannot examine as false instead of
		// throwing, so the add-on then counts as having no option file.
		std::error_code missing;
		if (std::filesystem::exists(file, missing)) {
			// The file only spells the add-on's options: without it the host and the add-on
			// still work, so a damaged one costs those spellings, not the command.
			try {
				addOnOptions = readOptionFile(file);
			} catch (const Failure& failure) {
				warn(std::string(failure.what()) + "; the add-on's own options are not offered");
			}
		}
	} catch (const Failure& failure) {
		std::fprintf(stderr, "%s: %s\n", programName(), failure.what());
		ParsedCommandLine parsed;
		parsed.exitCode = kExitFailure;
		return parsed;
	}
	// The program of one saver runs it: without a command (or --version), its command is run.
	std::vector<const char*> line(argv, argv + argc);
	const auto commandOrVersion = [](const char* word) {
		return std::strcmp(word, "--version") == 0
			|| std::any_of(kCommands.begin(), kCommands.end(),
				[&](const CommandRow& known) { return std::strcmp(word, known.name) == 0; });
	};
	// Started as an add-on's program, "NAME --root" becomes "NAME run --root", while "NAME config"
	// stays as it is. --help is not among the exceptions, so "NAME --help" shows the help of run.
	// The argc test keeps begin() + 1 within the vector.
	if (asAddOnsProgram && argc > 0 && std::none_of(line.begin() + 1, line.end(), commandOrVersion))
		line.insert(line.begin() + 1, "run");
	ParsedCommandLine parsed
		= parseCommandLine(int(line.size()), line.data(), addOnOptions ? &*addOnOptions : nullptr);
	// Hands on the add-on found through the program's name, so that the command loads the one
	// whose options were parsed. It stays empty when the default is meant.
	if (parsed.options && parsed.options->addOn.empty())
		parsed.options->addOn = addOn;
	const bool runs = parsed.options
		&& (parsed.options->command == Command::Run || parsed.options->command == Command::Preview);
	// The option file's defaults join the settings only under the add-on's own program name;
	// "saverhost run" passes on just what the line gave.
	if (asAddOnsProgram && addOnOptions && runs)
		addOptionDefaults(*addOnOptions, parsed.options->settings);
	return parsed;
}

} // namespace saverhost

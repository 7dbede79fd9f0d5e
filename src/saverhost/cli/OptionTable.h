// The host's commands and options, declared once as data: the parser, the help, the add-on's
// option spellings and the wording of mistakes are all read from these tables.
#ifndef SAVERHOST_OPTION_TABLE_H
#define SAVERHOST_OPTION_TABLE_H

#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace saverhost {

struct CommandRow {
	Command command;
	const char* name;
	const char* description;
	PixelSize defaultSize;
};

inline constexpr std::array<CommandRow, 5> kCommands = {{
	{Command::Run, "run",
		"Run the saver full screen: on the X display or the Wayland compositor until a key, a "
		"click or a move ends it, or, with --out or --frames-dir or without a display, draw its "
		"frames into an animation or PNG files, or only measure them.",
		{800, 600}},
	{Command::Preview, "preview",
		"Run the saver as the small preview of a preferences window and write it as a PNG.",
		{120, 90}},
	{Command::Config, "config",
		"Build the saver's settings panel, render it as a PNG, and move its controls as a "
		"person would, storing the settings.",
		{300, 200}},
	{Command::Settings, "settings", "Print the settings stored for the add-on.", {0, 0}},
	{Command::XScreenSaverInstall, "xscreensaver-install",
		"Add the add-on's XScreenSaver program (\"Kiv Tunnel\"  kiv-tunnel --root for Kiv_Tunnel) "
		"at the end of the programs: list of ~/.xscreensaver, keeping the old file as "
		"~/.xscreensaver.saverhost-backup; nothing changes when the list has it already. "
		"~/.xscreensaver must exist (xscreensaver-settings writes it when first started) and "
		"not be being saved by xscreensaver-settings.",
		{0, 0}},
}};

// The bit of a command in an option's set of commands.
constexpr unsigned
commandBit(Command command)
{
	return 1u << unsigned(command);
}

// Which commands an option belongs to; kGlobal options are the program's own.
enum : unsigned {
	kRun = commandBit(Command::Run),
	kPreview = commandBit(Command::Preview),
	kConfig = commandBit(Command::Config),
	kSettings = commandBit(Command::Settings),
	kGlobal = 1u << 8
};

using Field = std::variant<bool Options::*, int32_t Options::*, std::filesystem::path Options::*,
	std::string Options::*, PixelSize Options::*, std::vector<Setting> Options::*>;

struct OptionRow {
	const char* flag;
	const char* valueName; // unused for a switch
	Field field;
	unsigned commands;
	const char* help;
	CLI::Validator check;
};

// Every option of the host, once; an option two commands word differently has a row for each.
extern const std::array<OptionRow, 20> kOptions;

// XScreenSaver starts its programs with these options in single-dash or double-dash form
// and without a command: such a line runs the saver.
inline constexpr std::array<const char*, 5> kXScreenSaverOptions
	= {"root", "window", "window-id", "fps", "display"};

// The program's exit statuses: --help says each briefly, the manual page with the detail.
struct ExitStatusRow {
	const char* status;
	const char* meaning;
	const char* detail; // what else ends so, for the manual page; may be empty
};

inline constexpr std::array<ExitStatusRow, 4> kExitStatuses = {{
	{"0", "success",
		"A live run ended by a key, a click or a move, and a run for XScreenSaver ended by "
		"SIGTERM, succeed too."},
	{"1", "failure (one line on standard error says why)",
		"Also a help, a report or settings that cannot be written to standard output."},
	{"2", "bad usage",
		"A mistyped option, value or command, an option that would do nothing in that command, "
		"a setting, control or tab the add-on refuses or does not have."},
	{"128 + N", "a run ended early by signal N",
		"SIGINT, SIGTERM or SIGHUP, on X as on Wayland: the output drawn so far is finished "
		"whole (130 for SIGINT); a "
		"third signal within two seconds, or SIGQUIT, removes the files being written."},
}};

// "Exit codes: 0 success; ...", one line.
std::string exitStatusHelp();

bool parseSize(const std::string& text, PixelSize* size);
// NAME=VALUE, split at the first '='; the value may be empty, the name not.
std::optional<Setting> parseSetting(const std::string& text);
// An option word's name without its dashes, and a value given with '=' if any.
bool splitOption(const std::string& word, std::string* name, std::optional<std::string>* attached);
// A row's flags as written: "-q,--quiet" gives -q and --quiet.
std::vector<std::string> flagsOf(const OptionRow& row);
// The commands that take an option of this name (kGlobal for the program's own), and whether it
// takes a value; 0 for no option of the host.
unsigned commandsTaking(const std::string& name, bool* takesValue);
// Whether the host itself takes an option of this name, and whether it takes a value.
bool isHostOption(const std::string& name, bool* takesValue);
// The long names of the options the commands take, without their dashes.
std::vector<std::string> optionNamesFor(unsigned commands);

} // namespace saverhost

#endif

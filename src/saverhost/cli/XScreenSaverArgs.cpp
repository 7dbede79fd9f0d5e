// Each word of an XScreenSaver-style line rewritten; a bad add-on option value is the mistake.
#include "cli/XScreenSaverArgs.h"

#include "addon/OptionFile.h"
#include "cli/OptionRange.h"
#include "cli/OptionTable.h"
#include "support/TextNumbers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace saverhost {

namespace {

// Rewrites an XScreenSaver-style line, word by word, into one the host's parser accepts, and
// prints the add-on's options for the help. The translation first looks for a command, because
// that decides whether the add-on's options apply, then copies host options and turns add-on
// options into --set pairs. An add-on value is checked before it is rewritten, while the option's
// own spelling is still at hand for the message; the first mistake ends the translation.
std::string
valueMistake(const AddOnOption& option, const std::string& value)
{
	std::optional<double> given;
	// A whole number is read as int32_t and then widened to double, which holds each int32_t
	// exactly, so both kinds of number share one range check.
	if (option.wholeNumber) {
		if (const std::optional<int32_t> whole = numberIn<int32_t>(value))
			given = double(*whole);
		else
			return "--" + option.spelling + ": expected a whole number from "
				+ std::to_string(INT32_MIN) + " to " + std::to_string(INT32_MAX) + ", not '" + value
				+ "'";
	} else if (option.number) {
		given = numberIn<double>(value);
		if (!given || !std::isfinite(*given))
			return "--" + option.spelling + ": expected a number, not '" + value + "'";
	}
	if (!given)
		return "";
	const std::string outside = outsideRange(option, *given, value);
	return outside.empty() ? "" : "--" + option.spelling + ": " + outside;
}

} // namespace

XScreenSaverArgs
translateXScreenSaverArgs(int argc, const char* const* argv, const OptionFile* addOnOptions)
{
	XScreenSaverArgs line;
	const std::vector<std::string> args(argv, argv + argc);
	const CommandRow* command = nullptr;
	for (size_t i = 1; i < args.size() && command == nullptr; i++) {
		// The word after --add-on is its value; without this step an add-on called "run" would be
		// taken for the command.
		if (args[i] == "--add-on")
			i++;
		else
			for (const CommandRow& known : kCommands)
				if (args[i] == known.name)
					command = &known;
	}
	// A line without a command counts too, since an add-on option in it makes it a run below.
	const bool takesAddOnOptions = addOnOptions != nullptr
		&& (command == nullptr || command->command == Command::Run
			|| command->command == Command::Preview);

	bool xscreensaverOption = false;
	if (!args.empty())
		line.args.push_back(args[0]);
	for (size_t i = 1; i < args.size(); i++) {
		// After -- no word is an option, so none is translated.
		if (args[i] == "--") {
			line.args.insert(line.args.end(), args.begin() + long(i), args.end());
			break;
		}
		std::string name;
		std::optional<std::string> attached;
		if (!splitOption(args[i], &name, &attached)) {
			line.args.push_back(args[i]);
			continue;
		}
		bool takesValue = false;
		// The host's options are tried first, so an add-on option of the same name is never
		// reached; the help leaves such options out for the same reason.
		if (isHostOption(name, &takesValue)) {
			const bool standard
				= std::find_if(kXScreenSaverOptions.begin(), kXScreenSaverOptions.end(),
					  [&](const char* known) { return name == known; })
				!= kXScreenSaverOptions.end();
			xscreensaverOption = xscreensaverOption || standard;
			line.args.push_back(standard && !attached ? "--" + name : args[i]);
			// The value is copied along with its option, so it is not itself examined as an
			// option.
			if (takesValue && !attached && i + 1 < args.size())
				line.args.push_back(args[++i]);
			continue;
		}
		const AddOnOption* option = takesAddOnOptions ? addOnOptions->Find(name) : nullptr;
		if (option == nullptr) {
			line.args.push_back(args[i]);
			continue;
		}
		std::string value = option->switchValue;
		if (option->kind == AddOnOption::Kind::Value) {
			if (!attached && i + 1 >= args.size()) {
				line.mistake = "--" + name + " needs a value";
				return line;
			}
			// The next word is taken whatever it looks like, so a negative number such as -5 can
			// be a value.
			value = attached ? *attached : args[++i];
			line.mistake = valueMistake(*option, value);
			if (!line.mistake.empty())
				return line;
		} else if (attached) {
			line.mistake = "--" + name + " takes no value";
			return line;
		}
		xscreensaverOption = true;
		line.args.push_back("--set");
		line.args.push_back(option->entry + "=" + value);
	}
	// The command goes in right after the program's name: with an option "speed" for entry
	// "speed", "prog -speed 5" becomes "prog run --set speed=5".
	if (xscreensaverOption && command == nullptr && !line.args.empty())
		line.args.insert(line.args.begin() + 1, "run");
	return line;
}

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
		if (!option.low.empty() && !option.high.empty())
			range = ", " + option.low + " to " + option.high;
		if (!option.byDefault.empty())
			range += ", default " + option.byDefault;
		// Labels line up after 28 characters of spelling: "--speed VALUE" has 13, so 15 spaces
		// follow. A spelling of 28 or more still gets one space, which also keeps the unsigned
		// subtraction from wrapping.
		help += "  " + spelled + std::string(spelled.size() < 28 ? 28 - spelled.size() : 1, ' ')
			+ option.label + range + ": --set " + option.entry + "="
			+ (value ? "VALUE" : option.switchValue) + "\n";
	}
	if (help.empty())
		return "";
	return "Options of " + file.label + " (" + file.path.string() + "), also with one dash:\n"
		+ help + "\n";
}

} // namespace saverhost
